/*
 * Turns a worker's byte stream into one result per Watch call. Each round first handles messages
 * already buffered, then checks the cancel flag and the deadline, then polls briefly and reads
 * more bytes. Progress, phase and memory-limit messages update state and the loop goes on; the
 * others end the call. The deadline runs from construction, so repeated Watch calls share it.
 */
#include "WorkerWatch.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace gyro::host {

namespace {} // namespace

WorkerWatch::WorkerWatch(int messageFd, const ImportOptions& options, const WorkerLimits& limits)
    : m_fd(messageFd), m_options(options), m_start(std::chrono::steady_clock::now()),
      m_deadline(m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(limits.wallSeconds))),
      m_progress(options) {}

bool WorkerWatch::IsCancelled() const {
    return m_options.pCancel && m_options.pCancel->load(std::memory_order_relaxed);
}

void WorkerWatch::ReportProgress(double fraction) {
    m_progress.Report(m_phase, fraction);
}

Watched WorkerWatch::Watch() {
    for (;;) {
        // Draining before anything else lets a result already received win over a cancel or
        // timeout, and picks up messages left from an earlier call without waiting in poll.
        if (std::optional<Watched> watched = Drain())
            return *watched;
        if (IsCancelled())
            return {Watched::Kind::Cancelled};
        if (std::chrono::steady_clock::now() >= m_deadline)
            return {Watched::Kind::TimedOut};
        pollfd waiting{m_fd, POLLIN, 0};
        int ready = poll(&waiting, 1, kPollMilliseconds);
        if (ready < 0 && errno != EINTR)
            return {Watched::Kind::Ended};
        if (ready <= 0)
            continue;
        char buffer[4096];
        ssize_t got = read(m_fd, buffer, sizeof(buffer));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means end of stream, as when the worker has died and its side is closed.
        if (got <= 0)
            return {Watched::Kind::Ended};
        m_reader.Append(buffer, std::size_t(got));
    }
}

std::optional<Watched> WorkerWatch::Drain() {
    while (std::optional<wire::MessageReader::Item> item = m_reader.Next()) {
        switch (item->kind) {
        case wire::MessageKind::Progress:
            ReportProgress(item->value);
            break;
        case wire::MessageKind::Phase:
            // The phase never moves back: a lower value arriving late leaves it as it is.
            m_phase = std::max(m_phase, ImportPhase(int(item->value)));
            break;
        case wire::MessageKind::MemoryLimit:
            m_bMemoryLimit = true;
            break;
        case wire::MessageKind::Scene:
            return Watched{Watched::Kind::Scene, {}, 0, wire::TableIn(*item)};
        case wire::MessageKind::SharedScene:
            return Watched{Watched::Kind::SharedScene, {}, 0, wire::TableIn(*item)};
        case wire::MessageKind::Failure:
            return Watched{Watched::Kind::Failure, std::move(item->text)};
        case wire::MessageKind::StartFailed:
            return Watched{Watched::Kind::StartFailed, {}, item->value};
        }
    }
    // Checked after the loop, so whole messages handed out before the damage still count.
    if (m_reader.IsDamaged())
        return Watched{Watched::Kind::Damaged};
    return std::nullopt;
}

} // namespace gyro::host
