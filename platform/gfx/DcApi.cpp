// Creating device contexts, selecting objects into them, and their colours and modes.
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Gdi.h"

#include <utility>

using namespace gyro::gfx;

namespace {

// A bitmap may be selected into one DC at a time. Its m_uSelectedInto holds that DC's handle
// value, or 0 when free; selecting it again into the same DC is allowed. The caller must have
// checked that h is a bitmap, as the pointer is used at once.
HGDIOBJ SelectBitmap(DeviceContext& dc, HDC hdc, HGDIOBJ h) {
    auto bitmap = GetShared<Bitmap>(h);
    if (!dc.IsMemory() || (bitmap->m_uSelectedInto && bitmap->m_uSelectedInto != hdc.value))
        return nullptr;
    DcState& state = dc.State();
    HBITMAP previous = state.hBitmap;
    std::shared_ptr<Bitmap> old = std::move(state.bitmap);
    state.hBitmap = HBITMAP(h);
    state.bitmap = std::move(bitmap);
    // Stock bitmaps are never marked, so several DCs can hold one at the same time.
    if (!state.bitmap->IsStock())
        state.bitmap->m_uSelectedInto = hdc.value;
    // Frees the old bitmap for other DCs, unless it was just selected again or the DC still
    // references it. This has to follow the assignment above, since it compares with the new
    // selection.
    if (old && old != state.bitmap && !dc.References(old.get()))
        old->m_uSelectedInto = 0;
    dc.ClipChanged();
    return previous;
}

// Changes the handle and the object together, so they never disagree. The shared pointer keeps the
// object alive while it is selected. The kind of h must be checked before the call.
template <class H, class T> HGDIOBJ Swap(H& hSlot, std::shared_ptr<T>& slot, HGDIOBJ h) {
    HGDIOBJ previous = hSlot;
    slot = GetShared<T>(h);
    hSlot = H(h);
    return previous;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    // A null hdc is accepted but an invalid one is not. The new DC takes no settings from it.
    if (hdc && !GetDc(hdc))
        return nullptr;
    return AddObject<HDC>(std::make_shared<DeviceContext>());
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    // Comes before the removal because bitmaps record this handle as their holder; one left marked
    // would be refused by SelectBitmap in any other DC.
    dc->ReleaseBitmaps(hdc.value);
    return ObjectTable::Instance().Remove(hdc.value) ? TRUE : FALSE;
}

INT SaveDC(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, INT nSavedDC) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !dc->Restore(nSavedDC))
        return FALSE;
    // The restored state may bring back another bitmap, so it is marked as held by this DC, just
    // as SelectBitmap does.
    if (dc->State().bitmap && !dc->State().bitmap->IsStock())
        dc->State().bitmap->m_uSelectedInto = hdc.value;
    return TRUE;
}

INT GetDeviceCaps(HDC hdc, INT index) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return 0;
    // The answers describe what the DC draws on now: with a monochrome bitmap selected, the size
    // is the bitmap's, with 1 bit per pixel and 2 colours.
    PixelTarget target = dc->Target();
    switch (index) {
    case HORZRES:
        return target.iWidth;
    case VERTRES:
        return target.iHeight;
    case BITSPIXEL:
        return target.bMono ? 1 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return target.bMono ? 2 : -1;
    case RASTERCAPS:
        return RC_BITBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// The object's kind, not the handle's type, picks the slot to replace. Kinds without a slot here
// return null and change nothing; palettes go through SelectPalette and clip regions through
// SelectClipRgn.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = GetDc(hdc);
    GdiObject* object = ObjectTable::Instance().Find(h.value);
    if (!dc || !object)
        return nullptr;
    DcState& state = dc->State();
    switch (object->Kind()) {
    case ObjectKind::Bitmap:
        return SelectBitmap(*dc, hdc, h);
    case ObjectKind::Pen:
        return Swap(state.hPen, state.pen, h);
    case ObjectKind::Brush:
        return Swap(state.hBrush, state.brush, h);
    case ObjectKind::Font:
        return Swap(state.hFont, state.font, h);
    default:
        return nullptr;
    }
}

HBITMAP SelectObject(HDC hdc, HBITMAP h) {
    // Checks the kind before selecting. Without this, a pen's handle passed as HBITMAP would
    // replace the pen and return the old pen as a bitmap.
    return Get<Bitmap>(h) ? HBITMAP(SelectObject(hdc, HGDIOBJ(h))) : nullptr;
}

