// A worker program run as a child process under limits, with no more than it needs: its
// two descriptors, no environment, and no way to gain privileges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gyro::host {

struct WorkerLimits {
    std::uint64_t memoryBytes = 0; // address space, and the largest file it may write
    unsigned cpuSeconds = 0;       // processor time of all its threads
    double wallSeconds = 0;        // time on the clock, watched by the parent
};

// How a worker ended.
struct WorkerEnd {
    int signal = 0;   // the signal that ended it, or 0
    int exitCode = 0; // its exit code when no signal ended it
    double cpuSeconds = 0;
};

// Killed and reaped when destroyed, so no worker outlives its import.
class WorkerProcess {
public:
    // At most this many descriptors are handed to a worker.
    static constexpr std::size_t kMaxDescriptors = 4;

    // Runs program with the arguments. The child gets /dev/null as its standard input,
    // output and error, the descriptors as 3, 4 and on, and nothing else; where it cannot
    // start, it says why on the first. None when it cannot be started, with the reason.
    static std::unique_ptr<WorkerProcess> Start(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const std::vector<int>& descriptors,
                                                const WorkerLimits& limits, std::string& strError);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    // Ends it at once; it cannot be caught.
    void Kill();
    // Stops all its threads, and lets them go on; its memory can be read meanwhile.
    void Pause();
    void Resume();
    // Waits until it has ended and is gone.
    WorkerEnd Wait();
    bool IsReaped() const { return m_bReaped; }
    pid_t Pid() const { return m_pid; }

private:
    explicit WorkerProcess(pid_t pid) : m_pid(pid) {}

    pid_t m_pid;
    bool m_bReaped = false;
    WorkerEnd m_end;
};

// Whether the memory limit is applied: sanitizer builds reserve terabytes of address
// space for their bookkeeping, so there the worker runs without one.
bool IsMemoryLimitApplied();

} // namespace gyro::host
