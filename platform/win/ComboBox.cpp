// The COMBOBOX class as a drop-down list (CBS_DROPDOWNLIST, sorted with CBS_SORT): a
// field that shows the selected item and a button; a click, F4 or Alt+Down opens the
// list in a pop-up below the field (above it when the screen ends). The list holds the
// capture while it is open, so a press anywhere else closes it without a change.
//
// Closed, the arrows, Page Up/Down, Home, End, typed initials and the wheel change the
// selection at once. Open, they (and the pointer) move the highlight only; a click on an
// item or Enter makes the highlighted item the selection, Escape, a click outside, the
// loss of the focus or of the capture keep the old one. The list is hidden before the
// notifications go out: CBN_SELENDOK or CBN_SELENDCANCEL, CBN_CLOSEUP, then CBN_SELCHANGE
// when the selection changed, so a handler may open a dialog or destroy the combo box.
// Messages never notify; the window text is the selected item's.
//
// The height a combo box is created with includes its list; the window itself keeps
// the height of the field.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "ListCore.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>

namespace gyro::win {

namespace {

constexpr LPCSTR kListClass = "ComboLBox";
constexpr INT kButtonWidth = 16;
constexpr INT kFieldPadding = 4; // the well and one pixel around the text
constexpr INT kWheelRows = 3;

LPARAM HandleParam(HWND hWnd) {
    return static_cast<LPARAM>(hWnd.value);
}

class ComboBox : public Control {
public:
    ComboBox(HWND hWnd, const CREATESTRUCTA& cs) : Control(hWnd), m_cyDropped(cs.cy) {}

    // The pop-up list's messages.
    void PaintList(HDC hdc);
    void ListMouse(UINT uMsg, POINT pt);
    void ScrollList(INT iDelta);
    void CloseUp(bool bCommit);

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    bool OnKeyDown(UINT uVk) override;
    bool OnChar(UINT uChar) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnEnable(bool bEnabled) override;
    LRESULT OnGetDlgCode() override {
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_bDropped ? DLGC_WANTALLKEYS : 0);
    }
    void OnNcDestroy() override;

private:
    std::optional<LRESULT> ItemMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT SetFont(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void FitHeight();
    void SizeList();
    INT FieldHeight() const { return m_list.ItemHeight() + kFieldPadding; }
    bool IsSorted() const { return (Style() & CBS_SORT) != 0; }

    // The selection as messages set it: no notification.
    void SetSelection(INT i);
    // The user's choice while closed: CBN_SELCHANGE when it changed.
    void Choose(INT i);
    // Moves the highlight of the open list or, closed, the selection.
    void MoveTo(INT i);
    void DropDown();
    void ToggleDropDown() { m_bDropped ? CloseUp(true) : DropDown(); }
    RECT PlaceList();
    void InvalidateList() const;

    ListCore m_list; // closed, its selection is m_iSelected; open, the highlight
    INT m_iSelected = -1;
    INT m_cyDropped;
    HWND m_hList;
    bool m_bDropped = false;
    bool m_bHeldSinceDrop = false; // the press that opened the list is still down
    bool m_bFocused = false;
    bool m_bInSetFont = false;
};

// The pop-up that shows a combo box's list; the combo box does all the work.
class ComboList : public Control {
public:
    ComboList(HWND hWnd, const CREATESTRUCTA& cs)
        : Control(hWnd), m_hCombo(static_cast<std::uint32_t>(
                             reinterpret_cast<std::uintptr_t>(cs.lpCreateParams))) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        (void)lParam;
        ComboBox* pCombo = Combo();
        if (uMsg == WM_MOUSEWHEEL && pCombo)
            return pCombo->ScrollList(GET_WHEEL_DELTA_WPARAM(wParam)), 0;
        if (uMsg == WM_CANCELMODE && pCombo)
            pCombo->CloseUp(false);
        if (uMsg == WM_MOUSEACTIVATE)
            return 3; // MA_NOACTIVATE
        return std::nullopt;
    }
    void OnPaint(HDC hdc) override {
        if (ComboBox* pCombo = Combo())
            pCombo->PaintList(hdc);
    }
    void OnLButtonDown(POINT pt, WPARAM) override { Forward(WM_LBUTTONDOWN, pt); }
    void OnMouseMove(POINT pt, WPARAM) override { Forward(WM_MOUSEMOVE, pt); }
    void OnLButtonUp(POINT pt, WPARAM) override { Forward(WM_LBUTTONUP, pt); }
    void OnCaptureChanged() override {
        if (ComboBox* pCombo = Combo())
            pCombo->CloseUp(false);
    }

private:
    ComboBox* Combo() const { return ControlOf<ComboBox>(m_hCombo); }
    void Forward(UINT uMsg, POINT pt) {
        if (ComboBox* pCombo = Combo())
            pCombo->ListMouse(uMsg, pt);
    }
    HWND m_hCombo;
};

std::optional<LRESULT> ComboBox::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE:
        FitHeight();
        return std::nullopt;
    case WM_SETFONT:
        if (m_bInSetFont)
            return std::nullopt;
        return SetFont(uMsg, wParam, lParam);
    case WM_SETTEXT: {
        INT i = m_list.FindExact(-1, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        if (i < 0)
            return CB_ERR;
        SetSelection(i);
        return TRUE;
    }
    case WM_MOUSEWHEEL:
        if (IsEnabled() && !m_bDropped)
            Choose(std::clamp<INT>(m_iSelected - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA, 0,
                                   m_list.Count() - 1));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP)
            return ToggleDropDown(), 0;
        return std::nullopt;
    case CB_LIMITTEXT: // a drop-down list has no field to type in: taken, without effect
        return TRUE;
    case CB_SHOWDROPDOWN:
        wParam ? DropDown() : CloseUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_bDropped ? TRUE : FALSE;
    default:
        return ItemMessage(uMsg, wParam, lParam);
    }
}

