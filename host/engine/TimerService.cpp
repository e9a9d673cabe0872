#include "TimerService.h"

#include <algorithm>

namespace gyro::host {

namespace {
constexpr double kInterval = 1.0 / TimerService::kTicksPerSecond;
// A frame loop at 60 Hz jitters; a tick this early still counts as on time.
constexpr double kEarlyTolerance = kInterval * 0.1;
} // namespace

HRESULT TimerService::Add(INavTimerSink* pSink) {
    if (!pSink)
        return E_INVALIDARG;
    if (IsRegistered(pSink))
        return S_FALSE;
    m_sinks.emplace_back(pSink);
    return S_OK;
}

HRESULT TimerService::Remove(INavTimerSink* pSink) {
    if (!pSink)
        return E_INVALIDARG;
    auto it = std::find(m_sinks.begin(), m_sinks.end(), pSink);
    if (it == m_sinks.end())
        return S_FALSE;
    m_sinks.erase(it);
    return S_OK;
}

bool TimerService::IsRegistered(INavTimerSink* pSink) const {
    return std::find(m_sinks.begin(), m_sinks.end(), pSink) != m_sinks.end();
}

bool TimerService::IsDue(double dNowSeconds) {
    // The first tick, or a clock that went back (a new virtual clock), starts afresh.
    if (!m_dNextTick || dNowSeconds < *m_dNextTick - 2 * kInterval) {
        m_dNextTick = dNowSeconds + kInterval;
        return true;
    }
    if (dNowSeconds < *m_dNextTick - kEarlyTolerance)
        return false;
    double next = *m_dNextTick + kInterval;
    // After a stall, no burst of ticks to catch up.
    m_dNextTick = next <= dNowSeconds ? dNowSeconds + kInterval : next;
    return true;
}

void TimerService::Dispatch(double dNowSeconds) {
    if (m_sinks.empty() || !IsDue(dNowSeconds))
        return;
    // A sink may remove itself or others during its call; only those still registered
    // are called.
    std::vector<INavTimerSink*> snapshot = m_sinks;
    for (INavTimerSink* sink : snapshot)
        if (IsRegistered(sink))
            sink->NavTimer(static_cast<FLOAT>(kTicksPerSecond));
}

} // namespace gyro::host
