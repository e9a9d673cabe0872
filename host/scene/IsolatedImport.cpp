#include "IsolatedImport.h"

#include "WorkerWatch.h"
#include "WorkerWire.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <variant>

namespace gyro::host {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kMinMemory = 512 * kMiB;
constexpr std::uint64_t kMaxMemory = 8192 * kMiB;
constexpr std::uint64_t kMemoryPerFileByte = 64;
constexpr unsigned kMinCpuSeconds = 30;
constexpr unsigned kMaxCpuSeconds = 3600;
constexpr double kWallPerCpu = 2;
// Only this many files of a folder are looked at for a model's buffers.
constexpr int kMaxFolderEntries = 10000;

std::mutex g_isolationMutex;
ImportIsolation g_isolation;

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int Get() const { return m_fd; }
    void Reset() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

ImportResult Fail(const std::filesystem::path& path, const std::string& strReason,
                  bool bCancelled = false) {
    return {std::nullopt, "cannot read " + path.string() + ": " + strReason, bCancelled};
}

ImportResult ReaderFailed(const std::filesystem::path& path, const std::string& strHow) {
    return Fail(path, "the file made the reader fail (" + strHow + ")");
}

std::string Seconds(double seconds) {
    return std::to_string(static_cast<long long>(std::ceil(seconds))) + " s";
}

// The reader's own words, without anything that would move the viewer's text about.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

bool IsGltf(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".gltf";
}

std::uint64_t BuffersBeside(const std::filesystem::path& path) {
    std::error_code ec;
    std::uint64_t bytes = 0;
    int entries = 0;
    for (std::filesystem::directory_iterator
             it(path.parent_path().empty() ? "." : path.parent_path(), ec),
         end;
         !ec && it != end && ++entries <= kMaxFolderEntries; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if ((ext == ".bin" || ext == ".BIN") && it->is_regular_file(ec))
            bytes += it->file_size(ec);
    }
    return bytes;
}

// The worker's memory, copied into this process's.
class WorkerMemory : public wire::MeshSource {
public:
    explicit WorkerMemory(pid_t pid) : m_pid(pid) {}

    bool Read(std::uint64_t address, void* p, std::size_t size) override {
        iovec local{p, size};
        iovec remote{reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), size};
        ssize_t got = process_vm_readv(m_pid, &local, 1, &remote, 1, 0);
        if (got < 0 && (errno == EPERM || errno == EACCES || errno == ENOSYS))
            m_bRefused = true;
        return got == ssize_t(size);
    }
    // The system does not let this process read the worker's memory.
    bool IsRefused() const { return m_bRefused; }

private:
    pid_t m_pid;
    std::atomic<bool> m_bRefused{false};
};

// The meshes in the shared memory. The worker can no longer change its size, so the
// mapping holds; what the worker writes into it meanwhile is caught by the checks,
// since they read the copies.
std::optional<std::vector<Mesh>> ReadShared(int memfd, wire::SceneTable table,
                                            const WorkerLimits& limits) {
    if (fcntl(memfd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) < 0)
        return std::nullopt;
    struct stat info = {};
    if (fstat(memfd, &info) < 0 || info.st_size <= 0 ||
        std::uint64_t(info.st_size) > limits.memoryBytes)
        return std::nullopt;
    std::size_t size = std::size_t(info.st_size);
    void* p = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, memfd, 0);
    if (p == MAP_FAILED)
        return std::nullopt;
    std::string strReason;
    std::optional<std::vector<Mesh>> meshes;
    try {
        wire::BytesSource source(p, size);
        meshes = wire::DecodeScene(source, table, limits.memoryBytes, strReason);
    } catch (...) {
        munmap(p, size);
        throw;
    }
    munmap(p, size);
    return meshes;
}

// The channels between this process and one worker.
struct Channels {
    Fd messages; // the worker's messages
    Fd shared;   // shared memory for the meshes
    Fd control;  // this process's answers
};

using Taken = std::variant<std::vector<Mesh>, Watched>;

