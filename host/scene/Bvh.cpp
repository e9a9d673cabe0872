#include "Bvh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace gyro::host {

namespace {

constexpr int kBins = 12;
constexpr uint32_t kMaxLeafSize = 8;
// From this depth on, splits halve their range, so the tree stays shallow enough for the
// fixed traversal stack whatever the triangles' layout.
constexpr uint32_t kMedianDepth = 48;
constexpr float kTraversalCost = 1.0f; // relative to one triangle test
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Box {
    Vec3f min{kInf, kInf, kInf};
    Vec3f max{-kInf, -kInf, -kInf};

    void Extend(Vec3f lo, Vec3f hi) {
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    void Extend(const Box& b) { Extend(b.min, b.max); }
    float HalfArea() const {
        Vec3f d = max - min;
        return d.x < 0 ? 0.0f : d.x * d.y + d.y * d.z + d.z * d.x;
    }
};

// A triangle's box with its id; builds move these, so every pass reads memory in order.
struct Prim {
    Vec3f min;
    uint32_t id;
    Vec3f max;
    Vec3f Centroid2() const { return min + max; } // twice the centroid
};

struct Bin {
    Box box;
    uint32_t count = 0;
};

struct Split {
    int axis = -1;
    int bin = 0; // the last bin on the left
    float cost = kInf;
    Box left, right;
};

// Maps twice-centroids to bins along each axis; the same mapping bins and partitions,
// so the counts of a split are exact.
struct BinMap {
    Vec3f lo;
    std::array<float, 3> scale{};

    explicit BinMap(const Box& centroids) : lo(centroids.min) {
        for (int a = 0; a < 3; ++a) {
            float extent = centroids.max[a] - centroids.min[a];
            scale[a] = extent > 0 ? kBins * (1 - 1e-5f) / extent : 0.0f;
        }
    }
    int Of(Vec3f c2, int axis) const {
        float f = std::min((c2[axis] - lo[axis]) * scale[axis], float(kBins - 1));
        return f > 0 ? int(f) : 0; // also maps NaN to the first bin
    }
};

} // namespace

class BvhBuilder {
public:
    BvhBuilder(Bvh& bvh, std::span<const Vec3f> positions, std::span<const uint32_t> indices)
        : m_bvh(bvh) {
        std::size_t count = indices.size() / 3;
        m_prims.resize(count);
        for (std::size_t t = 0; t < count; ++t)
            m_prims[t] = MakePrim(positions, indices, uint32_t(t));
    }

    void Build() {
        if (m_prims.empty())
            return;
        m_bvh.m_nodes.reserve(m_prims.size() / 2 + 1);
        Box bounds, centroids;
        for (const Prim& p : m_prims) {
            bounds.Extend(p.min, p.max);
            centroids.Extend(p.Centroid2(), p.Centroid2());
        }
        m_bvh.m_nodes.push_back({});
        m_stack.push_back({0, 0, uint32_t(m_prims.size()), 0, bounds, centroids});
        while (!m_stack.empty()) {
            Task task = m_stack.back();
            m_stack.pop_back();
            BuildNode(task);
        }
        m_bvh.m_triangles.resize(m_prims.size());
        for (std::size_t i = 0; i < m_prims.size(); ++i)
            m_bvh.m_triangles[i] = m_prims[i].id;
    }

private:
    struct Task {
        uint32_t node, begin, end, depth;
        Box bounds, centroids;
    };

    static Prim MakePrim(std::span<const Vec3f> positions, std::span<const uint32_t> indices,
                         uint32_t t) {
        Vec3f a = positions[indices[3 * t]];
        Vec3f b = positions[indices[3 * t + 1]];
        Vec3f c = positions[indices[3 * t + 2]];
        Box box;
        box.Extend(a, a);
        box.Extend(b, b);
        box.Extend(c, c);
        return {box.min, t, box.max};
    }

    void BuildNode(const Task& task) {
        Bvh::Node& node = m_bvh.m_nodes[task.node];
        node.min = task.bounds.min;
        node.max = task.bounds.max;
        uint32_t count = task.end - task.begin;
        Split split = count > 1 && task.depth < kMedianDepth ? FindSplit(task) : Split{};
        bool leafIsCheaper = split.cost >= float(count);
        if (count <= 1 || (count <= kMaxLeafSize && leafIsCheaper))
            return MakeLeaf(task);
        if (split.axis < 0 || task.depth >= kMedianDepth)
            return SplitAtMedian(task);
        auto [mid, leftCentroids, rightCentroids] = Partition(task, split);
        PushChildren(task, mid, split.left, leftCentroids, split.right, rightCentroids);
    }

    void MakeLeaf(const Task& task) {
        Bvh::Node& node = m_bvh.m_nodes[task.node];
        node.firstOrLeft = task.begin;
        node.count = task.end - task.begin;
    }

    Split FindSplit(const Task& task) const {
        BinMap map(task.centroids);
        std::array<std::array<Bin, kBins>, 3> bins{};
        for (uint32_t i = task.begin; i < task.end; ++i) {
            const Prim& p = m_prims[i];
            Vec3f c2 = p.Centroid2();
            for (int a = 0; a < 3; ++a) {
                Bin& bin = bins[a][map.Of(c2, a)];
                bin.box.Extend(p.min, p.max);
                ++bin.count;
            }
        }
        Split best;
        float parentArea = task.bounds.HalfArea();
        for (int a = 0; a < 3; ++a)
            if (map.scale[a] > 0)
                BestSplitOnAxis(bins[a], a, parentArea, best);
        return best;
    }