HPEN SelectObject(HDC hdc, HPEN h) {
    return Get<Pen>(h) ? HPEN(SelectObject(hdc, HGDIOBJ(h))) : nullptr;
}

HBRUSH SelectObject(HDC hdc, HBRUSH h) {
    return Get<Brush>(h) ? HBRUSH(SelectObject(hdc, HGDIOBJ(h))) : nullptr;
}

HFONT SelectObject(HDC hdc, HFONT h) {
    return Get<Font>(h) ? HFONT(SelectObject(hdc, HGDIOBJ(h))) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT uType) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return nullptr;
    const DcState& state = dc->State();
    switch (uType) {
    case OBJ_BITMAP:
        return state.hBitmap;
    case OBJ_PEN:
        return state.hPen;
    case OBJ_BRUSH:
        return state.hBrush;
    case OBJ_FONT:
        return state.hFont;
    case OBJ_PAL:
        return state.hPalette;
    default:
        return nullptr;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
    DeviceContext* dc = GetDc(hdc);
    auto palette = GetShared<Palette>(hPal);
    // Both handles are checked before anything changes, so a failed call leaves the old palette in
    // place.
    if (!dc || !palette)
        return nullptr;
    DcState& state = dc->State();
    HPALETTE previous = state.hPalette;
    state.hPalette = hPal;
    state.palette = std::move(palette);
    state.bPaletteBackground = bForceBkgd != FALSE;
    return previous;
}

UINT RealizePalette(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !dc->State().palette)
        return GDI_ERROR;
    const Palette& palette = *dc->State().palette;
    // Nothing is mapped here; the result is just a count. The gallery's ramp gives 16, a stock
    // palette 0.
    return palette.IsStock() ? 0 : static_cast<UINT>(palette.m_entries.size());
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    // Null covers both a bad DC and a colour that does not resolve, so either one ends as
    // CLR_INVALID.
    std::optional<Pixel> px = dc ? dc->Resolve(color) : std::nullopt;
    return px ? ToColorRef(*px) : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !dc->Resolve(color))
        return CLR_INVALID;
    // The colour is checked above but stored as given, not as the resolved pixel. A palette index
    // therefore follows the palette selected at drawing time, when callers such as BitBlt resolve
    // it.
    return std::exchange(dc->State().crBk, color);
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    return dc ? dc->State().crBk : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !dc->Resolve(color))
        return CLR_INVALID;
    return std::exchange(dc->State().crText, color);
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    return dc ? dc->State().crText : CLR_INVALID;
}

INT SetBkMode(HDC hdc, INT mode) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    // Returns the previous mode, which callers such as DrawLabel pass back later. Both valid modes
    // are non-zero, so 0 can only mean failure.
    return std::exchange(dc->State().iBkMode, mode);
}

INT GetBkMode(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    return dc ? dc->State().iBkMode : 0;
}

INT SetPolyFillMode(HDC hdc, INT mode) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(dc->State().iPolyFillMode, mode);
}

INT GetPolyFillMode(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    return dc ? dc->State().iPolyFillMode : 0;
}

BOOL MoveToEx(HDC hdc, INT x, INT y, POINT* lppt) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    // The position is kept in the caller's logical coordinates, with no origin added.
    POINT previous = std::exchange(dc->State().ptPosition, POINT{x, y});
    if (lppt)
        *lppt = previous;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->State().ptPosition;
    return TRUE;
}

namespace gyro::gfx {

// The surface is handed over as a plain pointer, so it has to stay alive until the DC is released.
HDC CreateSurfaceDC(Surface* pSurface, POINT ptOrigin, const Region& clip) {
    if (!pSurface)
        return nullptr;
    return AddObject<HDC>(std::make_shared<DeviceContext>(pSurface, ptOrigin, clip));
}

HDC CreateSurfaceDC(Surface* pSurface, POINT ptOrigin, const RECT& rcClip) {
    return CreateSurfaceDC(pSurface, ptOrigin, Region(rcClip));
}

BOOL ReleaseSurfaceDC(HDC hdc) {
    return DeleteDC(hdc);
}

Surface* GetDCSurface(HDC hdc) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return nullptr;
    // A memory DC has no surface of its own and answers with that of its selected bitmap, or null
    // without one. Selecting another bitmap changes the answer, so callers should not keep the
    // pointer across SelectObject.
    if (!dc->IsMemory())
        return dc->WindowSurface();
    return dc->State().bitmap ? dc->State().bitmap->ColorSurface() : nullptr;
}

} // namespace gyro::gfx
