// Watches one import worker's messages: its progress goes on to the caller, a failed
// allocation is noted, and the watch stops at the message that ends a stage of the
// import, at a cancel, or at the worker's limit on the clock.
#pragma once

#include "Import.h"
#include "ImportProgress.h"
#include "WorkerProcess.h"
#include "WorkerWire.h"

#include <chrono>
#include <optional>
#include <string>

namespace gyro::host {

// What the watch saw last.
struct Watched {
    enum class Kind {
        Scene,       // the meshes are ready in the worker; table
        SharedScene, // the meshes are in the shared memory; table
        Failure,     // the reader refused the file; text
        StartFailed, // the worker program did not start; value: the errno
        Ended,       // the worker's messages ended without a result
        Damaged,     // the worker sent what is not a message
        Cancelled,
        TimedOut
    };
    Kind kind;
    std::string text;
    double value = 0;
    wire::SceneTable table;
};

class WorkerWatch {
public:
    WorkerWatch(int messageFd, const ImportOptions& options, const WorkerLimits& limits);

    // Reads messages until one that ends a stage of the import. A cancel takes effect
    // within kPollMilliseconds.
    Watched Watch();
    bool SawMemoryLimit() const { return m_bMemoryLimit; }
    // The import's progress as the caller sees it, for the phases after the worker's.
    ImportProgress& Progress() { return m_progress; }

    static constexpr int kPollMilliseconds = 10;

private:
    bool IsCancelled() const;
    // The messages read so far, up to one that ends a stage.
    std::optional<Watched> Drain();
    // Passes the fraction of the current phase on.
    void ReportProgress(double fraction);

    int m_fd;
    const ImportOptions& m_options;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_deadline;
    ImportProgress m_progress;
    ImportPhase m_phase = ImportPhase::kReading;
    wire::MessageReader m_reader;
    bool m_bMemoryLimit = false;
};

} // namespace gyro::host