std::optional<LRESULT> ComboBox::ItemMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto i = static_cast<INT>(wParam);
    LPCSTR psz = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    switch (uMsg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT: {
        CloseUp(false);
        LRESULT result = CB_ERR;
        if (uMsg == CB_ADDSTRING)
            result = m_list.Add(psz, IsSorted());
        else if (uMsg == CB_INSERTSTRING)
            result = m_list.Insert(i, psz);
        else if (uMsg == CB_DELETESTRING)
            result = m_list.Delete(i);
        else
            m_list.Clear(), result = TRUE;
        SizeList();
        SetSelection(m_list.Selected());
        return result;
    }
    case CB_GETCOUNT:
        return m_list.Count();
    case CB_GETCURSEL:
        return m_iSelected;
    case CB_SETCURSEL:
        SetSelection(i);
        return m_list.IsValid(i) ? i : CB_ERR;
    case CB_GETLBTEXT:
        if (!m_list.IsValid(i) || !lParam)
            return CB_ERR;
        std::memcpy(reinterpret_cast<char*>(lParam), m_list.TextAt(i).c_str(),
                    m_list.TextAt(i).size() + 1);
        return static_cast<LRESULT>(m_list.TextAt(i).size());
    case CB_GETLBTEXTLEN:
        return m_list.IsValid(i) ? static_cast<LRESULT>(m_list.TextAt(i).size()) : CB_ERR;
    case CB_FINDSTRING:
        return m_list.FindPrefix(i, psz);
    case CB_FINDSTRINGEXACT:
        return m_list.FindExact(i, psz);
    case CB_SELECTSTRING: {
        INT iFound = m_list.FindPrefix(i, psz);
        if (iFound >= 0)
            SetSelection(iFound);
        return iFound;
    }
    case CB_GETITEMDATA:
        return m_list.IsValid(i) ? m_list.DataAt(i) : CB_ERR;
    case CB_SETITEMDATA:
        if (!m_list.IsValid(i))
            return CB_ERR;
        m_list.SetDataAt(i, lParam);
        return TRUE;
    default:
        return std::nullopt;
    }
}

// The base stores the font; the field then takes the height of the new font's rows.
LRESULT ComboBox::SetFont(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    m_bInSetFont = true;
    LRESULT result = OnMessage(uMsg, wParam, lParam);
    m_bInSetFont = false;
    FitHeight();
    return result;
}

