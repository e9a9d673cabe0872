// An animated change from one camera to another with a smooth ease-in and ease-out:
// the target moves on a line, the distance geometrically, the orientation by slerp.
#pragma once

#include "host/math/Camera.h"

namespace gyro::host {

class CameraTransition {
public:
    void Start(const Camera& from, const Camera& to, double dStartSeconds, double dDuration);
    void Stop() { m_bRunning = false; }
    bool IsRunning() const { return m_bRunning; }
    const Camera& End() const { return m_to; }
    // The camera at that moment; the end camera, exactly, from the end time on.
    Camera At(double dNowSeconds) const;
    bool IsOver(double dNowSeconds) const { return dNowSeconds >= m_dStart + m_dDuration; }

private:
    Camera m_from;
    Camera m_to;
    Quatd m_qFrom;
    Quatd m_qTo;
    double m_dStart = 0;
    double m_dDuration = 0;
    bool m_bRunning = false;
};

} // namespace gyro::host
