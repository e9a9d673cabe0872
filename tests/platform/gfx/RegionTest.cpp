// Regions as rectangle bands, the region handle calls, and rectangle helpers.
#include "platform/gfx/Region.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

using namespace gyro::gfx;

namespace {

// Checks region arithmetic against simple models that decide pixel by pixel, then the handle calls
// and the rectangle helpers built on the same half-open rectangles. The models test whether a
// region covers the right pixels. Further checks look at the rectangles themselves, since the same
// area can be divided in many ways and just one of them is canonical. RectsOf copies the
// rectangles into a vector so that they can be compared with a list.
std::vector<RECT> RectsOf(const Region& r) {
    return {r.Rects().begin(), r.Rects().end()};
}

// Every pixel of a small area agrees with the set operation on the two rectangles.
TEST(Region, CombinationsAgreePixelByPixel) {
    // The two overlap in 3, 2, 6, 5 and each sticks out of the other, so the four operations give
    // different results. The 9 × 9 area leaves a margin that must stay empty.
    const RECT a{1, 1, 6, 5}, b{3, 2, 8, 7};
    struct Case {
        int op;
        // Says whether a pixel belongs to the result, given whether it lies in a and in b.
        bool (*keep)(bool, bool);
    } cases[] = {
        {RGN_AND, [](bool x, bool y) { return x && y; }},
        {RGN_OR, [](bool x, bool y) { return x || y; }},
        {RGN_DIFF, [](bool x, bool y) { return x && !y; }},
        {RGN_XOR, [](bool x, bool y) { return x != y; }},
    };
    for (const Case& c : cases) {
        Region r(a);
        if (c.op == RGN_AND)
            r.Intersect(b);
        if (c.op == RGN_OR)
            r.Unite(b);
        if (c.op == RGN_DIFF)
            r.Subtract(b);
        if (c.op == RGN_XOR)
            r.Xor(b);
        for (LONG y = 0; y < 9; ++y) {
            for (LONG x = 0; x < 9; ++x) {
                POINT p{x, y};
                bool inA = PtInRect(&a, p), inB = PtInRect(&b, p);
                ASSERT_EQ(r.Contains(p), c.keep(inA, inB))
                    << "op " << c.op << " at " << x << "," << y;
            }
        }
        // Bands never overlap.
        for (std::size_t i = 0; i < r.Rects().size(); ++i) {
            // Starting at i + 1 compares each pair once and no rectangle with itself.
            for (std::size_t j = i + 1; j < r.Rects().size(); ++j) {
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &r.Rects()[i], &r.Rects()[j]));
            }
        }
    }
}

// Long chains of operations on many-rectangle regions agree with a pixel model, and
// every result stays in canonical bands: sorted, disjoint, each band's rectangles of
// one height and apart from each other.
TEST(Region, ManyRectangleRegionsAgreeWithAPixelModel) {
    constexpr LONG kArea = 32;
    std::vector<char> model(kArea * kArea, 0);
    Region region;
    // A fixed seed gives the same sequence in each run, so a failing step number can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](LONG n) {
        // The unsigned product wraps by definition. The low bits of such a generator repeat after
        // few steps, so the shift drops eight of them before the remainder is taken.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<LONG>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // The order must match the values of op below: unite, subtract, xor, intersect.
    bool (*const keeps[])(bool, bool) = {
        [](bool m, bool r) { return m || r; }, [](bool m, bool r) { return m && !r; },
        [](bool m, bool r) { return m != r; }, [](bool m, bool r) { return m && r; }};
    for (int step = 0; step < 400; ++step) {
        LONG x = next(24), y = next(24);
        // One step in eight intersects; the others choose evenly among the first three.
        int op = next(8) == 0 ? 3 : next(3);
        // An intersection removes what lies outside, so its rectangle is large, from 0..3 to
        // 28..31, and trims just the border; a small one would wipe out most of the region. The
        // other rectangles are 1 to 8 pixels wide and high and end at 23 + 8 = 31 at most, inside
        // the model. Values in braces are evaluated left to right, which keeps the sequence fixed.
        RECT rc = op == 3 ? RECT{next(4), next(4), 28 + next(4), 28 + next(4)}
                          : RECT{x, y, x + 1 + next(8), y + 1 + next(8)};
        if (op == 0)
            region.Unite(rc);
        else if (op == 1)
            region.Subtract(rc);
        else if (op == 2)
            region.Xor(rc);
        else
            region.Intersect(rc);
        for (LONG py = 0; py < kArea; ++py) {
            for (LONG px = 0; px < kArea; ++px) {
                char& m = model[static_cast<std::size_t>(py * kArea + px)];
                m = keeps[op](m != 0, PtInRect(&rc, POINT{px, py})) ? 1 : 0;
                ASSERT_EQ(region.Contains(POINT{px, py}), m != 0)
                    << step << " at " << px << "," << py;
            }
        }
        std::span<const RECT> rects = region.Rects();
        for (std::size_t i = 1; i < rects.size(); ++i) {
            const RECT &p = rects[i - 1], &c = rects[i];
            bool sameBand = p.top == c.top;
            // Within a band the gap must be real, because rectangles that touch should have been
            // joined. Separate bands may touch, since their spans can differ.
            ASSERT_TRUE(sameBand ? (p.bottom == c.bottom && p.right < c.left) : p.bottom <= c.top)
                << step;
        }
    }
}

