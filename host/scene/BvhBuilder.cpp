#include "BvhBuilder.h"

#include "BvhPrim.h"
#include "LargeMemory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <immintrin.h>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

namespace gyro::host {

namespace {

using namespace bvh;
using Node = Bvh::Node;

constexpr int kMaxBins = 12;
// Leaves hold up to this many triangles where the heuristic prefers them, and every node
// of at most the smaller number becomes a leaf.
constexpr uint32_t kMaxLeafTriangles = 8;
constexpr uint32_t kSmallLeafTriangles = 4;
// From this depth on, splits halve their range, so the tree stays shallow enough for the
// fixed traversal stack whatever the triangles' layout.
constexpr uint32_t kMedianDepth = 48;
constexpr float kTraversalCost = 1.0f; // relative to one triangle test
// Nodes with at least this many triangles build their two halves as separate tasks.
constexpr uint32_t kTaskSize = 1u << 13;

int LongestAxis(const Box& box) {
    Vec3f extent = ToVec(_mm_sub_ps(box.hi, box.lo));
    return extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
}

// Left uninitialised until used: nodes are many and mostly small.
struct Bin {
    __m128 lo, hi;
    uint32_t count;

    void Clear() {
        lo = _mm_set1_ps(kInf);
        hi = _mm_set1_ps(-kInf);
        count = 0;
    }
    void Add(const Bin& b) {
        lo = _mm_min_ps(lo, b.lo);
        hi = _mm_max_ps(hi, b.hi);
        count += b.count;
    }
};

struct Split {
    int axis = -1;
    int bin = 0; // the last bin on the left
    float cost = kInf;
    Box left, right;
};

// Maps twice-centroids to bins along each axis over the node's box, which holds them
// all; the same mapping bins and partitions, so the counts of a split are exact. Small
// nodes get fewer bins: their split matters less than the cost of many bins.
struct BinMap {
    __m128 lo, scale, last;
    int bins;
    bool usable[3];

    BinMap(const Box& bounds, uint32_t count)
        : lo(_mm_add_ps(bounds.lo, bounds.lo)), bins(std::clamp(int(count / 4), 4, kMaxBins)) {
        Vec3f extent = ToVec(_mm_sub_ps(bounds.hi, bounds.lo));
        alignas(16) float s[4] = {0, 0, 0, 0};
        for (int a = 0; a < 3; ++a) {
            usable[a] = extent[a] > 0;
            s[a] = usable[a] ? float(bins) * (1 - 1e-5f) / (2 * extent[a]) : 0.0f;
        }
        scale = _mm_load_ps(s);
        last = _mm_set1_ps(float(bins - 1));
    }
    // The bins on the three axes in the first three lanes; NaN maps to the first bin.
    __m128i Of(const Prim& p) const {
        __m128 f = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(Lo(p), Hi(p)), lo), scale);
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), last));
    }
};

int Lane(__m128i v, int lane) {
    switch (lane) {
    case 0:
        return _mm_cvtsi128_si32(v);
    case 1:
        return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1));
    default:
        return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 2));
    }
}

// Threads beyond the caller's that tasks may use at one time.
class ThreadBudget {
public:
    ThreadBudget() : m_free(int(std::max(1u, std::thread::hardware_concurrency())) - 1) {}
    bool TryTake() {
        if (m_free.fetch_sub(1) > 0)
            return true;
        m_free.fetch_add(1);
        return false;
    }
    void Give() { m_free.fetch_add(1); }

private:
    std::atomic<int> m_free;
};

// What all tasks share; each task owns its range of boxes, of triangles and of nodes.
struct Shared {
    Prim* prims;
    Node* nodes; // 2n - 1, enough for any binary tree over n leaves
    uint32_t* triangles;
    ThreadBudget budget;
    BvhBuildControl* pControl;

    bool IsStopped() const { return pControl && pControl->bStop.load(std::memory_order_relaxed); }
};

// A builder looks for a stop after this many nodes, and tells of the triangles it placed
// once it has this many.
constexpr uint32_t kStopCheckNodes = 256;
constexpr uint32_t kPlacedReport = 1u << 14;

struct Task {
    uint32_t node, begin, end, depth;
    Box bounds;

    uint32_t Count() const { return end - begin; }
};

// Builds the subtree of one task. A subtree over c triangles uses at most 2c - 1 nodes:
// its root's and 2c - 2 from its own region, so subtrees built at once never meet.
class SubtreeBuilder {
public:
    SubtreeBuilder(Shared& shared, uint32_t regionBegin) : m_shared(shared), m_next(regionBegin) {}

