// The hue-saturation field of the colour dialog: every hue from left to right and
// every saturation from the top (full) down to grey, at the middle luminosity, inside
// a sunken well, with a cross at the current point. A press or a drag (with the
// capture) moves the cross and tells the parent. The colours are drawn once into a
// bitmap of the field's size.
#include "BuiltInClasses.h"
#include "ColorSpace.h"
#include "ColorWells.h"
#include "Input.h"
#include "TrackingControl.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace gyro::win {

// Adding half the divisor before the integer division rounds to the nearest value, and dividing by
// iLength - 1 puts the last pixel at exactly iMax. With 5 pixels and iMax 240, position 1 gives
// (240 + 2) / 4 = 60 and position 4 gives 240. A length of one or less answers 0, as the division
// would fail.
INT ValueAt(INT iPos, INT iLength, INT iMax) {
    if (iLength <= 1)
        return 0;
    iPos = std::clamp(iPos, 0, iLength - 1);
    return (iPos * iMax + (iLength - 1) / 2) / (iLength - 1);
}

// The inverse of ValueAt, rounded the same way: 120 of 240 on 101 pixels lands on pixel 50. With
// fewer pixels than values several values share a pixel, so a value turned into a position and
// back may change.
INT PositionOf(INT iValue, INT iLength, INT iMax) {
    if (iLength <= 1 || iMax <= 0)
        return 0;
    iValue = std::clamp(iValue, 0, iMax);
    return (iValue * (iLength - 1) + iMax / 2) / iMax;
}

namespace {

constexpr INT kCrossArm = 5; // from the gap to the end of each arm of the cross
constexpr INT kCrossGap = 2;

class HueSatField : public TrackingControl {
public:
    HueSatField(HWND hWnd, const CREATESTRUCTA&) : TrackingControl(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnNcDestroy() override { FreeBitmap(); }
    void Track(POINT pt, bool bAlways) override;

private:
    RECT Inside() const;
    void DrawColors(HDC hdc, const RECT& rc);
    void FreeBitmap();

    // Kept within 0 .. kHueSteps - 1, and m_iSat within 0 .. kHslMax; the cross starts in the top
    // left corner.
    INT m_iHue = 0;
    INT m_iSat = kHslMax;
    HBITMAP m_hbmColors = HBITMAP();
    // The size m_hbmColors was drawn for; another size makes DrawColors build it again.
    SIZE m_sizeColors{};
};

std::optional<LRESULT> HueSatField::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
    case CFM_SETHUESAT:
        // A WORD can exceed the scale, so both halves are clamped. No notification follows, so a
        // parent that sets the point doesn't hear its own change back.
        m_iHue = std::clamp<INT>(LOWORD(wParam), 0, kHueSteps - 1);
        m_iSat = std::clamp<INT>(HIWORD(wParam), 0, kHslMax);
        Invalidate();
        return TRUE;
    case CFM_GETHUESAT:
        return MAKELRESULT(m_iHue, m_iSat);
    default:
        return std::nullopt;
    }
}

// Track measures against this rectangle, OnPaint against the one DrawEdgeLook returns; they have
// to agree for the cross to land under the pointer.
RECT HueSatField::Inside() const {
    RECT rc = ClientRect();
    INT w = gfx::EdgeWidth(gfx::Edge::Well);
    InflateRect(&rc, -w, -w);
    return rc;
}

void HueSatField::FreeBitmap() {
    if (m_hbmColors)
        DeleteObject(HGDIOBJ(m_hbmColors));
    m_hbmColors = HBITMAP();
}

void HueSatField::DrawColors(HDC hdc, const RECT& rc) {
    SIZE size{rc.right - rc.left, rc.bottom - rc.top};
    if (size.cx <= 0 || size.cy <= 0)
        return;
    HDC hdcMem = CreateCompatibleDC(hdc);
    // The colours don't depend on the current point, so only a new size needs the slow loop: 200
    // by 200 pixels take 40000 conversions.
    if (!m_hbmColors || size.cx != m_sizeColors.cx || size.cy != m_sizeColors.cy) {
        FreeBitmap();
        m_hbmColors = CreateCompatibleBitmap(hdc, size.cx, size.cy);
        m_sizeColors = size;
        HGDIOBJ hOld = SelectObject(hdcMem, HGDIOBJ(m_hbmColors));
        for (INT x = 0; x < size.cx; ++x)
            for (INT y = 0; y < size.cy; ++y) {
                Hsl hsl{ValueAt(x, size.cx, kHueSteps - 1), kHslMax - ValueAt(y, size.cy, kHslMax),
                        kHslMax / 2};
                SetPixel(hdcMem, x, y, HslToRgb(hsl));
            }
        SelectObject(hdcMem, hOld);
    }
    HGDIOBJ hOld = SelectObject(hdcMem, HGDIOBJ(m_hbmColors));
    BitBlt(hdc, rc.left, rc.top, size.cx, size.cy, hdcMem, 0, 0, SRCCOPY);
    SelectObject(hdcMem, hOld);
    DeleteDC(hdcMem);
}

void HueSatField::OnPaint(HDC hdc) {
    RECT rcAll = ClientRect();
    RECT rc = gfx::DrawEdgeLook(hdc, rcAll, gfx::Edge::Well);
    DrawColors(hdc, rc);
    INT x = rc.left + PositionOf(m_iHue, rc.right - rc.left, kHueSteps - 1);
    INT y = rc.top + PositionOf(kHslMax - m_iSat, rc.bottom - rc.top, kHslMax);
    // Near a border the arms of the cross reach past the colours; the clip keeps them off the
    // well.
    IntersectClipRect(hdc, rc.left, rc.top, rc.right, rc.bottom);
    COLORREF cr = RGB(0, 0, 0);
    INT a = kCrossGap, b = kCrossGap + kCrossArm;
    // With a = 2 and b = 7 the arms cover x - 7 .. x - 3 and x + 3 .. x + 7, likewise in y, and
    // leave the colour at the point itself visible.
    for (RECT arm : {RECT{x - b, y - 1, x - a, y + 2}, RECT{x + a + 1, y - 1, x + b + 1, y + 2},
                     RECT{x - 1, y - b, x + 2, y - a}, RECT{x - 1, y + a + 1, x + 2, y + b + 1}})
        FillSolidRect(hdc, &arm, cr);
}

void HueSatField::Track(POINT pt, bool bAlways) {
    RECT rc = Inside();
    INT iHue = ValueAt(pt.x - rc.left, rc.right - rc.left, kHueSteps - 1);
    INT iSat = kHslMax - ValueAt(pt.y - rc.top, rc.bottom - rc.top, kHslMax);
    if (!bAlways && iHue == m_iHue && iSat == m_iSat)
        return;
    // Stored before the notification, so a handler that sends CFM_GETHUESAT reads the new point.
    m_iHue = iHue;
    m_iSat = iSat;
    Invalidate();
    Notify(CWN_CHANGE);
}

} // namespace

WNDCLASSA HueSatFieldWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<HueSatField>;
    wc.lpszClassName = WC_HUESATFIELD;
    return wc;
}

} // namespace gyro::win
