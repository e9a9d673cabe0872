/*
 * Derives the frame, orientation and matrices from a camera's eye, target and up. Frame is the
 * common base: Orientation and View both build on it, so its fallbacks reach them too. IsUsable is
 * the stricter test, rejecting cameras that Frame would still give a basis for.
 */
#include "Camera.h"

#include <algorithm>
#include <numbers>

namespace gyro::host {

double LargestCoordinate(Vec3d a, Vec3d b) {
    return std::max(
        {std::abs(a.x), std::abs(a.y), std::abs(a.z), std::abs(b.x), std::abs(b.y), std::abs(b.z)});
}

bool Camera::IsUsable() const {
    if (!IsFinite(eye) || !IsFinite(target) || !IsFinite(up))
        return false;
    // Written as a negated range test so that a NaN field of view or aspect fails too.
    if (!(fovYDegrees >= kMinFovYDegrees && fovYDegrees <= kMaxFovYDegrees && aspect > 0 &&
          std::isfinite(aspect)))
        return false;
    double distance = Distance();
    return std::isfinite(distance) &&
           distance > kMinDistanceOverPosition * LargestCoordinate(eye, target);
}

CameraFrame Camera::Frame() const {
    Vec3d back = Normalize(eye - target);
    if (back == Vec3d{})
        back = {0, 0, 1};
    Vec3d right = Normalize(Cross(up, back));
    if (right == Vec3d{})
        right = AnyPerpendicular(back);
    // Back and right are perpendicular unit vectors, so their cross product needs no normalizing.
    return {right, Cross(back, right), back};
}

Quatd Camera::Orientation() const {
    CameraFrame f = Frame();
    return Quatd::FromBasis(f.right, f.up, f.back);
}

double Camera::TanHalfFovY() const {
    // Dividing by 360 halves the angle and converts it to radians at once: 90 degrees gives tan(45
    // degrees) = 1.
    return std::tan(fovYDegrees * std::numbers::pi / 360.0);
}

Mat4d Camera::View() const {
    CameraFrame f = Frame();
    return Mat4d::FromViewFrame(eye, f.right, f.up, f.back);
}

Mat4d Camera::Projection(double zNear, double zFar) const {
    return Mat4d::Perspective(fovYDegrees, aspect, zNear, zFar);
}

Camera Camera::FromOrientation(Vec3d target, double distance, Quatd orientation, double fovYDegrees,
                               double aspect) {
    Camera c;
    c.target = target;
    c.eye = target + orientation.Rotate({0, 0, 1}) * distance;
    c.up = orientation.Rotate({0, 1, 0});
    c.fovYDegrees = fovYDegrees;
    c.aspect = aspect;
    return c;
}

} // namespace gyro::host
