// Matrices for drawing relative to the eye: world positions are offset from the eye in
// double before anything becomes float, so a model far from the world origin keeps its
// precision on the screen.
#pragma once

#include "host/math/Camera.h"
#include "platform/com/Types.h"

#include <array>
#include <optional>

namespace gyro::host {

// A column-major float matrix as the shaders take it: m[column * 4 + row].
struct Mat4f {
    std::array<float, 16> m{};
};

// The point in the camera's frame (x right, y up, z towards the eye), eye at the origin.
Vec3d ToEyeSpace(const CameraFrame& frame, Vec3d eye, Vec3d point);

// The model-view matrix of positions given relative to origin: the view's rotation and
// the origin's offset from the eye, both in double, then rounded to float.
Mat4f EyeRelativeModelView(const CameraFrame& frame, Vec3d eye, Vec3d origin);

// The diagonal terms of a perspective projection with the viewport's aspect:
// x scale, y scale, and the depth terms of clip z = z * [2] + [3], clip w = -z.
std::array<float, 4> PerspectiveTerms(const Camera& camera, SIZE szView, double dNear, double dFar);

// The client pixel (y down) the world point shows at; none when it lies behind the eye.
std::optional<Vec2d> ProjectToPixel(const Camera& camera, SIZE szView, Vec3d point);

} // namespace gyro::host