void ComboBox::FitHeight() {
    m_list.SetGeometry(ListItemHeight(Font()), m_list.Size());
    RECT rc{};
    GetWindowRect(Handle(), &rc);
    SetWindowPos(Handle(), HWND(), 0, 0, rc.right - rc.left, FieldHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SizeList();
}

// As many rows as the height the combo box was created with leaves room for, at least
// one and no more than there are items; the page the keys move by.
void ComboBox::SizeList() {
    RECT rcField{};
    GetWindowRect(Handle(), &rcField);
    INT cyItem = m_list.ItemHeight();
    INT iRows = std::clamp<INT>((m_cyDropped - FieldHeight()) / cyItem, 1,
                                std::max<INT>(m_list.Count(), 1));
    m_list.SetGeometry(cyItem, SIZE{rcField.right - rcField.left - 2, iRows * cyItem});
}

void ComboBox::SetSelection(INT i) {
    if (m_bDropped) {
        m_list.Select(i);
        m_list.EnsureVisible(i);
        InvalidateList();
    } else {
        m_list.Select(i);
    }
    m_iSelected = m_list.IsValid(i) ? i : -1;
    LPCSTR pszText = m_iSelected >= 0 ? m_list.TextAt(m_iSelected).c_str() : "";
    DefWindowProcA(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
    Invalidate();
}

void ComboBox::Choose(INT i) {
    if (!m_list.IsValid(i) || i == m_iSelected)
        return;
    SetSelection(i);
    Notify(CBN_SELCHANGE);
}

void ComboBox::MoveTo(INT i) {
    if (!m_bDropped)
        return Choose(i);
    if (!m_list.IsValid(i))
        return;
    m_list.Select(i);
    m_list.EnsureVisible(i);
    InvalidateList();
}

void ComboBox::InvalidateList() const {
    if (m_hList)
        InvalidateRect(m_hList, nullptr, TRUE);
}

// Below the field, or above it when the screen ends first.
RECT ComboBox::PlaceList() {
    SizeList();
    RECT rcField{};
    GetWindowRect(Handle(), &rcField);
    INT cy = m_list.Size().cy + 2;
    INT y = rcField.bottom;
    if (y + cy > GetSystemMetrics(SM_CYSCREEN) && rcField.top - cy >= 0)
        y = rcField.top - cy;
    return RECT{rcField.left, y, rcField.right, y + cy};
}

void ComboBox::DropDown() {
    if (m_bDropped || !IsEnabled())
        return;
    Notify(CBN_DROPDOWN);
    if (!IsAlive() || m_bDropped)
        return;
    if (!IsWindow(m_hList))
        m_hList = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kListClass,
                                  "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, Handle(), HMENU(),
                                  HINSTANCE(), reinterpret_cast<LPVOID>(HandleParam(Handle())));
    if (!m_hList)
        return;
    RECT rc = PlaceList();
    m_list.Select(m_iSelected);
    m_list.EnsureVisible(m_iSelected);
    m_bDropped = true;
    SetWindowPos(m_hList, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateList();
    SetCapture(m_hList);
    if (GetCapture() != m_hList)
        return CloseUp(false);
    Invalidate();
}

void ComboBox::CloseUp(bool bCommit) {
    if (!m_bDropped)
        return;
    m_bDropped = false;
    m_bHeldSinceDrop = false;
    m_list.EndThumbDrag();
    INT iChosen = bCommit && m_list.Selected() >= 0 ? m_list.Selected() : m_iSelected;
    if (GetCapture() == m_hList)
        ReleaseCapture();
    ShowWindow(m_hList, SW_HIDE);
    bool bChanged = iChosen != m_iSelected;
    SetSelection(iChosen);
    HWND hSelf = Handle();
    Notify(bCommit ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hSelf) && IsAlive())
        Notify(CBN_CLOSEUP);
    if (bChanged && IsWindow(hSelf) && IsAlive())
        Notify(CBN_SELCHANGE);
}

// A press on the item list highlights, its release chooses; a press outside the list
// closes it. The press that opened the list may be dragged onto an item and released
// there to choose it; released elsewhere, the list stays open.
void ComboBox::ListMouse(UINT uMsg, POINT pt) {
    ListCore::Hit hit = m_list.HitTest(pt);
    if (uMsg == WM_MOUSEMOVE) {
        if (m_list.IsDraggingThumb())
            return m_list.DragThumb(pt), InvalidateList();
        if (hit.part == ListCore::Part::Item && hit.iItem != m_list.Selected())
            MoveTo(hit.iItem);
        return;
    }
    if (uMsg == WM_LBUTTONDOWN) {
        if (hit.part == ListCore::Part::None)
            return CloseUp(false);
        if (m_list.PressScrollPart(hit.part, pt))
            return InvalidateList();
        return MoveTo(hit.iItem);
    }
    m_bHeldSinceDrop = false;
    Invalidate();
    if (m_list.IsDraggingThumb())
        return m_list.EndThumbDrag();
    if (hit.part == ListCore::Part::Item && hit.iItem == m_list.Selected())
        CloseUp(true);
}

void ComboBox::ScrollList(INT iDelta) {
    m_list.SetTop(m_list.Top() - iDelta / WHEEL_DELTA * kWheelRows);
    InvalidateList();
}

void ComboBox::OnLButtonDown(POINT, WPARAM) {
    SetFocus(Handle());
    if (!IsAlive() || GetFocus() != Handle())
        return;
    if (m_bDropped)
        return CloseUp(false);
    DropDown();
    m_bHeldSinceDrop = m_bDropped;
    Invalidate();
}

bool ComboBox::OnKeyDown(UINT uVk) {
    if (uVk == VK_F4)
        return ToggleDropDown(), true;
    if (m_bDropped && (uVk == VK_RETURN || uVk == VK_ESCAPE))
        return CloseUp(uVk == VK_RETURN), true;
    UINT uKey = uVk == VK_LEFT ? VK_UP : uVk == VK_RIGHT ? VK_DOWN : uVk;
    if (std::optional<INT> iTarget = m_list.KeyTarget(uKey)) {
        MoveTo(*iTarget);
        return true;
    }
    return uVk == VK_UP || uVk == VK_DOWN || uVk == VK_LEFT || uVk == VK_RIGHT;
}

bool ComboBox::OnChar(UINT uChar) {
    if (uChar < 0x20 || uChar == 0x7F)
        return false;
    INT i = m_list.TypeAhead(static_cast<char32_t>(uChar), GetTickCount());
    if (i >= 0)
        MoveTo(i);
    return true;
}

void ComboBox::OnSetFocus() {
    m_bFocused = true;
    Invalidate();
    Notify(CBN_SETFOCUS);
}

void ComboBox::OnKillFocus() {
    m_bFocused = false;
    CloseUp(false);
    if (!IsAlive())
        return;
    Invalidate();
    Notify(CBN_KILLFOCUS);
}

void ComboBox::OnEnable(bool bEnabled) {
    if (!bEnabled)
        CloseUp(false);
    Invalidate();
}

void ComboBox::OnNcDestroy() {
    if (IsWindow(m_hList))
        DestroyWindow(m_hList);
}

void ComboBox::PaintList(HDC hdc) {
    HBRUSH hbr = ControlColor(hdc, WM_CTLCOLORLISTBOX);
    m_list.Paint(hdc, hbr, GetTextColor(hdc), false, true);
}

// A well around the field and the button; the field shows the selected item, in the
// highlight colours with the focus mark while focused and closed.
void ComboBox::OnPaint(HDC hdc) {
    bool bEnabled = IsEnabled();
    RECT rcInner = gfx::DrawEdgeLook(hdc, ClientRect(), gfx::Edge::Well);
    RECT rcButton{std::max<INT>(rcInner.right - kButtonWidth, rcInner.left), rcInner.top,
                  rcInner.right, rcInner.bottom};
    RECT rcField{rcInner.left, rcInner.top, rcButton.left, rcInner.bottom};
    HBRUSH hbr = ControlColor(hdc, WM_CTLCOLORLISTBOX);
    COLORREF crText = GetTextColor(hdc);
    if (bEnabled)
        FillRect(hdc, &rcField, hbr);
    else
        FillSolidRect(hdc, &rcField, GetSysColor(COLOR_BTNFACE));
    RECT rcText{rcField.left + 1, rcField.top + 1, rcField.right - 1, rcField.bottom - 1};
    bool bHighlight = bEnabled && m_bFocused && !m_bDropped;
    if (bHighlight) {
        FillSolidRect(hdc, &rcText, GetSysColor(COLOR_HIGHLIGHT));
        crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT rcLabel{rcText.left + 1, rcText.top, rcText.right, rcText.bottom};
    gfx::DrawLabel(hdc, Text(), rcLabel, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true,
                   bEnabled ? crText : GetSysColor(COLOR_GRAYTEXT));
    if (bHighlight)
        gfx::DrawFocusMark(hdc, rcText);
    RECT rcGlyph = gfx::DrawPushButtonFace(hdc, rcButton, m_bHeldSinceDrop, false);
    POINT ptCentre{(rcGlyph.left + rcGlyph.right) / 2, (rcGlyph.top + rcGlyph.bottom) / 2};
    gfx::DrawVerticalArrow(hdc, ptCentre, false,
                           GetSysColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

} // namespace

WNDCLASSA ComboBoxWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<ComboBox>;
    wc.lpszClassName = WC_COMBOBOX;
    return wc;
}

WNDCLASSA ComboListWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<ComboList>;
    wc.lpszClassName = kListClass;
    return wc;
}

} // namespace gyro::win
