// Double-precision vectors for camera math and world coordinates.
#pragma once

#include <cmath>

namespace gyro::host {

// A plain pair for positions and steps in the view; equality compares the components exactly, with
// no tolerance.
struct Vec2d {
    double x = 0, y = 0;

    friend constexpr Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2d operator*(Vec2d a, double s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2d, Vec2d) = default;
};

struct Vec3d {
    double x = 0, y = 0, z = 0;

    // There is no range check: an index other than 0 or 1 reads z.
    constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec3d& operator+=(Vec3d b) { return *this = *this + b; }
    constexpr Vec3d& operator-=(Vec3d b) { return *this = *this - b; }

    friend constexpr Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3d operator-(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3d operator-(Vec3d a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3d operator*(Vec3d a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3d operator*(double s, Vec3d a) { return a * s; }
    // Division by zero is not caught and gives infinities or NaN, so callers test the divisor
    // first, as Mat4d::TransformPoint does.
    friend constexpr Vec3d operator/(Vec3d a, double s) { return {a.x / s, a.y / s, a.z / s}; }
    friend constexpr bool operator==(Vec3d, Vec3d) = default;
};

struct Vec4d {
    double x = 0, y = 0, z = 0, w = 0;

    constexpr Vec3d Xyz() const { return {x, y, z}; }
    friend constexpr bool operator==(Vec4d, Vec4d) = default;
};

constexpr double Dot(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: x cross y gives z. Swapping the arguments flips the sign, and parallel vectors
// give zero, which callers use to detect a missing direction.
constexpr Vec3d Cross(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(Vec3d v) {
    return std::sqrt(Dot(v, v));
}

// The unit vector along v; the zero vector stays zero so callers can test for it.
inline Vec3d Normalize(Vec3d v) {
    // A NaN length fails the comparison as well, so it also yields the zero vector.
    double len = Length(v);
    return len > 0 ? v * (1.0 / len) : Vec3d{};
}

inline bool IsFinite(Vec3d v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// t is not clamped, so values outside 0 to 1 extrapolate along the line.
constexpr Vec3d Lerp(Vec3d a, Vec3d b, double t) {
    return a + (b - a) * t;
}

// Any unit vector at right angles to the unit vector n.
inline Vec3d AnyPerpendicular(Vec3d n) {
    // Crosses with x unless n lies close to it, where the product would be too short to normalize
    // well. For n = (0, 0, 1) the result is (0, 1, 0).
    Vec3d axis = std::abs(n.x) < 0.9 ? Vec3d{1, 0, 0} : Vec3d{0, 1, 0};
    return Normalize(Cross(n, axis));
}

} // namespace gyro::host
