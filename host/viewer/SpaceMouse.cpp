/*
 * Drains the spacenavd queue into sensor events; Open has to succeed before Poll returns anything,
 * and the destructor closes only a connection that was opened.
 */
#include "SpaceMouse.h"

// The daemon's header brings the X11 headers with it; they stay in this file.
#include <spnav.h>

namespace gyro::host {

SpaceMouse::~SpaceMouse() {
    if (m_bOpen)
        spnav_close();
}

bool SpaceMouse::Open() {
    if (!m_bOpen)
        m_bOpen = spnav_open() != -1;
    return m_bOpen;
}

std::vector<SensorEventData> SpaceMouse::Poll() {
    std::vector<SensorEventData> events;
    if (!m_bOpen)
        return events;
    spnav_event event;
    // The poll returns 0 once the queue is empty, which ends the loop without waiting. Motion at
    // rest and button releases are consumed here but add no event.
    while (spnav_poll_event(&event) != 0) {
        std::optional<SensorEventData> data;
        if (event.type == SPNAV_EVENT_MOTION) {
            const spnav_event_motion& m = event.motion;
            data = SensorEventFromMotion({m.x, m.y, m.z, m.rx, m.ry, m.rz}, kDeadZone);
        } else if (event.type == SPNAV_EVENT_BUTTON) {
            data = SensorEventFromButton(event.button.bnum, event.button.press != 0);
        }
        if (data)
            events.push_back(*data);
    }
    return events;
}

} // namespace gyro::host
