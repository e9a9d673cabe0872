/*
 * Turns a held left button into Track calls; a move counts only while both m_bTracking and the
 * system's capture say this control holds it.
 */
#include "TrackingControl.h"

#include "Input.h"

namespace gyro::win {

void TrackingControl::OnLButtonDown(POINT pt, WPARAM) {
    SetCapture(Handle());
    // Taking the capture can run other windows' handlers, so the control may be gone before
    // m_bTracking is written.
    if (!IsAlive())
        return;
    m_bTracking = GetCapture() == Handle();
    Track(pt, true);
}

void TrackingControl::OnMouseMove(POINT pt, WPARAM) {
    if (m_bTracking && GetCapture() == Handle())
        Track(pt, false);
}

void TrackingControl::OnLButtonUp(POINT, WPARAM) {
    if (!m_bTracking)
        return;
    m_bTracking = false;
    if (GetCapture() == Handle())
        ReleaseCapture();
}

} // namespace gyro::win
