// One-pixel lines and polygons.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"

#include <algorithm>
#include <vector>

using namespace gyro::gfx;

namespace {

// A device point in 64 bits: logical points far out stay exact, so a line or an edge
// keeps its slope however far its ends lie.
struct Point64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Both terms are widened before the addition, so a point near the 32-bit limit plus the origin
// cannot overflow.
Point64 ToDevice64(const DeviceContext& dc, INT x, INT y) {
    return Point64{std::int64_t{x} + dc.Origin().x, std::int64_t{y} + dc.Origin().y};
}

// Narrows 64-bit edges to the 32-bit fields of a RECT; each edge passes through CutToFar on its
// own.
RECT CutRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return RECT{CutToFar(left), CutToFar(top), CutToFar(right), CutToFar(bottom)};
}

// Rounds num / den (den > 0) to the nearest integer, halves up.
std::int64_t RoundDiv(__int128 num, std::int64_t den) {
    // Division truncates toward zero, so a negative remainder means the quotient still has to go
    // down by one. For -5 / 3, twice is -7, and -7 / 6 gives -1 remainder -1, hence -2.
    __int128 twice = 2 * num + den;
    __int128 q = twice / (2 * den);
    return static_cast<std::int64_t>(twice % (2 * den) < 0 ? q - 1 : q);
}

// A horizontal or vertical line from a up to, not including, b.
void DrawStraight(DeviceContext& dc, Point64 a, Point64 b, std::uint32_t value) {
    // When b lies before a, both bounds shift by one so that a stays in and b stays out: from x 5
    // to x 2 the span is 3 to 6, pixels 3, 4 and 5. If a equals b the rectangle is empty.
    RECT rc = a.y == b.y ? (a.x < b.x ? CutRect(a.x, a.y, b.x, a.y + 1)
                                      : CutRect(b.x + 1, a.y, a.x + 1, a.y + 1))
                         : (a.y < b.y ? CutRect(a.x, a.y, a.x + 1, b.y)
                                      : CutRect(a.x, b.y + 1, a.x + 1, a.y + 1));
    FillDevice(dc, rc, value);
}

// From a up to, not including, b (device coordinates).
void DrawLine(DeviceContext& dc, Point64 a, Point64 b, std::uint32_t value) {
    // Past this test dx and dy are both non-zero, so n below is at least 1 and can serve as a
    // divisor.
    if (a.y == b.y || a.x == b.x)
        return DrawStraight(dc, a, b, value);
    // Steps along the major axis, rounding the minor one to the nearest pixel; only the
    // steps that land inside the clip bounds are walked, however long the line.
    std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    std::int64_t dMinor = xMajor ? dy : dx;
    std::int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    INT step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    RECT clip = dc.Clip().Bounds();
    std::int64_t lo = xMajor ? clip.left : clip.top, hi = xMajor ? clip.right : clip.bottom;
    std::int64_t minorLo = xMajor ? clip.top : clip.left;
    std::int64_t minorHi = xMajor ? clip.bottom : clip.right;
    // Solves major0 + step * i for the steps inside lo to hi, hi excluded. Going backwards from 10
    // with bounds 0 to 8, first is 3 (pixel 7) and last is 11, so the final step 10 lands on pixel
    // 0.
    std::int64_t first = step > 0 ? lo - major0 : major0 - hi + 1;
    std::int64_t last = step > 0 ? hi - major0 : major0 - lo + 1;
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i < std::min(last, n); ++i) {
        std::int64_t major = major0 + step * i;
        // The position is computed afresh from the start each time, so no rounding error builds up
        // and skipped steps do not matter. The product can exceed 64 bits. From (0,0) to (4,2) the
        // minor values are 0, 1, 1, 2.
        std::int64_t minor = minor0 + RoundDiv(static_cast<__int128>(i) * dMinor, n);
        if (minor < minorLo || minor >= minorHi)
            continue;
        if (xMajor)
            PlotDevice(dc, static_cast<INT>(major), static_cast<INT>(minor), value);
        else
            PlotDevice(dc, static_cast<INT>(minor), static_cast<INT>(major), value);
    }
}

struct Crossing {
    std::int64_t x; // first pixel at or right of the edge
    // +1 for an edge running down (growing y), -1 for one running up.
    INT winding;
};

