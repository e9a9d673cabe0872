// A 4 x 4 double matrix stored column-major, as OpenGL takes it.
#pragma once

#include "Vec.h"

#include <array>
#include <optional>

namespace gyro::host {

struct Mat4d {
    // m[column * 4 + row].
    std::array<double, 16> m{};

    static constexpr Mat4d Identity() {
        Mat4d r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    static Mat4d Translation(Vec3d t);
    // A right-handed view matrix: the eye at the origin looking down -z, up along +y.
    static Mat4d LookAt(Vec3d eye, Vec3d target, Vec3d up);
    // The view matrix of an eye with an orthonormal right-handed frame.
    static constexpr Mat4d FromViewFrame(Vec3d eye, Vec3d right, Vec3d up, Vec3d back) {
        return {{right.x, up.x, back.x, 0, right.y, up.y, back.y, 0, right.z, up.z, back.z, 0,
                 -Dot(right, eye), -Dot(up, eye), -Dot(back, eye), 1}};
    }
    // A right-handed perspective projection onto clip space with depth in [-1, 1].
    static Mat4d Perspective(double fovYDegrees, double aspect, double zNear, double zFar);

    constexpr double operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr double& operator()(int row, int column) { return m[column * 4 + row]; }

    Vec4d operator*(Vec4d v) const;
    Mat4d operator*(const Mat4d& b) const;
    Vec3d TransformPoint(Vec3d p) const;
    Vec3d TransformDirection(Vec3d d) const;
    // None when the matrix is singular.
    std::optional<Mat4d> Inverse() const;

    friend bool operator==(const Mat4d&, const Mat4d&) = default;
};

} // namespace gyro::host
