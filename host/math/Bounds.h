// An axis-aligned box that grows by points and boxes, and its bounding sphere.
#pragma once

#include "Vec.h"

#include <algorithm>
#include <limits>

namespace gyro::host {

struct Sphere {
    Vec3d center;
    double radius = 0;
};

struct Bounds {
    Vec3d min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
    Vec3d max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()};

    static Bounds Of(Vec3d a, Vec3d b) {
        Bounds r;
        r.Extend(a);
        r.Extend(b);
        return r;
    }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }

    void Extend(Vec3d p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Extend(const Bounds& b) {
        if (b.IsEmpty())
            return;
        Extend(b.min);
        Extend(b.max);
    }

    Vec3d Center() const { return (min + max) * 0.5; }
    Vec3d Size() const { return max - min; }
    // Half the diagonal: the radius of the sphere about Center() through the corners.
    double Radius() const { return IsEmpty() ? 0.0 : Length(max - min) * 0.5; }
    Sphere BoundingSphere() const { return {Center(), Radius()}; }
};

} // namespace gyro::host