    static void BestSplitOnAxis(const std::array<Bin, kBins>& bins, int axis, float parentArea,
                                Split& best) {
        std::array<Box, kBins> rightBoxes;
        std::array<uint32_t, kBins> rightCounts{};
        Box right;
        uint32_t rightCount = 0;
        for (int b = kBins - 1; b > 0; --b) {
            right.Extend(bins[b].box);
            rightCount += bins[b].count;
            rightBoxes[b] = right;
            rightCounts[b] = rightCount;
        }
        Box left;
        uint32_t leftCount = 0;
        float scale = parentArea > 0 ? 1 / parentArea : 0.0f;
        for (int b = 0; b < kBins - 1; ++b) {
            left.Extend(bins[b].box);
            leftCount += bins[b].count;
            if (leftCount == 0 || rightCounts[b + 1] == 0)
                continue;
            float cost =
                kTraversalCost + (left.HalfArea() * float(leftCount) +
                                  rightBoxes[b + 1].HalfArea() * float(rightCounts[b + 1])) *
                                     scale;
            if (cost < best.cost)
                best = {axis, b, cost, left, rightBoxes[b + 1]};
        }
    }

    struct Parted {
        uint32_t mid;
        Box leftCentroids, rightCentroids;
    };

    Parted Partition(const Task& task, const Split& split) {
        BinMap map(task.centroids);
        Parted r{task.begin, {}, {}};
        uint32_t end = task.end;
        while (r.mid < end) {
            Vec3f c2 = m_prims[r.mid].Centroid2();
            if (map.Of(c2, split.axis) <= split.bin) {
                r.leftCentroids.Extend(c2, c2);
                ++r.mid;
            } else {
                r.rightCentroids.Extend(c2, c2);
                std::swap(m_prims[r.mid], m_prims[--end]);
            }
        }
        return r;
    }

    // Halves the range about the median centroid on the longest axis: for centroids that
    // no bin plane separates, and for very deep nodes.
    void SplitAtMedian(const Task& task) {
        Vec3f extent = task.centroids.max - task.centroids.min;
        int axis =
            extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        uint32_t mid = task.begin + (task.end - task.begin) / 2;
        std::nth_element(m_prims.begin() + task.begin, m_prims.begin() + mid,
                         m_prims.begin() + task.end, [axis](const Prim& a, const Prim& b) {
                             return a.Centroid2()[axis] < b.Centroid2()[axis];
                         });
        auto [left, leftCentroids] = RangeBounds(task.begin, mid);
        auto [right, rightCentroids] = RangeBounds(mid, task.end);
        PushChildren(task, mid, left, leftCentroids, right, rightCentroids);
    }

    std::pair<Box, Box> RangeBounds(uint32_t begin, uint32_t end) const {
        Box box, centroids;
        for (uint32_t i = begin; i < end; ++i) {
            box.Extend(m_prims[i].min, m_prims[i].max);
            centroids.Extend(m_prims[i].Centroid2(), m_prims[i].Centroid2());
        }
        return {box, centroids};
    }

    void PushChildren(const Task& task, uint32_t mid, const Box& left, const Box& leftCentroids,
                      const Box& right, const Box& rightCentroids) {
        uint32_t leftNode = uint32_t(m_bvh.m_nodes.size());
        m_bvh.m_nodes[task.node].firstOrLeft = leftNode;
        m_bvh.m_nodes.resize(leftNode + 2);
        m_stack.push_back({leftNode + 1, mid, task.end, task.depth + 1, right, rightCentroids});
        m_stack.push_back({leftNode, task.begin, mid, task.depth + 1, left, leftCentroids});
    }

    Bvh& m_bvh;
    std::vector<Prim> m_prims;
    std::vector<Task> m_stack;
};

Bvh::Bvh(std::span<const Vec3f> positions, std::span<const uint32_t> indices) {
    BvhBuilder(*this, positions, indices).Build();
}

namespace {

struct RayF {
    Vec3f origin, direction, inverse;
};

// Entry distance of the ray into the box, or infinity when it misses within fMaxT.
float EnterBox(const RayF& ray, Vec3f min, Vec3f max, float fMaxT) {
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
    return Dot(e2, q) * inv;
}

} // namespace

std::optional<Bvh::TriangleHit> Bvh::Intersect(std::span<const Vec3f> positions,
                                               std::span<const uint32_t> indices, Vec3f origin,
                                               Vec3f direction, float fMaxT) const {
    if (m_nodes.empty())
        return std::nullopt;
    RayF ray{origin, direction, {1 / direction.x, 1 / direction.y, 1 / direction.z}};
    std::optional<TriangleHit> best;
    float bestT = fMaxT;
    std::array<uint32_t, 128> stack;
    int top = 0;
    if (EnterBox(ray, m_nodes[0].min, m_nodes[0].max, bestT) == kInf)
        return std::nullopt;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_nodes[stack[--top]];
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
        float tNear = EnterBox(ray, m_nodes[near].min, m_nodes[near].max, bestT);
        float tFar = EnterBox(ray, m_nodes[far].min, m_nodes[far].max, bestT);
        if (tFar < tNear) {
            std::swap(near, far);
            std::swap(tNear, tFar);
        }
        if (tFar != kInf)
            stack[top++] = far;
        if (tNear != kInf)
            stack[top++] = near;
    }
    return best;
}

} // namespace gyro::host
