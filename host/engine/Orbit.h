// Rotations of the camera about a centre: a free trackball, and a turntable about a
// locked up axis that never tips over the poles. The two a drag calls at every step are
// defined here, so they inline into it.
#pragma once

#include "host/math/Camera.h"

namespace gyro::host {

// Radians of rotation per unit of view coordinates (half the view's height).
inline constexpr double kRadiansPerViewUnit = 1.5707963267948966;
// The turntable stops this short of looking straight along the locked axis.
inline constexpr double kMaxElevationDegrees = 89.0;

// Turns the camera and its frame rigidly about center by rotation.
inline void Orbit(Camera& camera, CameraFrame& frame, Vec3d center, Quatd rotation) {
    Rotation3 r = rotation.Matrix();
    double distance = Dot(camera.eye - camera.target, frame.back);
    Vec3d targetOffset = camera.target - center;
    // Built apart and stored once: reading back fields just written piecewise stalls.
    CameraFrame turned{r * frame.right, r * frame.up, r * frame.back};
    Vec3d target = targetOffset != Vec3d{} ? center + r * targetOffset : camera.target;
    frame = turned;
    camera.target = target;
    camera.eye = target + turned.back * distance;
    camera.up = turned.up;
}

// The camera rotation for a trackball step in the camera's frame: the scene turns with
// the pointer (the camera the other way), dz twists about the view axis. The spin axis
// is taken in the frame's own axes and then turned into the world's, so only that last
// part waits for the frame the previous step left.
inline Quatd TrackballRotation(const CameraFrame& f, double dx, double dy, double dz) {
    Quatd local = Quatd::FromRotationVector(Vec3d{-dy, dx, dz} * -kRadiansPerViewUnit);
    Vec3d axis = f.right * local.x + f.up * local.y + f.back * local.z;
    return {local.w, axis.x, axis.y, axis.z};
}

// The camera rotation for a turntable step about the unit axis: dx turns about the
// axis, dy tilts the view, with its elevation kept inside the limit.
Quatd TurntableRotation(const Camera& camera, Vec3d axis, double dx, double dy);

// The camera with its up direction on the axis, unless it looks (nearly) along it.
Camera KeepUpright(const Camera& camera, Vec3d axis);

} // namespace gyro::host
