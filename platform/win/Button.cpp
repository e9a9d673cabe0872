// The BUTTON class: push buttons, the default push button, check boxes, group boxes and
// owner-drawn buttons.
//
// A press is tracked with the capture (mouse) or from Space down to Space up (keys);
// the click happens on a release over the button, after the capture is given back,
// so that whatever the click opens may take the capture and keep it. Losing the focus
// or the capture ends the tracking without a click, and the button never releases a
// capture that another window holds by then.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace gyro::win {

namespace {

// Pixels between the box and its text.
constexpr INT kCheckTextGap = 4;
constexpr INT kGroupCaptionIndent = 8;

class Button : public Control {
public:
    Button(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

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
    LRESULT OnGetDlgCode() override;

private:
    // What began the present press. Mouse goes with holding the capture; Key does not, so the two
    // end differently in StopTracking.
    enum class Tracking : BYTE { None, Mouse, Key };

    // The kind is taken from the window style on each call and no copy is kept, so a change by
    // SetKind counts from the next call on.
    DWORD Kind() const { return Style() & BS_TYPEMASK; }
    bool IsCheckBox() const { return Kind() == BS_CHECKBOX || Kind() == BS_AUTOCHECKBOX; }
    bool IsGroupBox() const { return Kind() == BS_GROUPBOX; }
    bool IsOwnerDraw() const { return Kind() == BS_OWNERDRAW; }
    bool IsDefault() const { return Kind() == BS_DEFPUSHBUTTON; }
    bool IsInside(POINT pt) const;

    LRESULT State() const;
    void SetCheck(WPARAM wState);
    void SetPushed(bool bPushed);
    void StopTracking();
    void Click();
    void SetKind(DWORD dwKind, bool bRedraw);

    void PaintPushButton(HDC hdc);
    void PaintCheckBox(HDC hdc);
    void PaintGroupBox(HDC hdc);
    // Asks the parent to draw: WM_DRAWITEM with the action and the present state.
    void DrawItem(HDC hdc, UINT uAction);
    // An owner-drawn button is told at once what changed; others repaint.
    void ShowChange(UINT uAction);

    Tracking m_tracking = Tracking::None;
    // The pressed look, apart from m_tracking: when the pointer is dragged off the button this
    // turns false while the tracking goes on.
    bool m_bPushed = false;
    bool m_bFocused = false;
    WPARAM m_wCheck = BST_UNCHECKED;
};

std::optional<LRESULT> Button::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case BM_GETCHECK:
        return IsCheckBox() ? static_cast<LRESULT>(m_wCheck) : 0;
    case BM_SETCHECK:
        SetCheck(wParam);
        return 0;
    case BM_GETSTATE:
        return State();
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    // Just the type bits of wParam are taken over; the low word of lParam says whether to repaint.
    case BM_SETSTYLE:
        SetKind(static_cast<DWORD>(wParam) & BS_TYPEMASK, LOWORD(lParam) != 0);
        return 0;
    // A click by message goes straight to Click, with no press, focus change or capture.
    case BM_CLICK:
        if (IsEnabled() && !IsGroupBox())
            Click();
        return 0;
    default:
        return std::nullopt;
    }
}

bool Button::IsInside(POINT pt) const {
    RECT rc = ClientRect();
    return PtInRect(&rc, pt) != FALSE;
}

LRESULT Button::State() const {
    // A checked box held down with the focus answers BST_CHECKED | BST_PUSHED | BST_FOCUS. Other
    // kinds leave the check part 0.
    return static_cast<LRESULT>(IsCheckBox() ? m_wCheck : 0) | (m_bPushed ? BST_PUSHED : 0) |
           (m_bFocused ? BST_FOCUS : 0);
}

// A two-state box is checked by any non-zero value, so it only ever answers 0 or 1.
void Button::SetCheck(WPARAM wState) {
    WPARAM wCheck = wState ? BST_CHECKED : BST_UNCHECKED;
    if (!IsCheckBox() || wCheck == m_wCheck)
        return;
    m_wCheck = wCheck;
    Invalidate();
}

void Button::SetPushed(bool bPushed) {
    // Mouse moves call this again and again during a press; without this test each would repaint
    // the button or send its parent another WM_DRAWITEM.
    if (bPushed == m_bPushed)
        return;
    m_bPushed = bPushed;
    ShowChange(ODA_SELECT);
}

void Button::StopTracking() {
    // ReleaseCapture can come back here through OnCaptureChanged. The tracking is therefore set to
    // None first, so that the nested call finds nothing to stop, and the kind of press is
    // remembered in bMouse.
    bool bMouse = m_tracking == Tracking::Mouse;
    m_tracking = Tracking::None;
    SetPushed(false);
    if (bMouse && GetCapture() == Handle())
        ReleaseCapture();
}

