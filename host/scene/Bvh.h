// A bounding volume hierarchy over a mesh's triangles, built with binned surface-area
// heuristics, for ray queries in the mesh's own float frame.
#pragma once

#include "LargeMemory.h"
#include "Vec3f.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gyro::host {

// Lets other threads follow a tree's build and stop it.
struct BvhBuildControl {
    std::atomic<bool> bStop{false};
    std::atomic<std::size_t> trianglesPlaced{0}; // in leaves so far
};

class Bvh {
public:
    struct TriangleHit {
        float t = 0;
        uint32_t triangle = 0;
    };

    Bvh() = default;
    // The tree keeps no reference to the mesh; queries take the same spans again. A
    // build stopped through pControl leaves the tree empty.
    Bvh(std::span<const Vec3f> positions, std::span<const uint32_t> indices,
        BvhBuildControl* pControl = nullptr);

    // The nearest triangle hit with 0 <= t <= fMaxT, both faces counting. direction
    // need not be unit length; t is in its units.
    std::optional<TriangleHit> Intersect(std::span<const Vec3f> positions,
                                         std::span<const uint32_t> indices, Vec3f origin,
                                         Vec3f direction, float fMaxT) const;

    bool IsEmpty() const { return m_triangles.empty(); }

    // Inner nodes have count 0 and their children at firstOrLeft and firstOrLeft + 1.
    struct Node {
        Vec3f min;
        uint32_t firstOrLeft = 0; // first triangle of a leaf, or the left child
        Vec3f max;
        uint32_t count = 0; // triangles of a leaf; 0 for an inner node
    };

private:
    friend class BvhBuilder;

    // Shared by copies, as a built tree never changes. Between subtrees built apart lie
    // nodes that are never written nor reached; the root is the first.
    std::shared_ptr<const LargeArray<Node>> m_nodes;
    std::vector<uint32_t> m_triangles; // triangle ids in leaf order
};

} // namespace gyro::host
