// A region: a set of pixels stored as non-overlapping rectangles in bands of equal
// top and bottom, sorted by y then x, neighbouring bands with equal spans merged.
// The value type behind HRGN, also used directly by the window system for update
// regions and clipping.
#pragma once

#include "platform/com/Types.h"

#include <span>
#include <vector>

namespace gyro::gfx {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rc);

    bool IsEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    INT Kind() const;
    RECT Bounds() const;
    std::span<const RECT> Rects() const { return m_rects; }

    bool Contains(POINT pt) const;
    bool Intersects(const RECT& rc) const;

    void SetRect(const RECT& rc);
    void SetEmpty() { m_rects.clear(); }
    // Moves every rectangle; what would leave the 32-bit range stops at its end.
    void Offset(INT dx, INT dy);

    void Intersect(const Region& other);
    void Unite(const Region& other);
    void Subtract(const Region& other);
    void Xor(const Region& other);
    void Intersect(const RECT& rc) { Intersect(Region(rc)); }
    void Unite(const RECT& rc) { Unite(Region(rc)); }
    void Subtract(const RECT& rc) { Subtract(Region(rc)); }
    void Xor(const RECT& rc) { Xor(Region(rc)); }

    friend bool operator==(const Region&, const Region&) = default;

private:
    enum class Op { And, Or, Diff, Xor };
    static Region Combine(const Region& a, const Region& b, Op op);

    std::vector<RECT> m_rects;
};

} // namespace gyro::gfx