// The meshes of a worker that has sent their table: out of its memory, or, where this
// process may not read that, out of shared memory the worker fills when asked.
Taken TakeMeshes(const Watched& scene, WorkerWatch& watch, WorkerProcess& process,
                 const Channels& channels, const WorkerLimits& limits, bool bSharedOnly) {
    std::string strReason;
    // Its threads (such as those building picking trees nobody will use) would only take
    // processors from this one while it copies.
    process.Pause();
    if (!bSharedOnly) {
        WorkerMemory memory(process.Pid());
        if (std::optional<std::vector<Mesh>> meshes =
                wire::DecodeScene(memory, scene.table, limits.memoryBytes, strReason))
            return std::move(*meshes);
        if (!memory.IsRefused())
            return Watched{Watched::Kind::Damaged};
    }
    process.Resume();
    if (send(channels.control.Get(), &wire::kSendShared, 1, MSG_NOSIGNAL) != 1)
        return Watched{Watched::Kind::Damaged};
    Watched shared = watch.Watch();
    if (shared.kind == Watched::Kind::Scene)
        return Watched{Watched::Kind::Damaged};
    if (shared.kind != Watched::Kind::SharedScene)
        return shared;
    if (std::optional<std::vector<Mesh>> meshes =
            ReadShared(channels.shared.Get(), shared.table, limits))
        return std::move(*meshes);
    return Watched{Watched::Kind::Damaged};
}

std::optional<Scene> MakeScene(std::vector<Mesh> meshes) {
    Scene scene;
    try {
        for (Mesh& mesh : meshes)
            scene.AddMesh(std::move(mesh));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    return scene;
}

// How a worker that sent no result ended.
std::string HowItEnded(const WorkerEnd& end, const WorkerLimits& limits) {
    bool bOutOfTime =
        end.signal == SIGXCPU || (end.signal == SIGKILL && end.cpuSeconds >= limits.cpuSeconds);
    if (bOutOfTime)
        return "took longer than " + Seconds(limits.cpuSeconds);
    if (end.signal != 0)
        return "crashed with signal " + std::to_string(end.signal);
    return "ended without a result, exit code " + std::to_string(end.exitCode);
}

ImportResult CannotStart(const std::filesystem::path& path, const std::filesystem::path& worker,
                         const std::string& strReason) {
    return Fail(path, "the program that reads model files cannot start (" + worker.string() + ": " +
                          strReason + ")");
}

// The result of a worker that sent no meshes, once it is gone.
ImportResult Failed(const std::filesystem::path& path, const Watched& watched,
                    WorkerProcess& process, const WorkerWatch& watch, const WorkerLimits& limits) {
    process.Kill();
    WorkerEnd end = process.Wait();
    switch (watched.kind) {
    case Watched::Kind::Cancelled:
        return Fail(path, "the import was cancelled", true);
    case Watched::Kind::TimedOut:
        return ReaderFailed(path, "took longer than " + Seconds(limits.wallSeconds));
    case Watched::Kind::Damaged:
    case Watched::Kind::SharedScene:
        return ReaderFailed(path, "sent damaged data");
    default:
        break;
    }
    if (watch.SawMemoryLimit())
        return ReaderFailed(path, "ran out of memory");
    if (watched.kind == Watched::Kind::Failure) {
        // The reason in plain words, then the reader's own on a line of its own.
        std::size_t iBreak = watched.text.find('\n');
        ImportResult result = Fail(path, Printable(watched.text.substr(0, iBreak)));
        if (iBreak != std::string::npos)
            result.detail = Printable(watched.text.substr(iBreak + 1));
        return result;
    }
    return ReaderFailed(path, HowItEnded(end, limits));
}

// The worker's ends of the channels, in the order WorkerWire.h gives them.
std::optional<std::array<Fd, 3>> OpenChannels(Channels& channels) {
    int messages[2] = {-1, -1}, control[2] = {-1, -1};
    channels.shared = Fd(memfd_create("gyroview-model", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (channels.shared.Get() < 0 || pipe2(messages, O_CLOEXEC) < 0)
        return std::nullopt;
    channels.messages = Fd(messages[0]);
    Fd messagesOut(messages[1]);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) < 0)
        return std::nullopt;
    channels.control = Fd(control[0]);
    // Nothing the worker sends on it is read.
    shutdown(channels.control.Get(), SHUT_RD);
    return std::array<Fd, 3>{std::move(messagesOut), Fd(dup(channels.shared.Get())),
                             Fd(control[1])};
}

ImportResult Import(const std::filesystem::path& path, const ImportOptions& options,
                    const ImportIsolation& isolation) {
    std::filesystem::path worker =
        isolation.worker.empty() ? DefaultImportWorker() : isolation.worker;
    if (worker.empty() || access(worker.c_str(), X_OK) != 0)
        return Fail(path,
                    "the program that reads model files is missing (" + worker.string() + ")");
    WorkerLimits limits = isolation.limits.value_or(LimitsForModel(ModelBytes(path)));
    Channels channels;
    std::optional<std::array<Fd, 3>> workerEnds = OpenChannels(channels);
    if (!workerEnds)
        return Fail(path, "no channel to the program that reads model files");
    std::string strError;
    std::unique_ptr<WorkerProcess> process = WorkerProcess::Start(
        worker, {path.string()},
        {(*workerEnds)[0].Get(), (*workerEnds)[1].Get(), (*workerEnds)[2].Get()}, limits, strError);
    // Only the worker holds its ends now, so the end of its messages is the end of the pipe.
    workerEnds.reset();
    if (!process)
        return CannotStart(path, worker, strError);
    WorkerWatch watch(channels.messages.Get(), options, limits);
    Watched watched = watch.Watch();
    if (watched.kind == Watched::Kind::StartFailed) {
        process->Wait();
        return CannotStart(path, worker, std::strerror(int(watched.value)));
    }
    if (watched.kind != Watched::Kind::Scene)
        return Failed(path, watched, *process, watch, limits);
    Taken taken = TakeMeshes(watched, watch, *process, channels, limits, isolation.bSharedOnly);
    if (Watched* pFailed = std::get_if<Watched>(&taken))
        return Failed(path, *pFailed, *process, watch, limits);
    // The worker is done; it ends while the scene is made.
    process->Kill();
    std::optional<Scene> scene = MakeScene(std::get<std::vector<Mesh>>(std::move(taken)));
    process->Wait();
    // The picking tree is built here, where it is used, as the import's last phase.
    ImportProgress& progress = watch.Progress();
    if (scene && options.bBuildPicking && !(scene->BuildPicking([&](double f) {
            return progress.Report(ImportPhase::kBuildingPicking, f);
        }) && progress.Report(ImportPhase::kBuildingPicking, 1.0)))
        return {std::nullopt, "cannot read " + path.string() + ": the import was cancelled", true};
    if (!scene)
        return ReaderFailed(path, "sent damaged data");
    return {std::move(scene), {}, false};
}

} // namespace

