// The luminosity bar of the colour dialog: a sunken strip with the field's current
// hue and saturation at every luminosity, white at the top and black at the bottom,
// and beside it a pointer at the current luminosity. A press or a drag anywhere on the
// bar (with the capture) moves the pointer and tells the parent.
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

namespace {

constexpr INT kPointerWidth = 8; // the pointer's column right of the strip
constexpr INT kStripGap = 2;

class LumBar : public TrackingControl {
public:
    LumBar(HWND hWnd, const CREATESTRUCTA&) : TrackingControl(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void Track(POINT pt, bool bAlways) override;

private:
    // The strip's colours, inside its edge; the rows the luminosity maps onto.
    RECT Colors() const;

    INT m_iHue = 0;
    INT m_iSat = 0;
    INT m_iLum = kHslMax / 2;
};

std::optional<LRESULT> LumBar::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM) {
    switch (uMsg) {
    case CLM_SETHUESAT:
        m_iHue = std::clamp<INT>(LOWORD(wParam), 0, kHueSteps - 1);
        m_iSat = std::clamp<INT>(HIWORD(wParam), 0, kHslMax);
        Invalidate();
        return TRUE;
    case CLM_SETLUM:
        m_iLum = std::clamp<INT>(static_cast<INT>(wParam), 0, kHslMax);
        Invalidate();
        return TRUE;
    case CLM_GETLUM:
        return m_iLum;
    default:
        return std::nullopt;
    }
}

RECT LumBar::Colors() const {
    RECT rc = ClientRect();
    rc.right = std::max(rc.left, rc.right - kPointerWidth - kStripGap);
    INT w = gfx::EdgeWidth(gfx::Edge::Well);
    InflateRect(&rc, -w, -w);
    return rc;
}

void LumBar::OnPaint(HDC hdc) {
    RECT rcAll = ClientRect();
    FillRect(hdc, &rcAll, GetSysColorBrush(COLOR_3DFACE));
    RECT rcStrip = rcAll;
    rcStrip.right = std::max(rcAll.left, rcAll.right - kPointerWidth - kStripGap);
    RECT rc = gfx::DrawEdgeLook(hdc, rcStrip, gfx::Edge::Well);
    INT cy = rc.bottom - rc.top;
    for (INT y = 0; y < cy; ++y) {
        RECT rcRow{rc.left, rc.top + y, rc.right, rc.top + y + 1};
        FillSolidRect(hdc, &rcRow,
                      HslToRgb(Hsl{m_iHue, m_iSat, kHslMax - ValueAt(y, cy, kHslMax)}));
    }
    // The pointer: a triangle pointing left at the current row.
    INT yAt = rc.top + PositionOf(kHslMax - m_iLum, cy, kHslMax);
    COLORREF cr = GetSysColor(COLOR_WINDOWTEXT);
    for (INT i = 0; i < kPointerWidth / 2 + 1; ++i) {
        RECT rcCol{rcStrip.right + kStripGap + i, yAt - i, rcStrip.right + kStripGap + i + 1,
                   yAt + i + 1};
        FillSolidRect(hdc, &rcCol, cr);
    }
}

void LumBar::Track(POINT pt, bool bAlways) {
    RECT rc = Colors();
    INT iLum = kHslMax - ValueAt(pt.y - rc.top, rc.bottom - rc.top, kHslMax);
    if (!bAlways && iLum == m_iLum)
        return;
    m_iLum = iLum;
    Invalidate();
    Notify(CWN_CHANGE);
}

} // namespace

WNDCLASSA LumBarWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<LumBar>;
    wc.lpszClassName = WC_LUMBAR;
    return wc;
}

} // namespace gyro::win
