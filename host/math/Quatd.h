// Unit quaternions for camera orientation: rotation of vectors and interpolation.
#pragma once

#include "Vec.h"

#include <algorithm>

namespace gyro::host {

struct Quatd {
    double w = 1, x = 0, y = 0, z = 0;

    // A rotation by angle radians about axis (any nonzero length; zero gives identity).
    static Quatd FromAxisAngle(Vec3d axis, double angle) {
        Vec3d n = Normalize(axis);
        double s = std::sin(angle / 2);
        return {std::cos(angle / 2), n.x * s, n.y * s, n.z * s};
    }

    // The rotation taking the standard axes onto an orthonormal right-handed basis.
    static Quatd FromBasis(Vec3d xAxis, Vec3d yAxis, Vec3d zAxis);

    constexpr Vec3d Imaginary() const { return {x, y, z}; }
    constexpr Quatd Conjugate() const { return {w, -x, -y, -z}; }

    Vec3d Rotate(Vec3d v) const {
        Vec3d q = Imaginary();
        Vec3d t = Cross(q, v) * 2.0;
        return v + t * w + Cross(q, t);
    }

    friend constexpr Quatd operator*(Quatd a, Quatd b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
};

constexpr double Dot(Quatd a, Quatd b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Quatd Normalize(Quatd q) {
    double len = std::sqrt(Dot(q, q));
    if (len == 0)
        return {};
    return {q.w / len, q.x / len, q.y / len, q.z / len};
}

// Spherical interpolation along the shorter arc.
Quatd Slerp(Quatd a, Quatd b, double t);

} // namespace gyro::host
