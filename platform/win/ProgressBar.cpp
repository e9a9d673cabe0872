// The progress bar (msctls_progress32): a sunken well filled from the left with blocks
// of the highlight colour in proportion to the position within the range. The position
// always stays inside the range; a maximum below the minimum is taken as the minimum.
// The user cannot change it, so it takes no input and never has the focus.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <utility>

namespace gyro::win {

namespace {

constexpr INT kDefaultMax = 100;
constexpr INT kDefaultStep = 10;
constexpr INT kBlockGap = 2;
constexpr INT kInset = 1; // between the well and the blocks

class ProgressBar : public Control {
public:
    ProgressBar(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;

private:
    LRESULT SetRange(INT iMin, INT iMax);
    LRESULT SetPosition(long long iPos);

    INT m_iMin = 0;
    INT m_iMax = kDefaultMax;
    INT m_iPos = 0;
    INT m_iStep = kDefaultStep;
};

std::optional<LRESULT> ProgressBar::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto iValue = static_cast<INT>(wParam);
    switch (uMsg) {
    case PBM_SETRANGE:
        return SetRange(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case PBM_SETPOS:
        return SetPosition(iValue);
    case PBM_DELTAPOS:
        return SetPosition(static_cast<long long>(m_iPos) + iValue);
    case PBM_SETSTEP:
        return std::exchange(m_iStep, iValue);
    case PBM_STEPIT: {
        long long iNext = static_cast<long long>(m_iPos) + m_iStep;
        if (iNext > m_iMax)
            iNext = m_iMin + (iNext - m_iMax);
        return SetPosition(iNext);
    }
    case PBM_GETPOS:
        return m_iPos;
    default:
        return std::nullopt;
    }
}

LRESULT ProgressBar::SetRange(INT iMin, INT iMax) {
    LRESULT old = MAKELPARAM(m_iMin, m_iMax);
    m_iMin = iMin;
    m_iMax = std::max(iMin, iMax);
    m_iPos = std::clamp(m_iPos, m_iMin, m_iMax);
    Invalidate();
    return old;
}

LRESULT ProgressBar::SetPosition(long long iPos) {
    INT iOld = m_iPos;
    m_iPos = static_cast<INT>(std::clamp<long long>(iPos, m_iMin, m_iMax));
    if (m_iPos != iOld)
        Invalidate();
    return iOld;
}

void ProgressBar::OnPaint(HDC hdc) {
    RECT rc = ClientRect();
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DFACE));
    RECT rcInside = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::ThinSunken);
    InflateRect(&rcInside, -kInset, -kInset);
    INT cxInside = rcInside.right - rcInside.left;
    if (cxInside <= 0 || m_iMax == m_iMin)
        return;
    long long span = static_cast<long long>(m_iMax) - m_iMin;
    INT cxFilled = static_cast<INT>(cxInside * (static_cast<long long>(m_iPos) - m_iMin) / span);
    INT cxBlock = std::max(1, (rcInside.bottom - rcInside.top) * 2 / 3);
    HBRUSH hbr = GetSysColorBrush(COLOR_HIGHLIGHT);
    // Whole blocks up to the filled width; the last one may be cut by the well's end.
    for (INT x = 0; x < cxFilled; x += cxBlock + kBlockGap) {
        RECT rcBlock{rcInside.left + x, rcInside.top,
                     std::min(rcInside.left + x + cxBlock, rcInside.right), rcInside.bottom};
        FillRect(hdc, &rcBlock, hbr);
    }
}

} // namespace

WNDCLASSA ProgressBarWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<ProgressBar>;
    wc.lpszClassName = PROGRESS_CLASS;
    return wc;
}

} // namespace gyro::win
