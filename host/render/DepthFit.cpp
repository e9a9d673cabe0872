/*
 * Measures how deep the corners of the added boxes lie along the view direction and turns the
 * extremes into clipping planes. The interval starts inverted, infinity down to minus infinity, so
 * the first Add sets both ends. Range can be asked at any point and covers the boxes added so far.
 */
#include "DepthFit.h"

#include "ViewTransform.h"

#include <algorithm>
#include <limits>

namespace gyro::host {

namespace {

constexpr double kMinNearOverFar = 1e-4;
constexpr double kMaxNearOverFar = 1e-2;
constexpr double kInsideNearOverDistance = 1e-2;
constexpr double kMargin = 1e-3;

} // namespace

DepthFit::DepthFit(const Camera& camera)
    : m_frame(camera.Frame()), m_eye(camera.eye), m_dDistance(camera.Distance()),
      m_dMinDepth(std::numeric_limits<double>::infinity()),
      m_dMaxDepth(-std::numeric_limits<double>::infinity()) {}

void DepthFit::Add(const Bounds& bounds) {
    if (bounds.IsEmpty())
        return;
    for (int i = 0; i < 8; ++i) {
        Vec3d corner{(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                     (i & 4) ? bounds.max.z : bounds.min.z};
        double dDepth = -ToEyeSpace(m_frame, m_eye, corner).z;
        m_dMinDepth = std::min(m_dMinDepth, dDepth);
        m_dMaxDepth = std::max(m_dMaxDepth, dDepth);
    }
}

DepthRange DepthFit::Range() const {
    double dDistance = std::isfinite(m_dDistance) && m_dDistance > 0 ? m_dDistance : 1.0;
    // True with no boxes or with all of them behind the eye. A target distance of 5 then gives
    // planes at 0.05 and 500.
    if (!(m_dMaxDepth > 0) || !std::isfinite(m_dMaxDepth))
        return {dDistance * kInsideNearOverDistance, dDistance * 100};
    double dFar = m_dMaxDepth * (1 + kMargin);
    double dNear = m_dMinDepth > 0
                       ? m_dMinDepth * (1 - kMargin)
                       : std::min(dDistance * kInsideNearOverDistance, dFar * kMaxNearOverFar);
    // Boxes from 0.01 to 1000 deep give far 1001, and near is raised from 0.00999 to 0.1001.
    return {std::max(dNear, dFar * kMinNearOverFar), dFar};
}

} // namespace gyro::host
