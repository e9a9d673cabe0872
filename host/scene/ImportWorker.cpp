/*
 * Runs one import in the worker process and sends its outcome over a pipe as messages. Progress
 * goes out as it comes, while a finished scene is announced only by the address and length of its
 * mesh table, for the viewer to read from this process's memory. If the viewer asks for shared
 * memory instead, the meshes are written there and a second table message follows. A failure goes
 * out as text.
 */
#include "ImportWorker.h"

#include "Import.h"
#include "ImportProgress.h"
#include "WorkerSandbox.h"

#include <algorithm>
#include <cerrno>
#include <malloc.h>
#include <new>
#include <unistd.h>

namespace gyro::host {

namespace {

void Send(wire::MessageKind kind, double value, const std::string& strText = {}) {
    std::string bytes(sizeof(wire::Message) + strText.size(), '\0');
    wire::Message message{static_cast<std::uint32_t>(kind),
                          static_cast<std::uint32_t>(strText.size()), value};
    std::copy_n(reinterpret_cast<const char*>(&message), sizeof(message), bytes.begin());
    std::copy(strText.begin(), strText.end(), bytes.begin() + sizeof(message));
    // One write of at most a pipe's atomic size, so threads never interleave messages.
    (void)!write(wire::kMessageFd, bytes.data(), bytes.size());
}

// Runs where an allocation failed, so it allocates nothing; the next failure throws.
void OnFailedAllocation() {
    wire::Message message{static_cast<std::uint32_t>(wire::MessageKind::MemoryLimit), 0, 0};
    (void)!write(wire::kMessageFd, &message, sizeof(message));
    // Nothing was freed, so operator new would call this handler again without end; with none set
    // it throws std::bad_alloc.
    std::set_new_handler(nullptr);
}

// A write may take only part of the data or be interrupted by a signal, so it goes on from where
// the last one stopped.
bool WriteAll(int fd, const void* pData, std::size_t size) {
    const char* p = static_cast<const char*>(pData);
    while (size > 0) {
        ssize_t written = write(fd, p, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        size -= std::size_t(written);
    }
    return true;
}

bool SendShared(const Scene& scene) {
    std::size_t bytes = wire::SharedBytes(scene);
    if (ftruncate(wire::kSharedFd, off_t(bytes)) < 0)
        return false;
    bool bWritten = true;
    wire::EncodeShared(scene, [&bWritten](const void* p, std::size_t size) {
        bWritten = bWritten && WriteAll(wire::kSharedFd, p, size);
    });
    // Sent after the last byte is written, because the viewer fixes the size and maps the memory
    // on this message.
    if (bWritten)
        SendTable(wire::MessageKind::SharedScene, {0, scene.MeshCount()});
    return bWritten;
}

} // namespace

void NoteMemoryLimitOnFailedAllocation() {
    std::set_new_handler(OnFailedAllocation);
}

void SendProgress(double fraction, ImportPhase phase) {
    static int s_iPhase = -1;
    // The phase goes out before its first fraction, since a Progress message does not say which
    // phase it belongs to.
    if (int(phase) != s_iPhase) {
        s_iPhase = int(phase);
        Send(wire::MessageKind::Phase, double(s_iPhase));
    }
    Send(wire::MessageKind::Progress, ImportProgress::PhaseFraction(fraction, phase, false));
}

void SendTable(wire::MessageKind kind, wire::SceneTable table) {
    Send(kind, 0, std::string(reinterpret_cast<const char*>(&table), sizeof(table)));
}

char WaitForAnswer() {
    char answer = 0;
    // A closed pipe reads as 0 bytes and leaves the answer at 0; only an interrupted read is
    // repeated.
    while (read(wire::kControlFd, &answer, 1) < 0 && errno == EINTR) {
    }
    return answer;
}

bool SendScene(const Scene& scene) {
    // The message carries this table's address, so the table must live until the viewer has
    // answered.
    std::vector<wire::MeshRef> table = wire::TableOf(scene);
    SendTable(wire::MessageKind::Scene,
              {reinterpret_cast<std::uintptr_t>(table.data()), table.size()});
    if (WaitForAnswer() != wire::kSendShared)
        return true;
    if (!SendShared(scene))
        return false;
    WaitForAnswer();
    return true;
}

void SendFailure(const std::string& strReason, const std::string& strPath) {
    std::string prefix = "cannot read " + strPath + ": ";
    std::string reason = strReason;
    // With the path /a.obj, "cannot read /a.obj: the file is empty" becomes "the file is empty"; a
    // reason without that prefix is sent whole.
    if (!strPath.empty() && reason.starts_with(prefix))
        reason.erase(0, prefix.size());
    reason.resize(std::min(reason.size(), wire::kMaxReasonBytes));
    Send(wire::MessageKind::Failure, 0, reason);
}

void RunImportWorker(const std::string& strPath) {
    // Every further malloc arena would take 64 MiB of the limited address space.
    mallopt(M_ARENA_MAX, 1);
    NoteMemoryLimitOnFailedAllocation();
    EnterWorkerSandbox();
    ImportOptions options;
    options.progressDelaySeconds = 0; // the viewer decides when progress shows
    options.progress = SendProgress;
    ImportResult result = ImportScene(strPath, options);
    if (!result)
        SendFailure(result.detail.empty() ? result.error : result.error + "\n" + result.detail,
                    strPath);
    else if (!SendScene(*result.scene))
        SendFailure("the model could not be handed to the viewer");
    // Skips destructors and exit handlers, so the scene stays intact under threads still building
    // its picking trees.
    _exit(0);
}

} // namespace gyro::host
