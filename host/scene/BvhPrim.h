// The boxes the tree builder sorts and splits, on SSE registers.
#pragma once

#include "Vec3f.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <limits>

namespace gyro::host::bvh {

inline constexpr float kInf = std::numeric_limits<float>::infinity();

// The box of one triangle, 16-byte aligned for SSE; the id rides in the fourth lane of
// lo, which every load masks off.
struct alignas(16) Prim {
    float lo[4];
    float hi[4];

    uint32_t Id() const {
        uint32_t id;
        std::memcpy(&id, &lo[3], 4);
        return id;
    }
    float Centroid2(int axis) const { return lo[axis] + hi[axis]; } // twice the centroid

    static Prim Of(Vec3f a, Vec3f b, Vec3f c, uint32_t id) {
        Prim p{
            {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z}), 0},
            {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}), 0}};
        std::memcpy(&p.lo[3], &id, 4);
        return p;
    }
    void SetId(uint32_t id) { std::memcpy(&lo[3], &id, 4); }
};

inline const __m128 kXyzMask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));

inline __m128 Lo(const Prim& p) {
    return _mm_and_ps(_mm_load_ps(p.lo), kXyzMask);
}
inline __m128 Hi(const Prim& p) {
    return _mm_load_ps(p.hi);
}

inline Vec3f ToVec(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return {f[0], f[1], f[2]};
}

struct Box {
    __m128 lo = _mm_set1_ps(kInf);
    __m128 hi = _mm_set1_ps(-kInf);

    void Extend(__m128 l, __m128 h) {
        lo = _mm_min_ps(lo, l);
        hi = _mm_max_ps(hi, h);
    }
    float HalfArea() const {
        Vec3f d = ToVec(_mm_sub_ps(hi, lo));
        return d.x < 0 ? 0.0f : d.x * d.y + d.y * d.z + d.z * d.x;
    }
};

} // namespace gyro::host::bvh