WorkerLimits LimitsForModel(std::uint64_t modelBytes) {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    std::uint64_t ceiling = kMaxMemory;
    if (pages > 0 && pageSize > 0)
        ceiling = std::min(ceiling, std::uint64_t(pages) * std::uint64_t(pageSize) / 2);
    ceiling = std::max(ceiling, kMinMemory);
    std::uint64_t wanted =
        modelBytes > ceiling / kMemoryPerFileByte ? ceiling : modelBytes * kMemoryPerFileByte;
    WorkerLimits limits;
    limits.memoryBytes = std::clamp(wanted, kMinMemory, ceiling);
    std::uint64_t cpu = kMinCpuSeconds + modelBytes / kMiB;
    limits.cpuSeconds = unsigned(std::min<std::uint64_t>(cpu, kMaxCpuSeconds));
    limits.wallSeconds = kWallPerCpu * limits.cpuSeconds;
    return limits;
}

std::uint64_t ModelBytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    std::uint64_t bytes = std::filesystem::file_size(path, ec);
    if (ec)
        return 0;
    return IsGltf(path) ? bytes + BuffersBeside(path) : bytes;
}

std::filesystem::path DefaultImportWorker() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return self.parent_path() / "gyroview-import";
}

void SetImportIsolation(ImportIsolation isolation) {
    std::lock_guard lock(g_isolationMutex);
    g_isolation = std::move(isolation);
}

ImportResult ImportIsolated(const std::filesystem::path& path, const ImportOptions& options) {
    ImportIsolation isolation;
    {
        std::lock_guard lock(g_isolationMutex);
        isolation = g_isolation;
    }
    try {
        return Import(path, options, isolation);
    } catch (const std::bad_alloc&) {
        return Fail(path, "there is not enough memory for the model");
    } catch (const std::exception& e) {
        return Fail(path, e.what());
    }
}

} // namespace gyro::host
