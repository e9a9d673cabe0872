// Rectangle fills, frames, bevels, the focus rectangle and single pixels.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"

using namespace gyro::gfx;

namespace {

RECT Normalized(RECT rc) {
    if (rc.right < rc.left)
        std::swap(rc.left, rc.right);
    if (rc.bottom < rc.top)
        std::swap(rc.top, rc.bottom);
    return rc;
}

bool FillWithBrush(DeviceContext& dc, const RECT& rc, const Brush* brush) {
    bool failed = false;
    std::optional<std::uint32_t> value = BrushValue(dc, brush, &failed);
    if (value)
        FillDevice(dc, dc.ToDevice(rc), *value);
    return !failed;
}

bool FillWithColor(DeviceContext& dc, const RECT& rc, COLORREF cr) {
    std::optional<std::uint32_t> value = DeviceColor(dc, cr);
    if (value)
        FillDevice(dc, dc.ToDevice(rc), *value);
    return value.has_value();
}

// The four one-pixel sides of a rectangle: top, left, right, bottom.
void FrameSides(const RECT& rc, RECT sides[4]) {
    sides[0] = RECT{rc.left, rc.top, rc.right, rc.top + 1};
    sides[1] = RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1};
    sides[2] = RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1};
    sides[3] = RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom};
}

} // namespace

INT FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = GetDc(hdc);
    Brush* brush = Get<Brush>(hbr);
    if (!dc || !lprc || !brush)
        return FALSE;
    return FillWithBrush(*dc, *lprc, brush) ? TRUE : FALSE;
}

INT FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = GetDc(hdc);
    Brush* brush = Get<Brush>(hbr);
    if (!dc || !lprc || !brush)
        return FALSE;
    if (lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return TRUE;
    RECT sides[4];
    FrameSides(*lprc, sides);
    for (const RECT& side : sides) {
        if (!FillWithBrush(*dc, side, brush))
            return FALSE;
    }
    return TRUE;
}

BOOL FillSolidRect(HDC hdc, const RECT* lprc, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprc)
        return FALSE;
    return FillWithColor(*dc, *lprc, color) ? TRUE : FALSE;
}

BOOL Draw3dRect(HDC hdc, const RECT* lprc, COLORREF crTopLeft, COLORREF crBottomRight) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprc || !dc->Resolve(crTopLeft) || !dc->Resolve(crBottomRight))
        return FALSE;
    const RECT& r = *lprc;
    FillWithColor(*dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, crTopLeft);
    FillWithColor(*dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, crTopLeft);
    FillWithColor(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, crBottomRight);
    FillWithColor(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, crBottomRight);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* lprc) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprc)
        return FALSE;
    const RECT& r = *lprc;
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    RECT sides[4];
    FrameSides(r, sides);
    // A one-pixel-wide or -high rectangle has coinciding sides; each pixel flips once.
    bool distinct[4] = {true, true, r.right - r.left > 1, r.bottom - r.top > 1};
    for (INT i = 0; i < 4; ++i) {
        if (!distinct[i])
            continue;
        for (INT y = sides[i].top; y < sides[i].bottom; ++y) {
            for (INT x = sides[i].left; x < sides[i].right; ++x) {
                if (((x - r.left) + (y - r.top)) % 2 == 0)
                    InvertDevice(*dc, dc->ToDevice(RECT{x, y, x + 1, y + 1}));
            }
        }
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, INT left, INT top, INT right, INT bottom) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    RECT rc = Normalized(RECT{left, top, right, bottom});
    bool failed = false;
    std::optional<std::uint32_t> pen = PenValue(*dc, &failed);
    if (failed)
        return FALSE;
    RECT interior = pen ? RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}
                        : RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
    if (!FillWithBrush(*dc, interior, dc->State().brush.get()))
        return FALSE;
    if (pen && rc.right > rc.left && rc.bottom > rc.top) {
        RECT sides[4];
        FrameSides(rc, sides);
        for (const RECT& side : sides)
            FillDevice(*dc, dc->ToDevice(side), *pen);
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, INT x, INT y) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT pt{x + dc->Origin().x, y + dc->Origin().y};
    if (!dc->Clip().Contains(pt))
        return CLR_INVALID;
    PixelTarget target = dc->Target();
    return ToColorRef(PixelOf(target, ReadValue(target, pt.x, pt.y)));
}

COLORREF SetPixel(HDC hdc, INT x, INT y, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    std::optional<std::uint32_t> value = DeviceColor(*dc, color);
    POINT pt{x + dc->Origin().x, y + dc->Origin().y};
    if (!value || !dc->Clip().Contains(pt))
        return CLR_INVALID;
    PixelTarget target = dc->Target();
    WriteValue(target, pt.x, pt.y, *value);
    return ToColorRef(PixelOf(target, *value));
}
