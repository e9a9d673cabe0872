// Rotations of the camera about a centre: a free trackball, and a turntable about a
// locked up axis that never tips over the poles.
#pragma once

#include "host/math/Camera.h"

namespace gyro::host {

// Radians of rotation per unit of view coordinates (half the view's height).
inline constexpr double kRadiansPerViewUnit = 1.5707963267948966;
// The turntable stops this short of looking straight along the locked axis.
inline constexpr double kMaxElevationDegrees = 89.0;

// Turns the camera and its frame rigidly about center by rotation.
void Orbit(Camera& camera, CameraFrame& frame, Vec3d center, Quatd rotation);

// The camera rotation for a trackball step in the camera's frame: the scene turns with
// the pointer, dz twists about the view axis.
Quatd TrackballRotation(const CameraFrame& frame, double dx, double dy, double dz);

// The camera rotation for a turntable step about the unit axis: dx turns about the
// axis, dy tilts the view, with its elevation kept inside the limit.
Quatd TurntableRotation(const Camera& camera, Vec3d axis, double dx, double dy);

// The camera with its up direction on the axis, unless it looks (nearly) along it.
Camera KeepUpright(const Camera& camera, Vec3d axis);

} // namespace gyro::host
