// Rectangle fills, frames, bevels, the focus rectangle and single pixels.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Paint.h"

using namespace gyro::gfx;

namespace {

// Lets Rectangle() accept its corners in either order: left 10, right 4 becomes left 4, right 10.
RECT Normalized(RECT rc) {
    if (rc.right < rc.left)
        std::swap(rc.left, rc.right);
    if (rc.bottom < rc.top)
        std::swap(rc.top, rc.bottom);
    return rc;
}

// The helpers below take device rectangles, which ToDevice keeps far from overflow.
bool FillWithBrush(DeviceContext& dc, const RECT& rcDevice, const Brush* brush) {
    bool failed = false;
    std::optional<std::uint32_t> value = BrushValue(dc, brush, &failed);
    // A brush can give no value without having failed; nothing is drawn then and the call still
    // succeeds.
    if (value)
        FillDevice(dc, rcDevice, *value);
    return !failed;
}

// The four one-pixel sides of a rectangle: top, left, right, bottom.
void FrameSides(const RECT& rc, RECT sides[4]) {
    // The left and right sides leave the corners to the top and bottom rows. For {0, 0, 4, 3} the
    // top is row 0, the sides cover row 1 only, and the bottom is row 2.
    sides[0] = RECT{rc.left, rc.top, rc.right, rc.top + 1};
    sides[1] = RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1};
    sides[2] = RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1};
    sides[3] = RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom};
}

void FrameDevice(DeviceContext& dc, const RECT& rcDevice, std::uint32_t value) {
    RECT sides[4];
    FrameSides(rcDevice, sides);
    for (const RECT& side : sides)
        FillDevice(dc, side, value);
}

// Inverts the pixels of one side of a focus rectangle whose top-left device pixel is
// (left, top), every other one counted from there; only the part inside the clip is
// walked, however long the side.
void InvertDots(DeviceContext& dc, std::int64_t left, std::int64_t top, std::int64_t x0,
                std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    RECT bounds = dc.Clip().Bounds();
    for (std::int64_t y = std::max<std::int64_t>(y0, bounds.top);
         y < std::min<std::int64_t>(y1, bounds.bottom); ++y) {
        for (std::int64_t x = std::max<std::int64_t>(x0, bounds.left);
             x < std::min<std::int64_t>(x1, bounds.right); ++x) {
            // Parity is counted from the rectangle's corner, not from the clipped start, so the
            // four sides form one pattern and a second call under another clip still hits the same
            // pixels. With the corner at (10, 20), pixels (10, 20) and (12, 20) flip and (11, 20)
            // does not.
            if (((x - left) + (y - top)) % 2 == 0)
                InvertDevice(dc, RECT{static_cast<LONG>(x), static_cast<LONG>(y),
                                      static_cast<LONG>(x + 1), static_cast<LONG>(y + 1)});
        }
    }
}

} // namespace

INT FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = GetDc(hdc);
    Brush* brush = Get<Brush>(hbr);
    if (!dc || !lprc || !brush)
        return FALSE;
    return FillWithBrush(*dc, dc->ToDevice(*lprc), brush) ? TRUE : FALSE;
}

INT FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = GetDc(hdc);
    Brush* brush = Get<Brush>(hbr);
    if (!dc || !lprc || !brush)
        return FALSE;
    // An empty or inverted rectangle succeeds before the brush is resolved, so even a brush that
    // would fail gives TRUE here.
    if (lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return TRUE;
    bool failed = false;
    std::optional<std::uint32_t> value = BrushValue(*dc, brush, &failed);
    if (value)
        FrameDevice(*dc, dc->ToDevice(*lprc), *value);
    return failed ? FALSE : TRUE;
}

