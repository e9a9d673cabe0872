// gyro-test-import-worker MODEL: an import worker that misbehaves on purpose, as a reader
// that a hostile file took over would. The model file's first line says how:
//   crash             dies of a segmentation fault
//   allocate          takes memory until there is none
//   spin              works for ever
//   wait              says it has begun, then waits for ever
//   silent            ends without a result
//   damage KIND       sends a triangle damaged so (see Damage); asked for shared memory,
//                     fills it short
//   message KIND      sends a message that is not one (see BadMessage)
//   sandbox           tries what the sandbox forbids and reports what happened
// Any other file is read as gyroview-import reads it.
#include "host/scene/ImportWorker.h"
#include "host/scene/WorkerSandbox.h"
#include "host/scene/WorkerWire.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace gyro::host;

[[noreturn]] void Allocate() {
    constexpr std::size_t kBlock = std::size_t(16) << 20;
    std::vector<char*> blocks;
    for (;;) {
        blocks.push_back(new char[kBlock]);
        std::memset(blocks.back(), 1, kBlock);
    }
}

[[noreturn]] void Spin() {
    volatile unsigned long n = 0;
    for (;;)
        n = n + 1;
}

void WriteMessage(const wire::Message& message, const std::string& strText = {}) {
    std::string bytes(reinterpret_cast<const char*>(&message), sizeof(message));
    bytes += strText;
    (void)!write(wire::kMessageFd, bytes.data(), bytes.size());
}

// A triangle in this process's memory, and the table that points at it.
struct Triangle {
    std::string name = "triangle";
    Vec3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Vec3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    std::uint32_t indices[3] = {0, 1, 2};
    wire::MeshRef ref;
    wire::SceneTable table;

    Triangle() {
        ref.header.nameBytes = name.size();
        ref.header.positionCount = 3;
        ref.header.indexCount = 3;
        ref.name = Address(name.data());
        ref.positions = Address(positions);
        ref.normals = Address(normals);
        ref.indices = Address(indices);
        table = {Address(&ref), 1};
    }
    static std::uint64_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
};

// Sends the table of a triangle damaged so, and answers the viewer as a worker does.
void Damage(const std::string& strKind) {
    Triangle t;
    if (strKind == "index")
        t.indices[1] = 3;
    else if (strKind == "count")
        t.ref.header.positionCount = std::uint64_t(1) << 61;
    else if (strKind == "nan")
        t.positions[0].y = NAN;
    else if (strKind == "colour")
        t.ref.header.color[1] = 2;
    else if (strKind == "meshes")
        t.table.meshCount = std::uint64_t(1) << 40;
    else if (strKind == "address")
        t.ref.positions = 16;
    else if (strKind == "table")
        t.table.address = 16;
    if (strKind == "unasked") {
        SendTable(wire::MessageKind::SharedScene, t.table);
        return;
    }
    SendTable(wire::MessageKind::Scene, t.table);
    if (WaitForAnswer() != wire::kSendShared)
        return;
    // Shared memory shorter than the arrays its table gives.
    wire::MeshRef shared = t.ref;
    shared.name = sizeof(shared);
    shared.positions = shared.normals = shared.indices = 4096;
    if (ftruncate(wire::kSharedFd, sizeof(shared) + 8) < 0 ||
        write(wire::kSharedFd, &shared, sizeof(shared)) != ssize_t(sizeof(shared)))
        _exit(4);
    SendTable(wire::MessageKind::SharedScene, {0, 1});
    WaitForAnswer();
}

void BadMessage(const std::string& strKind) {
    if (strKind == "kind")
        WriteMessage({99, 0, 0});
    else if (strKind == "text")
        WriteMessage({static_cast<std::uint32_t>(wire::MessageKind::Failure), 5000, 0},
                     std::string(5000, 'x'));
    else if (strKind == "progress")
        WriteMessage({static_cast<std::uint32_t>(wire::MessageKind::Progress), 0, NAN});
}

std::string Outcome(int result) {
    return result >= 0 ? "allowed" : strerrorname_np(errno);
}

std::string OpenDescriptors() {
    std::string list;
    for (int fd = 0; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) >= 0)
            list += (list.empty() ? "" : " ") + std::to_string(fd);
    return list;
}

// What a reader that a file took over could reach, tried one by one.
std::string TrySandbox(const std::string& strPath) {
    std::string folder = strPath.substr(0, strPath.rfind('/') + 1);
    std::ostringstream report;
    report << "socket " << Outcome(socket(AF_INET, SOCK_STREAM, 0));
    report << ", local socket " << Outcome(socket(AF_UNIX, SOCK_STREAM, 0));
    report << ", new file " << Outcome(open((folder + "new").c_str(), O_WRONLY | O_CREAT, 0600));
    report << ", write model " << Outcome(open(strPath.c_str(), O_WRONLY));
    report << ", delete model " << Outcome(unlink(strPath.c_str()));
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    report << ", fork " << Outcome(child);
    report << ", signal viewer " << Outcome(kill(getppid(), 0));
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    report << ", run program " << Outcome(execve(argv[0], argv, environ));
    report << ", shared memory " << Outcome(memfd_create("x", 0));
    report << ", trace viewer " << Outcome(int(ptrace(PTRACE_ATTACH, getppid(), 0, 0)));
    int readable = open(strPath.c_str(), O_RDONLY);
    report << ", read model " << Outcome(readable);
    close(readable);
    std::thread([] {}).join();
    report << ", thread allowed";
    int variables = 0;
    for (char** p = environ; *p; ++p)
        ++variables;
    report << ", environment " << variables;
    report << ", descriptors " << OpenDescriptors();
    return report.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::string strPath = argv[1];
    std::string mode, kind;
    std::ifstream(strPath) >> mode >> kind;
    if (mode == "crash" || mode == "allocate" || mode == "spin" || mode == "wait" ||
        mode == "silent" || mode == "damage" || mode == "message" || mode == "sandbox") {
        NoteMemoryLimitOnFailedAllocation();
        EnterWorkerSandbox();
    }
    if (mode == "crash") {
        signal(SIGSEGV, SIG_DFL); // sanitizers catch it otherwise
        raise(SIGSEGV);
    }
    if (mode == "allocate")
        Allocate();
    if (mode == "spin")
        Spin();
    if (mode == "wait") {
        SendProgress(0.1, ImportPhase::kReading);
        for (;;)
            pause();
    }
    if (mode == "silent")
        _exit(3);
    if (mode == "damage")
        Damage(kind);
    else if (mode == "message")
        BadMessage(kind);
    else if (mode == "sandbox")
        SendFailure(TrySandbox(strPath));
    else
        RunImportWorker(strPath);
    _exit(0);
}
