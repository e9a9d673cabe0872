// The registered timer sinks and their ticks at about 60 per second.
#pragma once

#include "include/gyrospect/NavigationMode.h"

#include <optional>
#include <vector>

namespace gyro::host {

class TimerService {
public:
    static constexpr double kTicksPerSecond = 60;

    // Sinks are held without a reference: a registered sink is the navigation object
    // that owns this engine, so a reference would keep both alive for good; a sink
    // removes itself before it goes. E_INVALIDARG for null; S_FALSE when the sink is
    // registered already (add) or not registered (remove).
    HRESULT Add(INavTimerSink* pSink);
    HRESULT Remove(INavTimerSink* pSink);
    bool IsEmpty() const { return m_sinks.empty(); }

    // Calls every sink once if a tick is due at that time. A sink may add or remove
    // sinks, itself included, from within its call; a sink removed during the tick is
    // not called after its removal.
    void Dispatch(double dNowSeconds);

private:
    bool IsRegistered(INavTimerSink* pSink) const;
    bool IsDue(double dNowSeconds);

    std::vector<INavTimerSink*> m_sinks;
    std::optional<double> m_dNextTick;
};

} // namespace gyro::host