// With den made positive, truncation already rounds negative quotients up, so only a positive
// remainder adds one: 7 / 2 gives 4, -7 / 2 gives -3.
std::int64_t CeilDiv(__int128 num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    return static_cast<std::int64_t>(num % den > 0 ? q + 1 : q);
}

std::vector<Crossing> Crossings(const std::vector<Point64>& pts, std::int64_t y) {
    std::vector<Crossing> out;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Point64 a = pts[i], b = pts[(i + 1) % pts.size()];
        // An edge owns its top row but not its bottom one, so a vertex where two edges continue in
        // the same direction counts once. Horizontal edges are skipped, which also keeps den from
        // being zero.
        if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
            continue;
        std::int64_t den = b.y - a.y;
        // The edge's x at row y, kept as one exact fraction over den. For (0,0) to (3,2) at y 1 it
        // is 3 / 2, so the crossing is pixel 2.
        __int128 num =
            static_cast<__int128>(a.x) * den + static_cast<__int128>(y - a.y) * (b.x - a.x);
        out.push_back(Crossing{CeilDiv(num, den), b.y > a.y ? 1 : -1});
    }
    std::sort(out.begin(), out.end(),
              [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    return out;
}

void FillSpan(DeviceContext& dc, std::int64_t x0, std::int64_t x1, std::int64_t y,
              std::uint32_t value) {
    if (x0 < x1)
        FillDevice(dc, CutRect(x0, y, x1, y + 1), value);
}

// Needs at least one point, since lo and hi are dereferenced. The bottom row is excluded, matching
// the edge rule in Crossings.
void FillPolygon(DeviceContext& dc, const std::vector<Point64>& pts, bool bWinding,
                 std::uint32_t value) {
    auto [lo, hi] =
        std::minmax_element(pts.begin(), pts.end(), [](Point64 l, Point64 r) { return l.y < r.y; });
    RECT clip = dc.Clip().Bounds();
    for (std::int64_t y = std::max<std::int64_t>(lo->y, clip.top);
         y < std::min<std::int64_t>(hi->y, clip.bottom); ++y) {
        std::vector<Crossing> xs = Crossings(pts, y);
        INT winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].winding;
            // The two modes differ where outlines overlap: with windings +1, +1, -1, -1 the middle
            // span has sum 2 and is filled by winding, but its index 1 is odd, so alternate leaves
            // it empty.
            bool inside = bWinding ? winding != 0 : i % 2 == 0;
            if (inside)
                FillSpan(dc, xs[i].x, xs[i + 1].x, y, value);
        }
    }
}

} // namespace

BOOL LineTo(HDC hdc, INT x, INT y) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    bool failed = false;
    std::optional<std::uint32_t> pen = PenValue(*dc, &failed);
    if (failed)
        return FALSE;
    // The old position must be read before it is replaced. The move happens even when there is no
    // pen value to draw with, but not when PenValue fails.
    POINT from = dc->State().ptPosition;
    dc->State().ptPosition = POINT{x, y};
    if (pen)
        DrawLine(*dc, ToDevice64(*dc, from.x, from.y), ToDevice64(*dc, x, y), *pen);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, INT cpt) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !apt || cpt < 2)
        return FALSE;
    // Pen and brush are both resolved before drawing starts, so a failure of either leaves the
    // surface untouched.
    bool penFailed = false, brushFailed = false;
    std::optional<std::uint32_t> pen = PenValue(*dc, &penFailed);
    std::optional<std::uint32_t> brush = BrushValue(*dc, dc->State().brush.get(), &brushFailed);
    if (penFailed || brushFailed)
        return FALSE;
    std::vector<Point64> pts;
    pts.reserve(static_cast<std::size_t>(cpt));
    for (INT i = 0; i < cpt; ++i)
        pts.push_back(ToDevice64(*dc, apt[i].x, apt[i].y));
    if (brush && cpt >= 3)
        FillPolygon(*dc, pts, dc->State().iPolyFillMode == WINDING, *brush);
    // The outline goes over the fill. The modulo closes the figure, and as DrawLine omits its end
    // point, the next edge supplies that vertex.
    if (pen) {
        for (std::size_t i = 0; i < pts.size(); ++i)
            DrawLine(*dc, pts[i], pts[(i + 1) % pts.size()], *pen);
    }
    return TRUE;
}
