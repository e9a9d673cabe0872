// The LISTBOX class with single selection: items sorted with LBS_SORT or in the order
// given, a vertical scroll bar while not all fit, selection by clicks, drags, keys
// (arrows, Page Up/Down, Home, End) and typed initials, the wheel to scroll. With
// LBS_NOTIFY the parent hears of the user's changes (LBN_SELCHANGE) and of double
// clicks on an item (LBN_DBLCLK, after the selection the first click made); messages
// never notify.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "ListCore.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"

#include <cstring>

namespace gyro::win {

namespace {

constexpr INT kWheelRows = 3;

// Turns messages into calls on ListCore, which holds the items, selection and scroll position and
// draws them. Taking the focus or notifying the parent runs foreign handlers that may destroy the
// window, so code that goes on afterwards checks IsAlive first.
class ListBox : public Control {
public:
    ListBox(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    void OnLButtonDoubleClick(POINT pt, WPARAM wKeys) override;
    void OnMouseMove(POINT pt, WPARAM wKeys) override;
    void OnLButtonUp(POINT pt, WPARAM wKeys) override;
    // Reached whenever the capture goes, including through the list's own ReleaseCapture, so a
    // drag cannot outlive it.
    void OnCaptureChanged() override { m_bTracking = false, m_list.EndThumbDrag(); }
    bool OnKeyDown(UINT uVk) override;
    bool OnChar(UINT uChar) override;
    // The repaint is needed because OnPaint draws according to HasFocus. Both focus notifications
    // go out even without LBS_NOTIFY.
    void OnSetFocus() override { Invalidate(), Notify(LBN_SETFOCUS); }
    void OnKillFocus() override { Invalidate(), Notify(LBN_KILLFOCUS); }
    LRESULT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
    std::optional<LRESULT> ItemMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Layout();
    // The user's choice: scrolled into view, LBN_SELCHANGE when it changed.
    void Choose(INT i);
    void SetSelection(INT i);
    void NotifyIfAsked(WORD wCode) const {
        if (Style() & LBS_NOTIFY)
            Notify(wCode);
    }

    ListCore m_list;
    // True from a press on an item or the thumb until the release or the loss of the capture;
    // moves are ignored otherwise.
    bool m_bTracking = false;
    bool m_bInSetFont = false;
};

std::optional<LRESULT> ListBox::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SIZE:
        Layout();
        return std::nullopt;
    case WM_SETFONT: {
        if (m_bInSetFont)
            return std::nullopt;
        // OnMessage can bring the same message back to this function. The flag makes the inner
        // call return nullopt, so the general handling takes place instead of endless recursion.
        // Layout has to follow, as the row height comes from the new font.
        m_bInSetFont = true;
        LRESULT result = OnMessage(uMsg, wParam, lParam);
        m_bInSetFont = false;
        Layout();
        return result;
    }
    case WM_MOUSEWHEEL:
        // Whole notches only, as the division comes first: 120 moves the top up 3 rows, -240 moves
        // it down 6, and 60 gives 0.
        m_list.SetTop(m_list.Top() - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows);
        Invalidate();
        return 0;
    default:
        return ItemMessage(uMsg, wParam, lParam);
    }
}

std::optional<LRESULT> ListBox::ItemMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto i = static_cast<INT>(wParam);
    // Both parameters are converted up front, but each case uses only those that have a meaning
    // for it. A null string counts as empty; for LB_SETITEMDATA lParam is plain data and psz is
    // never read.
    LPCSTR psz = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    switch (uMsg) {
    case LB_ADDSTRING:
        return Invalidate(), m_list.Add(psz, (Style() & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return Invalidate(), m_list.Insert(i, psz);
    case LB_DELETESTRING:
        return Invalidate(), m_list.Delete(i);
    case LB_RESETCONTENT:
        return Invalidate(), m_list.Clear(), 0;
    case LB_GETCOUNT:
        return m_list.Count();
    case LB_GETCURSEL:
        return m_list.Selected();
    case LB_SETCURSEL:
        SetSelection(i);
        return m_list.IsValid(i) ? i : LB_ERR;
    case LB_GETTEXT:
        if (!m_list.IsValid(i) || !lParam)
            return LB_ERR;
        // The caller's buffer must hold the text and its terminator. For "abc" 4 bytes are copied
        // and 3 is returned, the length that LB_GETTEXTLEN gives, so a caller has to add one.
        std::memcpy(reinterpret_cast<char*>(lParam), m_list.TextAt(i).c_str(),
                    m_list.TextAt(i).size() + 1);
        return static_cast<LRESULT>(m_list.TextAt(i).size());
    case LB_GETTEXTLEN:
        return m_list.IsValid(i) ? static_cast<LRESULT>(m_list.TextAt(i).size()) : LB_ERR;
    case LB_FINDSTRING:
        return m_list.FindPrefix(i, psz);
    case LB_FINDSTRINGEXACT:
        return m_list.FindExact(i, psz);
    case LB_SELECTSTRING: {
        INT iFound = m_list.FindPrefix(i, psz);
        // When nothing matches, the selection and the view stay as they are.
        if (iFound >= 0)
            SetSelection(iFound);
        return iFound;
    }
    case LB_GETTOPINDEX:
        return m_list.Top();
    case LB_SETTOPINDEX:
        if (!m_list.IsValid(i))
            return LB_ERR;
        return m_list.SetTop(i), Invalidate(), 0;
    case LB_GETITEMHEIGHT:
        return m_list.ItemHeight();
    case LB_GETITEMDATA:
        // Stored data equal to LB_ERR cannot be told from a bad index.
        return m_list.IsValid(i) ? m_list.DataAt(i) : LB_ERR;
    case LB_SETITEMDATA:
        if (!m_list.IsValid(i))
            return LB_ERR;
        return m_list.SetDataAt(i, lParam), TRUE;
    default:
        return std::nullopt;
    }
}

// Has to run after each change of size or font, since ListCore works with the row height and
// client size given here.
void ListBox::Layout() {
    RECT rc = ClientRect();
    m_list.SetGeometry(ListItemHeight(Font()), SIZE{rc.right, rc.bottom});
    Invalidate();
}

void ListBox::SetSelection(INT i) {
    m_list.Select(i);
    m_list.EnsureVisible(i);
    Invalidate();
}

void ListBox::Choose(INT i) {
    if (!m_list.IsValid(i))
        return;
    // Compared before SetSelection overwrites the old index. Choosing the selected item again
    // still scrolls it into view but sends nothing. The notification comes last because the parent
    // may destroy the list while handling it.
    bool bChanged = i != m_list.Selected();
    SetSelection(i);
    if (bChanged)
        NotifyIfAsked(LBN_SELCHANGE);
}

void ListBox::OnLButtonDown(POINT pt, WPARAM) {
    SetFocus(Handle());
    if (!IsAlive())
        return;
    ListCore::Hit hit = m_list.HitTest(pt);
    if (m_list.PressScrollPart(hit.part, pt)) {
        Invalidate();
    } else if (hit.part == ListCore::Part::Item) {
        Choose(hit.iItem);
    }
    // Only a press on an item or the thumb starts tracking; other parts of the scroll bar act
    // once, on the press.
    if (!IsAlive() || (hit.part != ListCore::Part::Item && !m_list.IsDraggingThumb()))
        return;
    SetCapture(Handle());
    // SetCapture can be refused, and its result does not show that, so the actual holder is
    // compared.
    m_bTracking = GetCapture() == Handle();
}

// This message replaces the second press. Away from an item it is handled as a plain press, so
// quick clicks on the scroll bar are not lost. The item is chosen again because the pointer may
// have moved a little, onto a neighbouring row.
void ListBox::OnLButtonDoubleClick(POINT pt, WPARAM wKeys) {
    ListCore::Hit hit = m_list.HitTest(pt);
    if (hit.part != ListCore::Part::Item)
        return OnLButtonDown(pt, wKeys);
    Choose(hit.iItem);
    if (IsAlive())
        NotifyIfAsked(LBN_DBLCLK);
}

// A drag moves the selection over the items in view, the thumb the view.
void ListBox::OnMouseMove(POINT pt, WPARAM) {
    if (!m_bTracking)
        return;
    if (m_list.IsDraggingThumb())
        return m_list.DragThumb(pt), Invalidate();
    ListCore::Hit hit = m_list.HitTest(pt);
    if (hit.part == ListCore::Part::Item)
        Choose(hit.iItem);
}

void ListBox::OnLButtonUp(POINT, WPARAM) {
    m_list.EndThumbDrag();
    if (!m_bTracking)
        return;
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns. The capture
    // is released only if it is still the list's own, since ReleaseCapture takes it from whichever
    // window holds it.
    m_bTracking = false;
    if (GetCapture() == Handle())
        ReleaseCapture();
}

// Left and Right act as Up and Down. A key without a target returns false and is left unhandled.
bool ListBox::OnKeyDown(UINT uVk) {
    UINT uKey = uVk == VK_LEFT ? VK_UP : uVk == VK_RIGHT ? VK_DOWN : uVk;
    if (std::optional<INT> iTarget = m_list.KeyTarget(uKey)) {
        Choose(*iTarget);
        return true;
    }
    return false;
}

// The router already holds back codes below 0x20 but lets 0x7F through, so both are refused here.
// Any other character counts as handled, even if no item matches.
bool ListBox::OnChar(UINT uChar) {
    if (uChar < 0x20 || uChar == 0x7F)
        return false;
    Choose(m_list.TypeAhead(static_cast<char32_t>(uChar), GetTickCount()));
    return true;
}

void ListBox::OnPaint(HDC hdc) {
    // Must come before GetTextColor: the parent may set the text colour of the device context
    // while answering WM_CTLCOLORLISTBOX.
    HBRUSH hbr = ControlColor(hdc, WM_CTLCOLORLISTBOX);
    m_list.Paint(hdc, hbr, GetTextColor(hdc), HasFocus(), IsEnabled());
}

} // namespace

WNDCLASSA ListBoxWindowClass() {
    WNDCLASSA wc;
    // Without this style the router never turns a second press into a double click, and LBN_DBLCLK
    // would not be sent for mouse input.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<ListBox>;
    wc.lpszClassName = WC_LISTBOX;
    return wc;
}

} // namespace gyro::win
