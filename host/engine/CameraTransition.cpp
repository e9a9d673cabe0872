/*
 * Computes the camera for any moment from the two ends that Start stored, accumulating nothing, so
 * uneven or skipped ticks do not change the path. Passing the end time does not clear the running
 * flag; that takes a call to Stop.
 */
#include "CameraTransition.h"

#include <algorithm>

namespace gyro::host {

void CameraTransition::Start(const Camera& from, const Camera& to, double dStartSeconds,
                             double dDuration) {
    m_from = from;
    m_to = to;
    m_qFrom = from.Orientation();
    m_qTo = to.Orientation();
    m_dStart = dStartSeconds;
    m_dDuration = dDuration;
    m_bRunning = true;
}

Camera CameraTransition::At(double dNowSeconds) const {
    if (IsOver(dNowSeconds))
        return m_to;
    double t = std::clamp((dNowSeconds - m_dStart) / m_dDuration, 0.0, 1.0);
    // The slope is zero at both ends; t = 0.25 gives s = 0.156.
    double s = t * t * (3 - 2 * t);
    double d0 = m_from.Distance(), d1 = m_to.Distance();
    // Halfway from 1 to 100 the distance is 10. A zero distance has no usable ratio and is
    // interpolated linearly.
    double distance = d0 > 0 && d1 > 0 ? d0 * std::pow(d1 / d0, s) : d0 + (d1 - d0) * s;
    Camera c = Camera::FromOrientation(
        Lerp(m_from.target, m_to.target, s), distance, Slerp(m_qFrom, m_qTo, s),
        m_from.fovYDegrees + (m_to.fovYDegrees - m_from.fovYDegrees) * s, m_to.aspect);
    return c;
}

} // namespace gyro::host
