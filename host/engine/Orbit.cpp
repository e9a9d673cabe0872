/*
 * Computes turntable steps and levels the camera on an axis; both functions return new values and
 * leave their input camera unchanged.
 */
#include "Orbit.h"

#include <algorithm>
#include <numbers>

namespace gyro::host {

Quatd TurntableRotation(const Camera& camera, Vec3d axis, double dx, double dy) {
    Vec3d forward = camera.ViewDir();
    double limit = kMaxElevationDegrees * std::numbers::pi / 180;
    // For unit vectors the dot product is the sine of the elevation; the clamp keeps rounding from
    // making asin return NaN.
    double elevation = std::asin(std::clamp(Dot(forward, axis), -1.0, 1.0));
    double tilted = std::clamp(elevation + dy * kRadiansPerViewUnit, -limit, limit);
    Vec3d right = Normalize(Cross(forward, axis));
    if (right == Vec3d{})
        right = camera.Frame().right;
    // Only the part of the tilt within the limit is applied: from 80 degrees, a step of 18 turns
    // 9.
    Quatd pitch = Quatd::FromAxisAngle(right, tilted - elevation);
    Quatd yaw = Quatd::FromAxisAngle(axis, -dx * kRadiansPerViewUnit);
    return yaw * pitch;
}

Camera KeepUpright(const Camera& camera, Vec3d axis) {
    Vec3d unit = Normalize(axis);
    // Within half a degree of the axis the up direction would be meaningless.
    constexpr double kParallelSine = 0.0087;
    if (unit == Vec3d{} || Length(Cross(camera.ViewDir(), unit)) < kParallelSine)
        return camera;
    Camera c = camera;
    c.up = unit;
    return c;
}

} // namespace gyro::host
