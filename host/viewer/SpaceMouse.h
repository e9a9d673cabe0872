// A 3D mouse through the spacenavd daemon: its motion and buttons as sensor events.
// Without the daemon nothing is opened and nothing is ever reported.
#pragma once

#include "SensorEvent.h"

#include <vector>

namespace gyro::host {

class SpaceMouse {
public:
    SpaceMouse() = default;
    SpaceMouse(const SpaceMouse&) = delete;
    SpaceMouse& operator=(const SpaceMouse&) = delete;
    ~SpaceMouse();

    // Connects to the daemon; false when none runs.
    bool Open();
    // The events that arrived since the last call, without waiting.
    std::vector<SensorEventData> Poll();
    bool IsOpen() const { return m_bOpen; }

    // Device units below which an axis counts as at rest.
    static constexpr INT kDeadZone = 40;

private:
    bool m_bOpen = false;
};

} // namespace gyro::host
