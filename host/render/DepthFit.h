// Near and far planes fitted to what is in front of the camera, so the depth buffer's
// precision is spent where the scene is, whether it is a millimetre part or a site a
// kilometre across.
#pragma once

#include "host/math/Bounds.h"
#include "host/math/Camera.h"

namespace gyro::host {

struct DepthRange {
    double zNear = 0.1;
    double zFar = 100;
};

class DepthFit {
public:
    explicit DepthFit(const Camera& camera);

    // Widens the depth interval to hold the box's corners.
    void Add(const Bounds& bounds);
    // Planes just around the boxes added. With the eye inside them the near plane
    // follows the distance to the target, kept within a ratio of the far plane that a
    // 24-bit depth buffer resolves.
    DepthRange Range() const;

private:
    CameraFrame m_frame;
    Vec3d m_eye;
    double m_dDistance;
    double m_dMinDepth;
    double m_dMaxDepth;
};

} // namespace gyro::host
