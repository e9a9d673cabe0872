/*
 * Keeps pixel sets as a canonical list of rectangles and combines them with a band sweep. The set
 * operations all go through Combine, which splits the plane at each top and bottom edge, merges
 * the spans of both operands within each band, and joins bands that turn out equal. Since a given
 * set has just one such list, comparing lists compares the sets. Code that changes the list must
 * restore this form, because the sweep depends on its order.
 */
#include "platform/gfx/Region.h"

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Rect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gyro::gfx {

namespace {

struct Span {
    LONG left;
    LONG right;
    friend bool operator==(const Span&, const Span&) = default;
};

// The spans of a canonical rectangle list that cover the band [top, bottom), a band
// between two neighbouring edges of the combination; bands are asked for from the top
// down, so the cursor only moves on.
std::vector<Span> SpansInBand(std::span<const RECT> rects, std::size_t& cursor, LONG top,
                              LONG bottom) {
    // Rectangles ending at or above top cannot matter to later bands either, so the cursor never
    // has to go back.
    while (cursor < rects.size() && rects[cursor].bottom <= top)
        ++cursor;
    std::vector<Span> spans;
    for (std::size_t k = cursor; k < rects.size() && rects[k].top <= top; ++k) {
        // Both lists' edges are band edges, so a rectangle that reaches below top also reaches
        // bottom and covers the band in full.
        if (rects[k].bottom >= bottom)
            spans.push_back(Span{rects[k].left, rects[k].right});
    }
    return spans;
}

// Sorted, disjoint spans of a and b combined, touching ones merged; one walk over both.
template <class Keep>
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Keep keep) {
    // The x edges cut the band into steps that lie wholly inside or outside each operand. For
    // [0,10) and [5,15) the edges are 0, 5, 10, 15; Xor keeps [0,5) and [10,15).
    std::vector<LONG> xs;
    for (const std::vector<Span>* spans : {&a, &b})
        for (const Span& s : *spans)
            xs.insert(xs.end(), {s.left, s.right});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Span> out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // Spans that end at or before this step are finished; the indexes move only forward, since
        // both lists are sorted.
        while (ia < a.size() && a[ia].right <= xs[i])
            ++ia;
        while (ib < b.size() && b[ib].right <= xs[i])
            ++ib;
        bool inA = ia < a.size() && a[ia].left <= xs[i];
        bool inB = ib < b.size() && b[ib].left <= xs[i];
        if (!keep(inA, inB))
            continue;
        // Adjoining kept steps grow one span, so Or of the spans above gives [0,15), not three
        // pieces.
        if (!out.empty() && out.back().right == xs[i])
            out.back().right = xs[i + 1];
        else
            out.push_back(Span{xs[i], xs[i + 1]});
    }
    return out;
}

// Every top and bottom of both rectangle lists, sorted, each once.
std::vector<LONG> BandEdges(std::span<const RECT> a, std::span<const RECT> b) {
    std::vector<LONG> ys;
    for (std::span<const RECT> rects : {a, b}) {
        for (const RECT& rc : rects)
            ys.insert(ys.end(), {rc.top, rc.bottom});
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
}

} // namespace

Region::Region(const RECT& rc) {
    SetRect(rc);
}