    void Build(const Task& root) {
        m_stack.push_back(root);
        for (uint32_t nodes = 1; !m_stack.empty(); ++nodes) {
            if (nodes % kStopCheckNodes == 0 && m_shared.IsStopped())
                break;
            Task task = m_stack.back();
            m_stack.pop_back();
            BuildNode(task);
        }
        TellPlaced();
    }

private:
    void BuildNode(const Task& task) {
        Node& node = m_shared.nodes[task.node];
        node.min = ToVec(task.bounds.lo);
        node.max = ToVec(task.bounds.hi);
        uint32_t count = task.Count();
        bool small = count <= kSmallLeafTriangles;
        Split split = !small && task.depth < kMedianDepth ? FindSplit(task) : Split{};
        bool leafIsCheaper = split.cost >= float(count);
        if (small || (count <= kMaxLeafTriangles && leafIsCheaper))
            return MakeLeaf(task);
        if (split.axis < 0)
            return SplitAtMedian(task);
        uint32_t mid = Partition(task, split);
        AddChildren(task, {0, task.begin, mid, task.depth + 1, split.left},
                    {0, mid, task.end, task.depth + 1, split.right});
    }

    void MakeLeaf(const Task& task) {
        Node& node = m_shared.nodes[task.node];
        node.firstOrLeft = task.begin;
        node.count = task.Count();
        const Prim* prims = m_shared.prims;
        for (uint32_t i = task.begin; i < task.end; ++i)
            m_shared.triangles[i] = prims[i].Id();
        m_placed += task.Count();
        if (m_placed >= kPlacedReport)
            TellPlaced();
    }

    void TellPlaced() {
        if (m_shared.pControl)
            m_shared.pControl->trianglesPlaced.fetch_add(m_placed, std::memory_order_relaxed);
        m_placed = 0;
    }

    // Bins every box by its centroid along the longest axis of the node. Even and odd
    // boxes go to separate bins, so runs of boxes in one bin do not wait on each other.
    __attribute__((noinline)) Split FindSplit(const Task& task) const {
        BinMap map(task.bounds, task.Count());
        int axis = LongestAxis(task.bounds);
        if (!map.usable[axis])
            return {};
        Bin bins[2][kMaxBins];
        for (auto& set : bins)
            for (int i = 0; i < map.bins; ++i)
                set[i].Clear();
        const Prim* prims = m_shared.prims;
        for (uint32_t i = task.begin; i < task.end; ++i) {
            const Prim& p = prims[i];
            Bin& bin = bins[i & 1][Lane(map.Of(p), axis)];
            bin.lo = _mm_min_ps(bin.lo, Lo(p));
            bin.hi = _mm_max_ps(bin.hi, Hi(p));
            ++bin.count;
        }
        for (int i = 0; i < map.bins; ++i)
            bins[0][i].Add(bins[1][i]);
        Split best;
        BestSplitOnAxis(bins[0], map.bins, axis, task.bounds.HalfArea(), best);
        return best;
    }

    static void BestSplitOnAxis(const Bin* bins, int binCount, int axis, float parentArea,
                                Split& best) {
        Bin right[kMaxBins]; // all that lies from each bin on to the right
        right[binCount - 1] = bins[binCount - 1];
        for (int b = binCount - 2; b > 0; --b) {
            right[b] = right[b + 1];
            right[b].Add(bins[b]);
        }
        Box left;
        uint32_t leftCount = 0;
        float scale = parentArea > 0 ? 1 / parentArea : 0.0f;
        for (int b = 0; b < binCount - 1; ++b) {
            left.Extend(bins[b].lo, bins[b].hi);
            leftCount += bins[b].count;
            const Bin& r = right[b + 1];
            if (leftCount == 0 || r.count == 0)
                continue;
            Box rightBox{r.lo, r.hi};
            float cost =
                kTraversalCost +
                (left.HalfArea() * float(leftCount) + rightBox.HalfArea() * float(r.count)) * scale;
            if (cost < best.cost)
                best = {axis, b, cost, left, rightBox};
        }
    }

    // Moves the boxes left of the split plane to the front of the range, swapping the
    // first misplaced one from each end.
    uint32_t Partition(const Task& task, const Split& split) const {
        BinMap map(task.bounds, task.Count());
        auto isLeft = [&](const Prim& p) { return Lane(map.Of(p), split.axis) <= split.bin; };
        Prim* prims = m_shared.prims;
        Prim* front = prims + task.begin;
        Prim* back = prims + task.end;
        for (;;) {
            while (front < back && isLeft(*front))
                ++front;
            while (front < back && !isLeft(*(back - 1)))
                --back;
            if (front >= back)
                break;
            std::swap(*front++, *--back);
        }
        return uint32_t(front - prims);
    }

