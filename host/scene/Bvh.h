// A bounding volume hierarchy over a mesh's triangles, built with binned surface-area
// heuristics, for ray queries in the mesh's own float frame.
#pragma once

#include "Vec3f.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gyro::host {

class Bvh {
public:
    struct TriangleHit {
        float t = 0;
        uint32_t triangle = 0;
    };

    Bvh() = default;
    // The tree keeps no reference to the mesh; queries take the same spans again.
    Bvh(std::span<const Vec3f> positions, std::span<const uint32_t> indices);

    // The nearest triangle hit with 0 <= t <= fMaxT, both faces counting. direction
    // need not be unit length; t is in its units.
    std::optional<TriangleHit> Intersect(std::span<const Vec3f> positions,
                                         std::span<const uint32_t> indices, Vec3f origin,
                                         Vec3f direction, float fMaxT) const;

    std::size_t NodeCount() const { return m_nodes.size(); }

private:
    struct Node {
        Vec3f min;
        uint32_t firstOrLeft = 0; // first triangle of a leaf, or the left child
        Vec3f max;
        uint32_t count = 0; // triangles of a leaf; 0 for an inner node
    };
    friend class BvhBuilder;

    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_triangles; // triangle ids in leaf order
};

} // namespace gyro::host
