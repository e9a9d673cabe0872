// Single-precision vectors for mesh data, relative to a mesh's double-precision origin.
#pragma once

#include "host/math/Vec.h"

#include <cmath>

namespace gyro::host {

struct Vec3f {
    float x = 0, y = 0, z = 0;

    // Any index but 0 or 1 gives z without a range check, so callers keep i within 0 to 2.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vec3f operator+(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3f operator-(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3f operator*(Vec3f a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vec3f, Vec3f) = default;
};

constexpr float Dot(Vec3f a, Vec3f b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Order matters: x cross y gives z, y cross x gives -z. For two edges of a triangle the length is
// twice its area.
constexpr Vec3f Cross(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr Vec3d ToDouble(Vec3f v) {
    return {v.x, v.y, v.z};
}

constexpr Vec3f ToFloat(Vec3d v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Linear colour components in [0, 1].
struct Color3f {
    float r = 0, g = 0, b = 0;

    friend constexpr bool operator==(Color3f, Color3f) = default;
};

} // namespace gyro::host
