/*
 * Forks and executes a program as a confined child, then signals it and collects its end. Start
 * prepares all strings and limits before the fork; the child then places its descriptors, resets
 * signals, applies limits and executes. Descriptors come first because the later steps report
 * failure on the first handed one. The parent gets an object as soon as the fork succeeds, so a
 * failed exec shows up later, as a StartFailed message and exit code 127. The signalling methods
 * and Wait share one reaped flag, which keeps them off a process id that is no longer theirs.
 */
#include "WorkerProcess.h"

#include "WorkerWire.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define GYRO_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces sanitizers by these macros, Clang through the feature test above; a repeated
// identical definition is allowed.
#define GYRO_SANITIZED_BUILD 1
#endif

namespace gyro::host {

namespace {

// The worker's descriptors are limited to these many; readers open a few files beside
// the model (materials, buffers).
constexpr rlim_t kMaxOpenFiles = 64;
// Where descriptors wait before they are put in their places.
constexpr int kFirstSpareFd = 16;

// Everything the child needs, made before the fork: after it, only calls that are safe
// in a copy of a threaded process are made.
struct ChildSetup {
    // These pointers borrow from locals of Start; the child's copy of memory keeps them valid
    // until the exec.
    const char* pProgram;
    char* const* argv;
    char* const* envp;
    int descriptors[WorkerProcess::kMaxDescriptors];
    int descriptorCount;
    int nullFd;
    pid_t parent;
    rlimit memory;
    rlimit cpu;
};

constexpr int kFirstHandedFd = 3;

[[noreturn]] void FailInChild(int fd) {
    // errno is captured here, before the write can change it, and travels as the message's value.
    wire::Message message{static_cast<std::uint32_t>(wire::MessageKind::StartFailed), 0,
                          double(errno)};
    if (fd >= 0)
        (void)!write(fd, &message, sizeof(message));
    // _exit skips exit handlers and the flushing of stdio buffers, which are copies of the
    // parent's.
    _exit(127);
}

// Puts the descriptors in their places and closes every other one.
void PlaceDescriptors(const ChildSetup& s) {
    int spare[WorkerProcess::kMaxDescriptors];
    // Copying straight into place could overwrite a source: with {4, 3}, putting 4 at 3 loses the
    // old 3. Spares from 16 up stay clear of the targets, which reach 6 at most. dup2 also drops
    // close-on-exec, so the placed copies survive the exec.
    for (int i = 0; i < s.descriptorCount; ++i)
        if ((spare[i] = fcntl(s.descriptors[i], F_DUPFD_CLOEXEC, kFirstSpareFd)) < 0)
            FailInChild(-1);
    int null = fcntl(s.nullFd, F_DUPFD_CLOEXEC, kFirstSpareFd);
    if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0)
        FailInChild(spare[0]);
    for (int i = 0; i < s.descriptorCount; ++i)
        if (dup2(spare[i], kFirstHandedFd + i) < 0)
            FailInChild(spare[0]);
    if (close_range(unsigned(kFirstHandedFd + s.descriptorCount), ~0u, 0) < 0)
        FailInChild(kFirstHandedFd);
}

// Signals the viewer ignores or blocks would stay so across the exec.
void ResetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction(sig, &action, nullptr);
}

void ApplyLimits(const ChildSetup& s) {
    rlimit none{0, 0}, files{kMaxOpenFiles, kMaxOpenFiles};
#ifndef GYRO_SANITIZED_BUILD
    if (setrlimit(RLIMIT_AS, &s.memory) < 0)
        FailInChild(kFirstHandedFd);
#endif
    if (setrlimit(RLIMIT_FSIZE, &s.memory) < 0 || setrlimit(RLIMIT_CPU, &s.cpu) < 0 ||
        setrlimit(RLIMIT_CORE, &none) < 0 || setrlimit(RLIMIT_NOFILE, &files) < 0)
        FailInChild(kFirstHandedFd);
}

// The parent check follows the death-signal request: a parent that died before the request would
// never trigger the signal, and the changed parent id reveals that.
[[noreturn]] void RunChild(const ChildSetup& s) {
    PlaceDescriptors(s);
    ResetSignals();
    ApplyLimits(s);
    // It dies with the viewer, and nothing it runs can gain privileges.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) < 0 || getppid() != s.parent ||
        prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) < 0)
        FailInChild(kFirstHandedFd);
    execve(s.pProgram, s.argv, s.envp);
    FailInChild(kFirstHandedFd);
}

rlimit Limit(std::uint64_t value) {
    return {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
}

} // namespace

std::unique_ptr<WorkerProcess> WorkerProcess::Start(const std::filesystem::path& program,
                                                    const std::vector<std::string>& args,
                                                    const std::vector<int>& descriptors,
                                                    const WorkerLimits& limits,
                                                    std::string& strError) {
    if (descriptors.empty() || descriptors.size() > kMaxDescriptors) {
        strError = "a worker takes one to four descriptors";
        return nullptr;
    }
    // argv points into these strings, so the vector is complete before any pointer is taken;
    // growing it later could move them.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    char* envp[] = {nullptr};
    int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) {
        strError = std::strerror(errno);
        return nullptr;
    }
    // The hard processor limit a second later ends a worker that outlives the signal.
    ChildSetup setup{words[0].c_str(),
                     argv.data(),
                     envp,
                     {},
                     int(descriptors.size()),
                     nullFd,
                     getpid(),
                     Limit(limits.memoryBytes),
                     {rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1}};
    std::copy(descriptors.begin(), descriptors.end(), setup.descriptors);
    pid_t pid = fork();
    if (pid == 0)
        RunChild(setup);
    // Saved before close, which may overwrite it. The child never gets here.
    int error = errno;
    close(nullFd);
    if (pid < 0) {
        strError = std::strerror(error);
        return nullptr;
    }
    return std::unique_ptr<WorkerProcess>(new WorkerProcess(pid));
}

WorkerProcess::~WorkerProcess() {
    if (!m_bReaped) {
        Kill();
        Wait();
    }
}

void WorkerProcess::Kill() {
    // Once reaped, the id may belong to another process, so no signal is sent then.
    if (!m_bReaped)
        kill(m_pid, SIGKILL);
}

void WorkerProcess::Pause() {
    if (!m_bReaped)
        kill(m_pid, SIGSTOP);
}

void WorkerProcess::Resume() {
    if (!m_bReaped)
        kill(m_pid, SIGCONT);
}

// Blocks until the process ends, so a paused worker must be resumed or killed first. Later calls
// return the stored result.
WorkerEnd WorkerProcess::Wait() {
    if (m_bReaped)
        return m_end;
    int status = 0;
    rusage usage = {};
    while (wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m_bReaped = true;
    if (WIFSIGNALED(status))
        m_end.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        m_end.exitCode = WEXITSTATUS(status);
    // Joins whole seconds and microseconds: 1 and 250000 give 1.25.
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    m_end.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return m_end;
}

bool IsMemoryLimitApplied() {
#ifdef GYRO_SANITIZED_BUILD
    return false;
#else
    return true;
#endif
}

} // namespace gyro::host