TEST(Region, NeighbouringBandsWithEqualSpansMerge) {
    Region r(RECT{0, 0, 4, 2});
    // Both parts span columns 0 to 4 and meet at row 2, so they become one rectangle and the kind
    // is simple again.
    r.Unite(RECT{0, 2, 4, 5});
    EXPECT_EQ(RectsOf(r), (std::vector<RECT>{{0, 0, 4, 5}}));
    EXPECT_EQ(r.Kind(), SIMPLEREGION);
    // A hole in the middle breaks the area into several rectangles but leaves the bounds
    // unchanged.
    r.Subtract(RECT{1, 1, 3, 3});
    EXPECT_EQ(r.Kind(), COMPLEXREGION);
    EXPECT_EQ(r.Bounds(), (RECT{0, 0, 4, 5}));
    r.Subtract(RECT{-10, -10, 10, 10});
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Kind(), NULLREGION);
}

TEST(Region, HandleCallsCombineAndReport) {
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6),
         dst = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_OR), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(dst, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{0, 0, 6, 6}));
    EXPECT_TRUE(PtInRegion(dst, 5, 5));
    // (5, 0) is inside the bounding box 0, 0, 6, 6 but in neither square.
    EXPECT_FALSE(PtInRegion(dst, 5, 0));
    // The squares share 2, 2, 4, 4, which the next call moves to 0, 0, 2, 2.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), SIMPLEREGION) << "a source may be the destination";
    EXPECT_EQ(OffsetRgn(a, -2, -2), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(a, CreateRectRgn(0, 0, 2, 2)));
    RECT far{10, 10, 12, 12};
    EXPECT_FALSE(RectInRegion(a, &far));
    // A brush is no region, and 42 is no operation; either gives ERROR.
    EXPECT_EQ(CombineRgn(dst, a, HRGN(GetStockObject(BLACK_BRUSH)), RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(dst, a, b, 42), ERROR);
    const Region* data = GetRegionData(a);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Bounds(), (RECT{0, 0, 2, 2}));
    for (HRGN h : {a, b, dst})
        DeleteObject(h);
    // The handle is dead after the loop, so the query fails.
    EXPECT_EQ(GetRgnBox(a, &box), ERROR);
}

TEST(Rects, Helpers) {
    RECT r{0, 0, 4, 4}, s{2, 2, 6, 6}, out;
    EXPECT_TRUE(IntersectRect(&out, &r, &s));
    EXPECT_EQ(out, (RECT{2, 2, 4, 4}));
    RECT apart{10, 10, 11, 11};
    EXPECT_FALSE(IntersectRect(&out, &r, &apart));
    // A failed intersection also empties the output, so the earlier result does not linger.
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &r, &s));
    EXPECT_EQ(out, (RECT{0, 0, 6, 6}));
    RECT top{0, 0, 4, 1};
    // The cut spans the full width, so what remains is still a rectangle.
    EXPECT_TRUE(SubtractRect(&out, &r, &top));
    EXPECT_EQ(out, (RECT{0, 1, 4, 4}));
    // This cut takes only a corner and would leave an L shape, so the result is the whole first
    // rectangle.
    EXPECT_TRUE(SubtractRect(&out, &r, &s)) << "no rectangle remains: unchanged";
    EXPECT_EQ(out, r);
    // Negative amounts shrink: left and right move in to 1 and 3, while top and bottom move out to
    // -1 and 5.
    InflateRect(&r, -1, 1);
    EXPECT_EQ(r, (RECT{1, -1, 3, 5}));
    EXPECT_TRUE(PtInRect(&r, POINT{1, -1}));
    EXPECT_FALSE(PtInRect(&r, POINT{3, 0}));
}

} // namespace
