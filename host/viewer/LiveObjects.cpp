/*
 * Keeps one atomic, process-wide counter that tokens raise when constructed and lower when
 * destroyed.
 */
#include "LiveObjects.h"

#include <atomic>

namespace gyro::host {

namespace {
std::atomic<int> g_iLive{0};
}

int LiveServiceObjects() {
    return g_iLive;
}

LiveObjectToken::LiveObjectToken() {
    ++g_iLive;
}

LiveObjectToken::~LiveObjectToken() {
    --g_iLive;
}

} // namespace gyro::host
