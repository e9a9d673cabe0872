/*
 * Builds and applies the 4 x 4 transforms for viewing. Vectors are columns, so in a product a * b
 * the right-hand matrix acts first. Points take part with w = 1 and directions with w = 0, which
 * decides whether a translation reaches them.
 */
#include "Mat4d.h"

#include <numbers>

namespace gyro::host {

Mat4d Mat4d::Translation(Vec3d t) {
    Mat4d r = Identity();
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

// The up vector must not be parallel to the view: unlike Camera::Frame there is no fallback, and
// right and up would become zero.
Mat4d Mat4d::LookAt(Vec3d eye, Vec3d target, Vec3d up) {
    Vec3d back = Normalize(eye - target);
    Vec3d right = Normalize(Cross(up, back));
    return FromViewFrame(eye, right, Cross(back, right), back);
}

Mat4d Mat4d::Perspective(double fovYDegrees, double aspect, double zNear, double zFar) {
    double f = 1.0 / std::tan(fovYDegrees * std::numbers::pi / 360.0);
    Mat4d r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two entries map the near plane to -1 and the far plane to 1 after the division by w =
    // -z. With planes 1 and 3 they are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1;
    return r;
}

Vec4d Mat4d::operator*(Vec4d v) const {
    auto row = [&](int i) {
        return (*this)(i, 0) * v.x + (*this)(i, 1) * v.y + (*this)(i, 2) * v.z +
               (*this)(i, 3) * v.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

Mat4d Mat4d::operator*(const Mat4d& b) const {
    Mat4d r;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                r(i, c) += (*this)(i, k) * b(k, c);
    return r;
}

Vec3d Mat4d::TransformPoint(Vec3d p) const {
    Vec4d h = *this * Vec4d{p.x, p.y, p.z, 1};
    // A point with w = 0 has no finite image, so its undivided coordinates are returned.
    return h.w != 0 && h.w != 1 ? h.Xyz() / h.w : h.Xyz();
}

Vec3d Mat4d::TransformDirection(Vec3d d) const {
    return (*this * Vec4d{d.x, d.y, d.z, 0}).Xyz();
}

// Gauss-Jordan elimination with partial pivoting: stable for view matrices whose
// translation is far larger than their rotation entries.
std::optional<Mat4d> Mat4d::Inverse() const {
    Mat4d a = *this;
    Mat4d inv = Identity();
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a(r, c)) > std::abs(a(pivot, c)))
                pivot = r;
        if (a(pivot, c) == 0 || !std::isfinite(a(pivot, c)))
            return std::nullopt;
        for (int k = 0; k < 4; ++k) {
            std::swap(a(c, k), a(pivot, k));
            std::swap(inv(c, k), inv(pivot, k));
        }
        double scale = 1.0 / a(c, c);
        for (int k = 0; k < 4; ++k) {
            a(c, k) *= scale;
            inv(c, k) *= scale;
        }
        // Clears the column above the pivot as well as below, so a ends as the identity and no
        // back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            // Copied first, because the inner loop overwrites a(r, c) while the factor is still
            // needed.
            double f = a(r, c);
            if (r == c || f == 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                a(r, k) -= f * a(c, k);
                inv(r, k) -= f * inv(c, k);
            }
        }
    }
    return inv;
}

} // namespace gyro::host
