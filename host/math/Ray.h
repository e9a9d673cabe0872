// A half-line for picking: an origin and a unit direction, in world coordinates.
#pragma once

#include "Vec.h"

namespace gyro::host {

struct Ray {
    Vec3d origin;
    Vec3d direction; // unit length

    Vec3d At(double t) const { return origin + direction * t; }
};

} // namespace gyro::host