INT Region::Kind() const {
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Bounds() const {
    if (m_rects.empty())
        return RECT{};
    // Starting from a real rectangle rather than zeros keeps the origin out of the bounds.
    RECT b = m_rects.front();
    for (const RECT& rc : m_rects) {
        b.left = std::min(b.left, rc.left);
        b.top = std::min(b.top, rc.top);
        b.right = std::max(b.right, rc.right);
        b.bottom = std::max(b.bottom, rc.bottom);
    }
    return b;
}

bool Region::Contains(POINT pt) const {
    for (const RECT& rc : m_rects) {
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
            return true;
    }
    return false;
}

bool Region::Intersects(const RECT& r) const {
    for (const RECT& rc : m_rects) {
        // Overlap needs positive width and height, so shared edges do not count and an empty r
        // gives false.
        if (std::max(r.left, rc.left) < std::min(r.right, rc.right) &&
            std::max(r.top, rc.top) < std::min(r.bottom, rc.bottom))
            return true;
    }
    return false;
}

void Region::SetRect(const RECT& rc) {
    m_rects.clear();
    // Empty rectangles are never stored; IsEmpty and Kind rely on that.
    if (!IsRectEmpty(&rc))
        m_rects.push_back(rc);
}

void Region::Offset(INT dx, INT dy) {
    bool bCut = false;
    auto shift = [&bCut](LONG value, INT by) {
        // Added in 64 bits, since the 32-bit sum could overflow before it is clamped.
        std::int64_t moved = std::int64_t{value} + by;
        LONG kept = static_cast<LONG>(std::clamp<std::int64_t>(
            moved, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
        bCut = bCut || kept != moved;
        return kept;
    };
    for (RECT& rc : m_rects)
        rc = RECT{shift(rc.left, dx), shift(rc.top, dy), shift(rc.right, dx), shift(rc.bottom, dy)};
    // An equal shift of every edge keeps order and bands intact, so the list is still canonical.
    if (!bCut)
        return;
    // Cut rectangles may have become empty or may share a band now.
    Region rebuilt;
    // A rectangle at 2147483640..2147483645 moved right by 10 collapses to zero width; Unite drops
    // it, and puts the others back in bands.
    for (const RECT& rc : m_rects)
        rebuilt.Unite(rc);
    *this = std::move(rebuilt);
}

// Combine builds a separate region before the assignment, so other may be this region itself, here
// and in the three operations below.
void Region::Intersect(const Region& other) {
    *this = Combine(*this, other, Op::And);
}

void Region::Unite(const Region& other) {
    *this = Combine(*this, other, Op::Or);
}

void Region::Subtract(const Region& other) {
    *this = Combine(*this, other, Op::Diff);
}

void Region::Xor(const Region& other) {
    *this = Combine(*this, other, Op::Xor);
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
    auto keep = [op](bool inA, bool inB) {
        switch (op) {
        case Op::And:
            return inA && inB;
        case Op::Or:
            return inA || inB;
        case Op::Diff:
            return inA && !inB;
        case Op::Xor:
            return inA != inB;
        }
        return false;
    };
    // Neither operand changes its coverage between two neighbouring edges, so one set of spans
    // describes each band.
    std::vector<LONG> ys = BandEdges(a.m_rects, b.m_rects);
    Region out;
    std::vector<Span> previous;
    // previousStart is the index in out of the last band's first rectangle; the cursors live
    // across the loop so that each list is walked once.
    std::size_t previousStart = 0, cursorA = 0, cursorB = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG top = ys[i];
        LONG bottom = ys[i + 1];
        std::vector<Span> spans = CombineSpans(SpansInBand(a.m_rects, cursorA, top, bottom),
                                               SpansInBand(b.m_rects, cursorB, top, bottom), keep);
        // After an empty band previousStart equals the list size, so nothing touches and a gap is
        // never bridged.
        bool touches =
            previousStart < out.m_rects.size() && out.m_rects[previousStart].bottom == top;
        // Uniting (0,0,10,5) with (0,5,10,10) gives two bands with the same span; the first is
        // stretched to bottom 10 and one rectangle remains.
        if (!spans.empty() && touches && spans == previous) {
            for (std::size_t k = previousStart; k < out.m_rects.size(); ++k)
                out.m_rects[k].bottom = bottom;
            continue;
        }
        previousStart = out.m_rects.size();
        for (const Span& s : spans)
            out.m_rects.push_back(RECT{s.left, top, s.right, bottom});
        previous = std::move(spans);
    }
    return out;
}

} // namespace gyro::gfx