void Button::Click() {
    // An automatic box changes before the parent hears of the click, so a BN_CLICKED handler that
    // asks for the check gets the new state. A plain BS_CHECKBOX is left for the parent to change.
    // Notify comes last, so no member is used after the parent has acted.
    if (Kind() == BS_AUTOCHECKBOX)
        SetCheck(m_wCheck ? BST_UNCHECKED : BST_CHECKED);
    Notify(BN_CLICKED);
}

void Button::SetKind(DWORD dwKind, bool bRedraw) {
    // The old type bits are cleared before the new ones go in; the other style bits, such as
    // WS_TABSTOP, stay.
    SetWindowLongPtrA(Handle(), GWL_STYLE,
                      static_cast<LONG_PTR>((Style() & ~BS_TYPEMASK) | dwKind));
    if (bRedraw)
        Invalidate();
}

void Button::OnLButtonDown(POINT pt, WPARAM) {
    (void)pt;
    if (IsGroupBox())
        return;
    // Moving the focus runs the handlers of other windows, which may destroy or disable this
    // button, so both are checked before the press begins.
    SetFocus(Handle());
    if (!IsAlive() || !IsEnabled())
        return;
    SetCapture(Handle());
    // The previous holder is told that it lost the capture and may react by moving it again. A
    // press without the capture could miss its release, so none is started.
    if (GetCapture() != Handle())
        return;
    m_tracking = Tracking::Mouse;
    SetPushed(true);
}

void Button::OnMouseMove(POINT pt, WPARAM) {
    // Dragging off the button lifts it and dragging back presses it again; the press itself ends
    // elsewhere.
    if (m_tracking == Tracking::Mouse)
        SetPushed(IsInside(pt));
}

void Button::OnLButtonUp(POINT pt, WPARAM) {
    // Decided before StopTracking, which clears both m_tracking and m_bPushed. The drawing and
    // capture messages it causes may also end the window, hence the second check before Click.
    bool bClick = m_tracking == Tracking::Mouse && m_bPushed && IsInside(pt);
    if (m_tracking == Tracking::Mouse)
        StopTracking();
    if (bClick && IsAlive())
        Click();
}

void Button::OnCaptureChanged() {
    // A press by key does not depend on the capture and goes on.
    if (m_tracking == Tracking::Mouse)
        StopTracking();
}

bool Button::OnKeyDown(UINT uVk) {
    if (uVk != VK_SPACE || IsGroupBox())
        return false;
    // A held Space repeats its key-down; the repeats, and a Space during a mouse press, change
    // nothing but still count as handled.
    if (m_tracking == Tracking::None) {
        m_tracking = Tracking::Key;
        SetPushed(true);
    }
    return true;
}

bool Button::OnKeyUp(UINT uVk) {
    if (uVk != VK_SPACE || IsGroupBox())
        return false;
    // A Space released here without its key-down, or after the focus loss ended the press, is
    // handled without a click.
    if (m_tracking == Tracking::Key) {
        StopTracking();
        Click();
    }
    return true;
}

void Button::OnSetFocus() {
    m_bFocused = true;
    ShowChange(ODA_FOCUS);
}

void Button::OnKillFocus() {
    // Cleared before StopTracking, so that an owner-drawn button is already drawn without focus
    // when its pressed look goes.
    m_bFocused = false;
    if (m_tracking != Tracking::None)
        StopTracking();
    ShowChange(ODA_FOCUS);
}

LRESULT Button::OnGetDlgCode() {
    // The dialog manager reads these codes to move the default button's look as the focus moves.
    // An owner-drawn button answers like a plain push button, and a group box like a static text.
    switch (Kind()) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void Button::ShowChange(UINT uAction) {
    if (!IsOwnerDraw()) {
        InvalidateRect(Handle(), nullptr, FALSE);
        return;
    }
    // Nothing is drawn while hidden; a later OnPaint draws the state from the members.
    if (!IsWindowVisible(Handle()))
        return;
    HDC hdc = GetDC(Handle());
    // A DC from GetDC starts with the system font, so the control's font is selected for the
    // parent's drawing and the old one put back before the release.
    HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(Font()));
    DrawItem(hdc, uAction);
    SelectObject(hdc, hOld);
    ReleaseDC(Handle(), hdc);
}

