// One-pixel lines and polygons.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"

#include <algorithm>
#include <vector>

using namespace gyro::gfx;

namespace {

// From a up to, not including, b (device coordinates).
void DrawLine(DeviceContext& dc, POINT a, POINT b, std::uint32_t value) {
    if (a.y == b.y || a.x == b.x) {
        RECT rc =
            a.y == b.y
                ? (a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1})
                : (a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1});
        FillDevice(dc, rc, value);
        return;
    }
    // Steps along the major axis, rounding the minor one to the nearest pixel; only the
    // steps that land inside the clip bounds are walked, however long the line.
    std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    std::int64_t dMinor = xMajor ? dy : dx;
    std::int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    INT step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    RECT clip = dc.Clip().Bounds();
    std::int64_t lo = xMajor ? clip.left : clip.top, hi = xMajor ? clip.right : clip.bottom;
    std::int64_t first = step > 0 ? lo - major0 : major0 - hi + 1;
    std::int64_t last = step > 0 ? hi - major0 : major0 - lo + 1;
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i < std::min(last, n); ++i) {
        std::int64_t major = major0 + step * i;
        std::int64_t num = 2 * i * dMinor + n;
        std::int64_t minor = minor0 + (num >= 0 ? num / (2 * n) : -((-num + 2 * n - 1) / (2 * n)));
        if (xMajor)
            PlotDevice(dc, static_cast<INT>(major), static_cast<INT>(minor), value);
        else
            PlotDevice(dc, static_cast<INT>(minor), static_cast<INT>(major), value);
    }
}

struct Crossing {
    std::int64_t x; // first pixel at or right of the edge
    INT winding;
};

std::int64_t CeilDiv(std::int64_t num, std::int64_t den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

std::vector<Crossing> Crossings(const std::vector<POINT>& pts, INT y) {
    std::vector<Crossing> out;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        POINT a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
            continue;
        std::int64_t den = std::int64_t{b.y} - a.y;
        std::int64_t num = std::int64_t{a.x} * den + (std::int64_t{y} - a.y) * (b.x - a.x);
        out.push_back(Crossing{CeilDiv(num, den), b.y > a.y ? 1 : -1});
    }
    std::sort(out.begin(), out.end(),
              [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    return out;
}

void FillSpan(DeviceContext& dc, std::int64_t x0, std::int64_t x1, INT y, std::uint32_t value) {
    constexpr std::int64_t lo = -0x7FFFFFFF, hi = 0x7FFFFFFF;
    if (x0 < x1)
        FillDevice(dc,
                   RECT{static_cast<LONG>(std::clamp(x0, lo, hi)), y,
                        static_cast<LONG>(std::clamp(x1, lo, hi)), y + 1},
                   value);
}

void FillPolygon(DeviceContext& dc, const std::vector<POINT>& pts, bool bWinding,
                 std::uint32_t value) {
    auto [lo, hi] =
        std::minmax_element(pts.begin(), pts.end(), [](POINT l, POINT r) { return l.y < r.y; });
    RECT clip = dc.Clip().Bounds();
    for (INT y = std::max(lo->y, clip.top); y < std::min(hi->y, clip.bottom); ++y) {
        std::vector<Crossing> xs = Crossings(pts, y);
        INT winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].winding;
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
    POINT from = dc->State().ptPosition;
    dc->State().ptPosition = POINT{x, y};
    POINT o = dc->Origin();
    if (pen)
        DrawLine(*dc, POINT{from.x + o.x, from.y + o.y}, POINT{x + o.x, y + o.y}, *pen);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, INT cpt) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !apt || cpt < 2)
        return FALSE;
    bool penFailed = false, brushFailed = false;
    std::optional<std::uint32_t> pen = PenValue(*dc, &penFailed);
    std::optional<std::uint32_t> brush = BrushValue(*dc, dc->State().brush.get(), &brushFailed);
    if (penFailed || brushFailed)
        return FALSE;
    POINT o = dc->Origin();
    std::vector<POINT> pts(apt, apt + cpt);
    for (POINT& p : pts)
        p = POINT{p.x + o.x, p.y + o.y};
    if (brush && cpt >= 3)
        FillPolygon(*dc, pts, dc->State().iPolyFillMode == WINDING, *brush);
    if (pen) {
        for (std::size_t i = 0; i < pts.size(); ++i)
            DrawLine(*dc, pts[i], pts[(i + 1) % pts.size()], *pen);
    }
    return TRUE;
}
