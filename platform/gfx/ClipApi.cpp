// Region objects and the clip of device contexts.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"

using namespace gyro::gfx;

namespace {

// The pointer leads into the region object itself, so edits through it change what the handle
// stands for. Null means the handle is no region.
Region* RegionOf(HRGN hrgn) {
    RegionObject* object = Get<RegionObject>(hrgn);
    return object ? &object->m_region : nullptr;
}

// Accepts corners in either order: (10, 20, 0, 5) becomes (0, 5, 10, 20).
RECT Ordered(INT left, INT top, INT right, INT bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// The program's clip, starting from everything (whatever bitmap is selected later).
Region& ProgramClip(DeviceContext& dc) {
    constexpr LONG kFar = 1 << 30;
    DcState& state = dc.State();
    if (!state.clip)
        state.clip = Region(RECT{-kFar, -kFar, kFar, kFar});
    // This reports the change before the caller has made it, so the caller must edit the returned
    // region before asking for dc.Clip().
    dc.ClipChanged();
    return *state.clip;
}

RECT ToLogical(const DeviceContext& dc, RECT rc) {
    // Undoes the shift to device coordinates: with the origin at (100, 50), the device point (110,
    // 60) becomes (10, 10).
    POINT o = dc.Origin();
    return RECT{rc.left - o.x, rc.top - o.y, rc.right - o.x, rc.bottom - o.y};
}

} // namespace

HRGN CreateRectRgn(INT x1, INT y1, INT x2, INT y2) {
    return AddObject<HRGN>(std::make_shared<RegionObject>(Region(Ordered(x1, y1, x2, y2))));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
    return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom)
                  : nullptr;
}

INT CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, INT iMode) {
    Region* dst = RegionOf(hrgnDst);
    Region* a = RegionOf(hrgnSrc1);
    // RGN_COPY ignores the second source, which may then be null; b stands in as a to pass the
    // check below.
    Region* b = iMode == RGN_COPY ? a : RegionOf(hrgnSrc2);
    if (!dst || !a || !b)
        return ERROR;
    // Works on a copy, because the destination may also be one of the sources, and an unknown mode
    // must leave it unchanged.
    Region result = *a;
    switch (iMode) {
    case RGN_AND:
        result.Intersect(*b);
        break;
    case RGN_OR:
        result.Unite(*b);
        break;
    case RGN_XOR:
        result.Xor(*b);
        break;
    case RGN_DIFF:
        result.Subtract(*b);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    *dst = std::move(result);
    return dst->Kind();
}

BOOL SetRectRgn(HRGN hrgn, INT left, INT top, INT right, INT bottom) {
    Region* region = RegionOf(hrgn);
    if (!region)
        return FALSE;
    region->SetRect(Ordered(left, top, right, bottom));
    return TRUE;
}

INT OffsetRgn(HRGN hrgn, INT x, INT y) {
    Region* region = RegionOf(hrgn);
    if (!region)
        return ERROR;
    region->Offset(x, y);
    return region->Kind();
}

INT GetRgnBox(HRGN hrgn, RECT* lprc) {
    Region* region = RegionOf(hrgn);
    if (!region || !lprc)
        return ERROR;
    *lprc = region->Bounds();
    return region->Kind();
}

BOOL PtInRegion(HRGN hrgn, INT x, INT y) {
    Region* region = RegionOf(hrgn);
    return region && region->Contains(POINT{x, y});
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
    Region* region = RegionOf(hrgn);
    return region && lprect &&
           region->Intersects(Ordered(lprect->left, lprect->top, lprect->right, lprect->bottom));
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
    Region* a = RegionOf(hrgn1);
    Region* b = RegionOf(hrgn2);
    // Compares the areas, not the handles. An invalid handle gives FALSE, even against itself.
    return a && b && *a == *b;
}

INT GetClipBox(HDC hdc, RECT* lprect) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprect)
        return ERROR;
    // An empty clip is reported as all zeros. Shifting empty bounds of zero by an origin of (100,
    // 50) would give (-100, -50, -100, -50) instead.
    const Region& clip = dc->Clip();
    *lprect = clip.IsEmpty() ? RECT{} : ToLogical(*dc, clip.Bounds());
    return clip.Kind();
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprect)
        return FALSE;
    RECT rc = Ordered(lprect->left, lprect->top, lprect->right, lprect->bottom);
    return dc->Clip().Intersects(dc->ToDevice(rc));
}

BOOL PtVisible(HDC hdc, INT x, INT y) {
    DeviceContext* dc = GetDc(hdc);
    return dc && dc->Clip().Contains(dc->ToDevice(x, y));
}

INT IntersectClipRect(HDC hdc, INT left, INT top, INT right, INT bottom) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    // Intersects with the clip already set, so repeated calls can only narrow it. The corners are
    // in logical coordinates and are ordered before the shift.
    ProgramClip(*dc).Intersect(dc->ToDevice(Ordered(left, top, right, bottom)));
    return dc->Clip().Kind();
}

INT ExcludeClipRect(HDC hdc, INT left, INT top, INT right, INT bottom) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    // With no clip set yet, this cuts a hole in the far-reaching rectangle from ProgramClip, so
    // drawing outside the hole goes on as before.
    ProgramClip(*dc).Subtract(dc->ToDevice(Ordered(left, top, right, bottom)));
    return dc->Clip().Kind();
}

INT SelectClipRgn(HDC hdc, HRGN hrgn) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    // A null handle removes the program's clip altogether, which is not the same as selecting an
    // empty region: that would let nothing through.
    if (!hrgn) {
        dc->State().clip.reset();
    } else {
        // A handle that is no region returns here with the old clip still in force.
        Region* region = RegionOf(hrgn);
        if (!region)
            return ERROR;
        // The DC gets its own shifted copy, so the caller may change or delete the region
        // afterwards. With the origin at (100, 50), a region (0, 0, 10, 10) clips to (100, 50,
        // 110, 60).
        Region device = *region;
        device.Offset(dc->Origin().x, dc->Origin().y);
        dc->State().clip = std::move(device);
    }
    dc->ClipChanged();
    return dc->Clip().Kind();
}

namespace gyro::gfx {

HRGN CreateRegionObject(const Region& region) {
    return AddObject<HRGN>(std::make_shared<RegionObject>(region));
}

// Gives read access without a copy; later calls such as SetRectRgn or OffsetRgn on the handle show
// through the pointer.
const Region* GetRegionData(HRGN hrgn) {
    return RegionOf(hrgn);
}

} // namespace gyro::gfx
