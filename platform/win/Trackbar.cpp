// The trackbar class (msctls_trackbar32), horizontal: a thumb that slides along a
// channel over a range of positions.
//
// Every move the user makes is reported to the parent with WM_HSCROLL after the
// position has changed: the arrows (TB_LINEUP/TB_LINEDOWN, by the line size), Page Up
// and Page Down (by the page size), Home and End (TB_TOP/TB_BOTTOM), a press beside the
// thumb (TB_PAGEUP/TB_PAGEDOWN, repeated while the button is held until the thumb
// reaches the pointer) and a drag of the thumb (TB_THUMBTRACK for each new position,
// TB_THUMBPOSITION at the release). Each key release and each end of a press sends
// TB_ENDTRACK. A step is reported also when the thumb is already at the end, so a
// parent that repeats the stepping sees every key. The position is always inside the
// range; a maximum below the minimum is taken as the minimum.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <utility>

namespace gyro::win {

namespace {

constexpr INT kThumbWidth = 11;
constexpr INT kMaxThumbHeight = 21;
constexpr INT kMinThumbHeight = 6;
constexpr INT kSideGap = 4;  // from the control's side to the channel's end
constexpr INT kTopGap = 2;   // above the thumb
constexpr INT kTickRoom = 6; // below the thumb, for the tick marks
constexpr INT kChannelHeight = 4;
constexpr INT kMinTickSpacing = 2;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
constexpr INT kDefaultMax = 100;
constexpr INT kPageFraction = 5; // the default page is a fifth of the range

class Trackbar : public Control {
public:
    Trackbar(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    void OnMouseMove(POINT pt, WPARAM wKeys) override;
    void OnLButtonUp(POINT pt, WPARAM wKeys) override;
    void OnCaptureChanged() override;
    bool OnKeyDown(UINT uVk) override;
    bool OnKeyUp(UINT uVk) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnGetDlgCode() override { return DLGC_WANTARROWS; }
    void OnNcDestroy() override { KillTimer(Handle(), kRepeatTimer); }

private:
    enum class Tracking : BYTE { None, Thumb, Page };

    bool ShowsTicks() const { return !(Style() & TBS_NOTICKS); }
    INT ThumbHeight() const;
    INT FirstX() const { return kSideGap + kThumbWidth / 2; }
    INT LastX() const { return std::max(FirstX(), ClientRect().right - 1 - FirstX()); }
    INT XOf(INT iPos) const;
    INT PositionAt(INT x) const;
    RECT ThumbRect() const;
    RECT ChannelRect() const;

    INT Clamped(INT iPos) const { return std::clamp(iPos, m_iMin, m_iMax); }
    void SetRange(INT iMin, INT iMax, bool bRedraw);
    void SetPosition(INT iPos, bool bRedraw);
    // Moves to the position and tells the parent; false when the control has gone.
    bool Scroll(WORD wCode, INT iPos);
    bool Report(WORD wCode);
    std::optional<WORD> KeyCode(UINT uVk) const;
    INT Target(WORD wCode) const;
    void PageTowardPointer();
    // Ends a press: gives back the capture when it still holds it, then reports.
    void EndTracking();

    void PaintTicks(HDC hdc, const RECT& rcThumb) const;

    INT m_iMin = 0;
    INT m_iMax = kDefaultMax;
    INT m_iPos = 0;
    INT m_iLine = 1;
    INT m_iPage = kDefaultMax / kPageFraction;
    bool m_bPageSet = false;
    bool m_bFocused = false;
    Tracking m_tracking = Tracking::None;
    INT m_iGrabOffset = 0; // pointer x minus the thumb's centre when the drag began
    WORD m_wPageCode = TB_PAGEUP;
    POINT m_ptPointer{};
};

std::optional<LRESULT> Trackbar::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    INT iValue = static_cast<INT>(lParam);
    switch (uMsg) {
    case TBM_GETPOS:
        return m_iPos;
    case TBM_GETRANGEMIN:
        return m_iMin;
    case TBM_GETRANGEMAX:
        return m_iMax;
    case TBM_SETPOS:
        SetPosition(iValue, wParam != 0);
        return 0;
    case TBM_SETRANGE:
        SetRange(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam != 0);
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(iValue, m_iMax, wParam != 0);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(m_iMin, iValue, wParam != 0);
        return 0;
    case TBM_SETPAGESIZE:
        m_bPageSet = true;
        return std::exchange(m_iPage, iValue);
    case TBM_GETPAGESIZE:
        return m_iPage;
    case TBM_SETLINESIZE:
        return std::exchange(m_iLine, iValue);
    case TBM_GETLINESIZE:
        return m_iLine;
    default:
        return std::nullopt;
    }
}

INT Trackbar::ThumbHeight() const {
    INT iRoom = ClientRect().bottom - kTopGap - (ShowsTicks() ? kTickRoom : kTopGap);
    return std::clamp(iRoom, kMinThumbHeight, kMaxThumbHeight);
}

INT Trackbar::XOf(INT iPos) const {
    if (m_iMax == m_iMin)
        return FirstX();
    long long span = LastX() - FirstX();
    return FirstX() + static_cast<INT>(span * (iPos - m_iMin) / (m_iMax - m_iMin));
}

// The position whose thumb centre is nearest to x.
INT Trackbar::PositionAt(INT x) const {
    long long span = LastX() - FirstX();
    if (span <= 0)
        return m_iMin;
    long long offset = std::clamp<long long>(x - FirstX(), 0, span);
    long long range = static_cast<long long>(m_iMax) - m_iMin;
    return m_iMin + static_cast<INT>((offset * range + span / 2) / span);
}

RECT Trackbar::ThumbRect() const {
    INT x = XOf(m_iPos) - kThumbWidth / 2;
    return RECT{x, kTopGap, x + kThumbWidth, kTopGap + ThumbHeight()};
}

RECT Trackbar::ChannelRect() const {
    INT yCentre = kTopGap + ThumbHeight() / 2;
    return RECT{kSideGap, yCentre - kChannelHeight / 2, ClientRect().right - kSideGap,
                yCentre + kChannelHeight / 2};
}

void Trackbar::SetRange(INT iMin, INT iMax, bool bRedraw) {
    m_iMin = iMin;
    m_iMax = std::max(iMin, iMax);
    if (!m_bPageSet)
        m_iPage = std::max(1, (m_iMax - m_iMin) / kPageFraction);
    m_iPos = Clamped(m_iPos);
    if (bRedraw)
        Invalidate();
}

void Trackbar::SetPosition(INT iPos, bool bRedraw) {
    INT iNew = Clamped(iPos);
    if (iNew == m_iPos)
        return;
    m_iPos = iNew;
    if (bRedraw)
        Invalidate();
}

bool Trackbar::Scroll(WORD wCode, INT iPos) {
    SetPosition(iPos, true);
    return Report(wCode);
}

bool Trackbar::Report(WORD wCode) {
    WORD wPos = wCode == TB_THUMBPOSITION || wCode == TB_THUMBTRACK ? static_cast<WORD>(m_iPos) : 0;
    SendMessageA(Parent(), WM_HSCROLL, MAKEWPARAM(wCode, wPos),
                 static_cast<LPARAM>(Handle().value));
    return IsAlive();
}

std::optional<WORD> Trackbar::KeyCode(UINT uVk) const {
    switch (uVk) {
    case VK_LEFT:
    case VK_UP:
        return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN:
        return TB_LINEDOWN;
    case VK_PRIOR:
        return TB_PAGEUP;
    case VK_NEXT:
        return TB_PAGEDOWN;
    case VK_HOME:
        return TB_TOP;
    case VK_END:
        return TB_BOTTOM;
    default:
        return std::nullopt;
    }
}

INT Trackbar::Target(WORD wCode) const {
    switch (wCode) {
    case TB_LINEUP:
        return m_iPos - m_iLine;
    case TB_LINEDOWN:
        return m_iPos + m_iLine;
    case TB_PAGEUP:
        return m_iPos - m_iPage;
    case TB_PAGEDOWN:
        return m_iPos + m_iPage;
    case TB_TOP:
        return m_iMin;
    case TB_BOTTOM:
        return m_iMax;
    default:
        return m_iPos;
    }
}

bool Trackbar::OnKeyDown(UINT uVk) {
    std::optional<WORD> wCode = KeyCode(uVk);
    if (!wCode)
        return false;
    Scroll(*wCode, Target(*wCode));
    return true;
}

bool Trackbar::OnKeyUp(UINT uVk) {
    if (!KeyCode(uVk))
        return false;
    Report(TB_ENDTRACK);
    return true;
}

void Trackbar::OnLButtonDown(POINT pt, WPARAM) {
    SetFocus(Handle());
    if (!IsAlive() || !IsEnabled() || m_tracking != Tracking::None)
        return;
    SetCapture(Handle());
    if (GetCapture() != Handle())
        return;
    m_ptPointer = pt;
    RECT rcThumb = ThumbRect();
    if (PtInRect(&rcThumb, pt)) {
        m_tracking = Tracking::Thumb;
        m_iGrabOffset = pt.x - XOf(m_iPos);
        return;
    }
    m_tracking = Tracking::Page;
    m_wPageCode = pt.x < rcThumb.left ? TB_PAGEUP : TB_PAGEDOWN;
    SetTimer(Handle(), kRepeatTimer, kFirstRepeatMs, nullptr);
    PageTowardPointer();
}

// One page step, unless the thumb has reached the pointer.
void Trackbar::PageTowardPointer() {
    RECT rcThumb = ThumbRect();
    bool bBeside =
        m_wPageCode == TB_PAGEUP ? m_ptPointer.x < rcThumb.left : m_ptPointer.x >= rcThumb.right;
    if (bBeside)
        Scroll(m_wPageCode, Target(m_wPageCode));
}

void Trackbar::OnTimer(UINT_PTR id) {
    if (id != kRepeatTimer)
        return;
    if (m_tracking != Tracking::Page) {
        KillTimer(Handle(), kRepeatTimer);
        return;
    }
    SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
    PageTowardPointer();
}

void Trackbar::OnMouseMove(POINT pt, WPARAM) {
    m_ptPointer = pt;
    if (m_tracking != Tracking::Thumb)
        return;
    INT iPos = PositionAt(pt.x - m_iGrabOffset);
    if (iPos != m_iPos)
        Scroll(TB_THUMBTRACK, iPos);
}

void Trackbar::OnLButtonUp(POINT pt, WPARAM) {
    (void)pt;
    if (m_tracking != Tracking::None)
        EndTracking();
}

void Trackbar::OnCaptureChanged() {
    if (m_tracking != Tracking::None)
        EndTracking();
}

void Trackbar::EndTracking() {
    Tracking tracking = std::exchange(m_tracking, Tracking::None);
    KillTimer(Handle(), kRepeatTimer);
    Invalidate();
    if (GetCapture() == Handle())
        ReleaseCapture();
    if (tracking == Tracking::Thumb && !Report(TB_THUMBPOSITION))
        return;
    Report(TB_ENDTRACK);
}

void Trackbar::OnSetFocus() {
    m_bFocused = true;
    Invalidate();
}

void Trackbar::OnKillFocus() {
    m_bFocused = false;
    Invalidate();
}

void Trackbar::OnPaint(HDC hdc) {
    RECT rc = ClientRect();
    FillRect(hdc, &rc, ControlColor(hdc, WM_CTLCOLORSTATIC));
    gfx::DrawEdgeLook(hdc, ChannelRect(), gfx::Edge::Well);
    RECT rcThumb = ThumbRect();
    if (IsEnabled())
        FillRect(hdc, &rcThumb, GetSysColorBrush(COLOR_3DFACE));
    else
        gfx::FillDithered(hdc, rcThumb);
    gfx::DrawEdgeLook(hdc, rcThumb, gfx::Edge::Raised);
    if (ShowsTicks())
        PaintTicks(hdc, rcThumb);
    if (m_bFocused)
        gfx::DrawFocusMark(hdc, rc);
}

// Both ends always get a longer tick; TBS_AUTOTICKS adds one for every position
// between them, leaving out those that would crowd the one before.
void Trackbar::PaintTicks(HDC hdc, const RECT& rcThumb) const {
    HBRUSH hbr = GetSysColorBrush(COLOR_BTNTEXT);
    INT yTop = rcThumb.bottom + 1;
    auto tick = [&](INT x, INT iLength) {
        RECT rcTick{x, yTop, x + 1, yTop + iLength};
        FillRect(hdc, &rcTick, hbr);
    };
    tick(XOf(m_iMin), 3);
    tick(XOf(m_iMax), 3);
    if (!(Style() & TBS_AUTOTICKS))
        return;
    INT xLast = XOf(m_iMin);
    for (INT iPos = m_iMin + 1; iPos < m_iMax; ++iPos) {
        INT x = XOf(iPos);
        if (x - xLast < kMinTickSpacing || XOf(m_iMax) - x < kMinTickSpacing)
            continue;
        tick(x, 2);
        xLast = x;
    }
}

} // namespace

WNDCLASSA TrackbarWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<Trackbar>;
    wc.lpszClassName = TRACKBAR_CLASS;
    return wc;
}

} // namespace gyro::win
