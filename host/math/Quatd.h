// Unit quaternions for camera orientation: rotation of vectors and interpolation.
#pragma once

#include "Vec.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace gyro::host {

// A 3 x 3 rotation as its columns: the images of the x, y and z axes.
struct Rotation3 {
    Vec3d x, y, z;

    Vec3d operator*(Vec3d v) const { return x * v.x + y * v.y + z * v.z; }
};

// cos x and sin x / x as series in x², by increasing power.
inline constexpr std::array<double, 7> kCosSeries = {
    1, -1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600};
inline constexpr std::array<double, 7> kSinOverXSeries = {
    1, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800};

// The sum of coefficients[i] * y^i, by Horner's rule.
template <std::size_t N>
constexpr double Series(double y, const std::array<double, N>& coefficients) {
    double sum = coefficients[N - 1];
    for (std::size_t i = N - 1; i-- > 0;)
        sum = sum * y + coefficients[i];
    return sum;
}

struct Quatd {
    double w = 1, x = 0, y = 0, z = 0;

    // A rotation by angle radians about axis (any nonzero length; zero gives identity).
    static Quatd FromAxisAngle(Vec3d axis, double angle) {
        Vec3d n = Normalize(axis);
        double s = std::sin(angle / 2);
        return {std::cos(angle / 2), n.x * s, n.y * s, n.z * s};
    }

    // A rotation by |v| radians about v. Below half a radian, which holds every step of
    // a drag, from the series of cos(|v| / 2) and sin(|v| / 2) / |v| in |v|², as far as
    // a term still changes a double: no root, division or trigonometry.
    static Quatd FromRotationVector(Vec3d v) {
        double y = Dot(v, v) / 4;
        if (!(y < 1.0 / 16))
            return FromAxisAngle(v, std::sqrt(4 * y));
        double s = 0.5 * Series(y, kSinOverXSeries);
        return {Series(y, kCosSeries), v.x * s, v.y * s, v.z * s};
    }

    // The rotation taking the standard axes onto an orthonormal right-handed basis.
    static Quatd FromBasis(Vec3d xAxis, Vec3d yAxis, Vec3d zAxis);

    constexpr Vec3d Imaginary() const { return {x, y, z}; }
    constexpr Quatd Conjugate() const { return {w, -x, -y, -z}; }

    // The same rotation as a matrix, cheaper when several vectors turn at once.
    Rotation3 Matrix() const {
        double xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z;
        double wx = w * x, wy = w * y, wz = w * z;
        return {{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
                {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
                {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}};
    }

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