void Button::DrawItem(HDC hdc, UINT uAction) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(Id());
    dis.itemAction = uAction;
    // Built from the members at this moment, so they must be changed before the call. A disabled
    // button with the focus gives ODS_FOCUS | ODS_DISABLED.
    dis.itemState = (m_bPushed ? ODS_SELECTED : 0) | (m_bFocused ? ODS_FOCUS : 0) |
                    (IsEnabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = Handle();
    dis.hDC = hdc;
    dis.rcItem = ClientRect();
    // The send returns after the parent has drawn, so a pointer to the local structure is enough;
    // the parent must not keep it.
    SendMessageA(Parent(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Button::OnPaint(HDC hdc) {
    if (IsOwnerDraw()) {
        ControlColor(hdc, WM_CTLCOLORBTN);
        DrawItem(hdc, ODA_DRAWENTIRE);
    } else if (IsGroupBox()) {
        PaintGroupBox(hdc);
    } else if (IsCheckBox()) {
        PaintCheckBox(hdc);
    } else {
        PaintPushButton(hdc);
    }
}

void Button::PaintPushButton(HDC hdc) {
    ControlColor(hdc, WM_CTLCOLORBTN);
    // The face drawing returns the rectangle left for the label, which then also places the focus
    // mark, one pixel further in on each side.
    RECT rcLabel = gfx::DrawPushButtonFace(hdc, ClientRect(), m_bPushed, IsDefault());
    gfx::DrawLabel(hdc, Text(), rcLabel, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsEnabled(),
                   GetTextColor(hdc));
    if (m_bFocused) {
        InflateRect(&rcLabel, -1, -1);
        gfx::DrawFocusMark(hdc, rcLabel);
    }
}

void Button::PaintCheckBox(HDC hdc) {
    RECT rc = ClientRect();
    FillRect(hdc, &rc, ControlColor(hdc, WM_CTLCOLORSTATIC));
    INT yBox = (rc.bottom - gfx::kCheckBoxSize) / 2;
    gfx::DrawCheckBox(hdc, POINT{0, yBox}, m_wCheck != BST_UNCHECKED, m_bPushed, IsEnabled());
    RECT rcText{gfx::kCheckBoxSize + kCheckTextGap, 0, rc.right, rc.bottom};
    std::string strText = Text();
    gfx::DrawLabel(hdc, strText, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE, IsEnabled(),
                   GetTextColor(hdc));
    if (!m_bFocused || strText.empty())
        return;
    // The mark goes around the measured text, one pixel outside it, and is cut at the client edge.
    // For a text 13 high in a client area 20 high, yText is 3 and the mark runs from 2 to 17.
    RECT rcExtent{0, 0, 0, 0};
    DrawTextA(hdc, strText.c_str(), static_cast<INT>(strText.size()), &rcExtent,
              DT_SINGLELINE | DT_CALCRECT);
    INT yText = (rc.bottom - rcExtent.bottom) / 2;
    RECT rcFocus{rcText.left - 1, yText - 1, std::min(rcText.left + rcExtent.right + 1, rc.right),
                 std::min(yText + rcExtent.bottom + 1, rc.bottom)};
    gfx::DrawFocusMark(hdc, rcFocus);
}

// The frame and the caption; the inside stays as the parent drew it.
void Button::PaintGroupBox(HDC hdc) {
    RECT rc = ClientRect();
    HBRUSH hbr = ControlColor(hdc, WM_CTLCOLORSTATIC);
    std::string strText = Text();
    RECT rcCaption{0, 0, 0, 0};
    // An empty caption is measured as one space, which gives the line height the frame needs; its
    // width is taken away again below.
    DrawTextA(hdc, strText.empty() ? " " : strText.c_str(), strText.empty() ? 1 : -1, &rcCaption,
              DT_SINGLELINE | DT_CALCRECT);
    INT iCaptionHeight = rcCaption.bottom;
    OffsetRect(&rcCaption, kGroupCaptionIndent, 0);
    if (strText.empty())
        rcCaption.right = rcCaption.left;
    // The caption's span is passed with two pixels to spare at each end: a text 40 wide lies from
    // 8 to 48 and is passed as 6 to 50.
    gfx::DrawGroupFrame(hdc, rc, iCaptionHeight, rcCaption.left - 2, rcCaption.right + 2);
    if (strText.empty())
        return;
    FillRect(hdc, &rcCaption, hbr);
    gfx::DrawLabel(hdc, strText, rcCaption, DT_LEFT | DT_TOP | DT_SINGLELINE, IsEnabled(),
                   GetTextColor(hdc));
}

} // namespace

WNDCLASSA ButtonWindowClass() {
    WNDCLASSA wc;
    // With this style a quick second press arrives as a double-click message.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<Button>;
    wc.lpszClassName = WC_BUTTON;
    return wc;
}

} // namespace gyro::win