BOOL FillSolidRect(HDC hdc, const RECT* lprc, COLORREF color) {
    DeviceContext* dc = GetDc(hdc);
    // The value stays empty for a null device context, so the single test below covers both cases.
    std::optional<std::uint32_t> value = dc ? DeviceColor(*dc, color) : std::nullopt;
    if (!value || !lprc)
        return FALSE;
    FillDevice(*dc, dc->ToDevice(*lprc), *value);
    return TRUE;
}

BOOL Draw3dRect(HDC hdc, const RECT* lprc, COLORREF crTopLeft, COLORREF crBottomRight) {
    DeviceContext* dc = GetDc(hdc);
    std::optional<std::uint32_t> topLeft = dc ? DeviceColor(*dc, crTopLeft) : std::nullopt;
    std::optional<std::uint32_t> bottomRight = dc ? DeviceColor(*dc, crBottomRight) : std::nullopt;
    if (!lprc || !topLeft || !bottomRight)
        return FALSE;
    RECT r = dc->ToDevice(*lprc);
    // For {0, 0, 4, 3} crTopLeft gets columns 0 to 2 of row 0 and rows 0 to 1 of column 0. Column
    // 3 and row 2 go entirely to crBottomRight, which therefore owns the corners (3, 0) and (0,
    // 2).
    FillDevice(*dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, *topLeft);
    FillDevice(*dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, *topLeft);
    FillDevice(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, *bottomRight);
    FillDevice(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, *bottomRight);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* lprc) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc || !lprc)
        return FALSE;
    if (lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return TRUE;
    // The origin is added in 64 bits without the cut of ToDevice(), because a moved corner could
    // shift the dot pattern. Long sides cost nothing extra, since InvertDots() walks only the
    // clip's bounds.
    POINT o = dc->Origin();
    std::int64_t l = std::int64_t{lprc->left} + o.x, t = std::int64_t{lprc->top} + o.y;
    std::int64_t r = std::int64_t{lprc->right} + o.x, b = std::int64_t{lprc->bottom} + o.y;
    // The top row takes both upper corners and the bottom row both lower ones, so the columns run
    // from t + 1 to b - 1. Inverting a shared pixel twice would restore it and leave a gap.
    InvertDots(*dc, l, t, l, t, r, t + 1);
    InvertDots(*dc, l, t, l, t + 1, l + 1, b - 1);
    // A one-pixel-wide or -high rectangle has coinciding sides; each pixel flips once.
    if (r - l > 1)
        InvertDots(*dc, l, t, r - 1, t + 1, r, b - 1);
    if (b - t > 1)
        InvertDots(*dc, l, t, l, b - 1, r, b);
    return TRUE;
}

BOOL Rectangle(HDC hdc, INT left, INT top, INT right, INT bottom) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    RECT rc = dc->ToDevice(Normalized(RECT{left, top, right, bottom}));
    bool failed = false;
    std::optional<std::uint32_t> pen = PenValue(*dc, &failed);
    // The pen is resolved before any drawing, so a pen that fails leaves the target unchanged.
    if (failed)
        return FALSE;
    // For (0, 0, 10, 10) the interior is pixels 1 to 8 each way with a pen, whose frame covers 0
    // and 9, and pixels 0 to 8 without one.
    RECT interior = pen ? RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}
                        : RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
    if (!FillWithBrush(*dc, interior, dc->State().brush.get()))
        return FALSE;
    if (pen && rc.right > rc.left && rc.bottom > rc.top)
        FrameDevice(*dc, rc, *pen);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, INT x, INT y) {
    DeviceContext* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT pt = dc->ToDevice(x, y);
    // This test must come before the read: the clip lies within the target's bounds, so a point
    // that passes has a pixel behind it.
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
    POINT pt = dc->ToDevice(x, y);
    if (!value || !dc->Clip().Contains(pt))
        return CLR_INVALID;
    PixelTarget target = dc->Target();
    WriteValue(target, pt.x, pt.y, *value);
    // Converted back from the device value, so the result describes what was written instead of
    // echoing the argument.
    return ToColorRef(PixelOf(target, *value));
}