    // Halves the range about the median centroid on the longest axis: for centroids that
    // no bin plane on it separates, and for very deep nodes.
    void SplitAtMedian(const Task& task) {
        Vec3f extent = ToVec(_mm_sub_ps(task.bounds.hi, task.bounds.lo));
        int axis =
            extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        uint32_t mid = task.begin + task.Count() / 2;
        Prim* prims = m_shared.prims;
        std::nth_element(
            prims + task.begin, prims + mid, prims + task.end,
            [axis](const Prim& a, const Prim& b) { return a.Centroid2(axis) < b.Centroid2(axis); });
        AddChildren(task, RangeTask(task.begin, mid, task), RangeTask(mid, task.end, task));
    }

    Task RangeTask(uint32_t begin, uint32_t end, const Task& parent) const {
        Task task{0, begin, end, parent.depth + 1, {}};
        const Prim* prims = m_shared.prims;
        for (uint32_t i = begin; i < end; ++i)
            task.bounds.Extend(Lo(prims[i]), Hi(prims[i]));
        return task;
    }

    void AddChildren(const Task& parent, Task left, Task right) {
        left.node = m_next;
        right.node = m_next + 1;
        m_shared.nodes[parent.node].firstOrLeft = m_next;
        m_shared.nodes[parent.node].count = 0;
        m_next += 2;
        if (parent.Count() >= kTaskSize)
            return BuildApart(left, right);
        m_stack.push_back(right);
        m_stack.push_back(left);
    }

    // Only a builder's root is large enough for this, so the region from m_next on is
    // free: the left subtree takes the first 2 cL - 2 nodes of it, the right the rest.
    void BuildApart(const Task& left, const Task& right) {
        uint32_t leftRegion = m_next, rightRegion = m_next + 2 * left.Count() - 2;
        Shared& shared = m_shared;
        auto buildLeft = [&shared, left, leftRegion] {
            SubtreeBuilder(shared, leftRegion).Build(left);
        };
        std::future<void> pending;
        if (shared.budget.TryTake())
            pending = std::async(std::launch::async, [&] {
                buildLeft();
                shared.budget.Give();
            });
        else
            buildLeft();
        SubtreeBuilder(shared, rightRegion).Build(right);
        if (pending.valid())
            pending.get();
    }

    Shared& m_shared;
    uint32_t m_next;
    std::vector<Task> m_stack;
    uint32_t m_placed = 0; // and not yet told
};

} // namespace

namespace {

// The triangles' boxes and their bounds, in chunks on as many threads as there are
// cores; the bounds are the same in any order of the chunks.
Box MakePrims(std::span<const Vec3f> positions, std::span<const uint32_t> indices, Prim* pPrims) {
    std::size_t count = indices.size() / 3;
    auto chunk = [&](std::size_t begin, std::size_t end) {
        Box bounds;
        for (std::size_t t = begin; t < end; ++t) {
            pPrims[t] = Prim::Of(positions[indices[3 * t]], positions[indices[3 * t + 1]],
                                 positions[indices[3 * t + 2]], uint32_t(t));
            bounds.Extend(Lo(pPrims[t]), Hi(pPrims[t]));
        }
        return bounds;
    };
    std::size_t threads = std::clamp<std::size_t>(
        count / kTaskSize, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::future<Box>> pending;
    for (std::size_t i = 1; i < threads; ++i)
        pending.push_back(
            std::async(std::launch::async, chunk, count * i / threads, count * (i + 1) / threads));
    Box bounds = chunk(0, count / threads);
    for (auto& f : pending) {
        Box part = f.get();
        bounds.Extend(part.lo, part.hi);
    }
    return bounds;
}

} // namespace

void BvhBuilder::Build(Bvh& bvh, std::span<const Vec3f> positions,
                       std::span<const uint32_t> indices, BvhBuildControl* pControl) {
    std::size_t count = indices.size() / 3;
    if (count == 0)
        return;
    LargeArray<Prim> prims(count);
    Box bounds = MakePrims(positions, indices, prims.Data());
    auto nodes = std::make_shared<LargeArray<Node>>(2 * count - 1);
    ReserveLarge(bvh.m_triangles, count);
    bvh.m_triangles.resize(count);
    Shared shared{prims.Data(), nodes->Data(), bvh.m_triangles.data(), {}, pControl};
    SubtreeBuilder(shared, 1).Build({0, 0, uint32_t(count), 0, bounds});
    // A stopped build may have left nodes unwritten.
    if (shared.IsStopped()) {
        bvh.m_triangles = {};
        return;
    }
    bvh.m_nodes = std::move(nodes);
}

} // namespace gyro::host
