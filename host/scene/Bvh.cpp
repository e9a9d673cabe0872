/*
 * Answers nearest-hit ray queries over a tree that the builder fills in at construction. The walk
 * keeps its own stack of node indices and measures every box against the nearest hit so far, so a
 * close hit found early rules out what lies behind it. A query changes nothing in the tree.
 */
#include "Bvh.h"

#include "BvhBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace gyro::host {

Bvh::Bvh(std::span<const Vec3f> positions, std::span<const uint32_t> indices,
         BvhBuildControl* pControl) {
    BvhBuilder::Build(*this, positions, indices, pControl);
}

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct RayF {
    Vec3f origin, direction, inverse;
};

// Entry distance of the ray into the box, or infinity when it misses within fMaxT.
float EnterBox(const RayF& ray, Vec3f min, Vec3f max, float fMaxT) {
    // Starting at 0 makes a box around the origin count as entered at once. With origin 0,
    // direction 2 and planes at 4 and 6, the inverse 0.5 gives 2 and 3. A zero direction component
    // gives infinities, which leave the range alone when the origin lies strictly between the
    // planes.
    float tNear = 0, tFar = fMaxT;
    for (int a = 0; a < 3; ++a) {
        float t1 = (min[a] - ray.origin[a]) * ray.inverse[a];
        float t2 = (max[a] - ray.origin[a]) * ray.inverse[a];
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    return tNear <= tFar ? tNear : kInf;
}

// Moeller-Trumbore without culling: the distance to the triangle, or a negative value.
float HitTriangle(const RayF& ray, Vec3f a, Vec3f b, Vec3f c) {
    Vec3f e1 = b - a, e2 = c - a;
    Vec3f p = Cross(ray.direction, e2);
    float det = Dot(e1, p);
    // Zero when the ray runs parallel to the triangle or the triangle has no area.
    if (det == 0 || !std::isfinite(det))
        return -1;
    float inv = 1 / det;
    Vec3f s = ray.origin - a;
    float u = Dot(s, p) * inv;
    if (u < 0 || u > 1)
        return -1;
    Vec3f q = Cross(s, e1);
    float v = Dot(ray.direction, q) * inv;
    if (v < 0 || u + v > 1)
        return -1;
    // Negative for a triangle behind the origin, which the caller drops like a miss.
    return Dot(e2, q) * inv;
}

} // namespace

std::optional<Bvh::TriangleHit> Bvh::Intersect(std::span<const Vec3f> positions,
                                               std::span<const uint32_t> indices, Vec3f origin,
                                               Vec3f direction, float fMaxT) const {
    if (!m_nodes)
        return std::nullopt;
    const LargeArray<Node>& nodes = *m_nodes;
    RayF ray{origin, direction, {1 / direction.x, 1 / direction.y, 1 / direction.z}};
    std::optional<TriangleHit> best;
    float bestT = fMaxT;
    // Each inner node takes one entry off and puts back at most two, so the stack grows by at most
    // one a level. The builder halves ranges from depth 48 on, which keeps 32-bit counts well
    // below 128 levels.
    std::array<uint32_t, 128> stack;
    int top = 0;
    if (EnterBox(ray, nodes[0].min, nodes[0].max, bestT) == kInf)
        return std::nullopt;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = nodes[stack[--top]];
        if (node.count > 0) {
            for (uint32_t i = node.firstOrLeft; i < node.firstOrLeft + node.count; ++i) {
                uint32_t t = m_triangles[i];
                float d = HitTriangle(ray, positions[indices[3 * t]], positions[indices[3 * t + 1]],
                                      positions[indices[3 * t + 2]]);
                if (d >= 0 && d <= bestT) {
                    bestT = d;
                    best = TriangleHit{d, t};
                }
            }
            continue;
        }
        uint32_t near = node.firstOrLeft, far = near + 1;
        float tNear = EnterBox(ray, nodes[near].min, nodes[near].max, bestT);
        float tFar = EnterBox(ray, nodes[far].min, nodes[far].max, bestT);
        if (tFar < tNear) {
            std::swap(near, far);
            std::swap(tNear, tFar);
        }
        // The farther child goes on first, so the nearer one is popped next and can shorten bestT.
        if (tFar != kInf)
            stack[top++] = far;
        if (tNear != kInf)
            stack[top++] = near;
    }
    return best;
}

} // namespace gyro::host
