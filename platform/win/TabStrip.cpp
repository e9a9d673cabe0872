// The tab strip (SysTabControl32) of a property sheet: one row of tabs with captions
// along the top of a raised panel, the selected tab drawn larger and joined to it.
//
// The user selects with a press on a tab, with Left/Right (Home/End) and with Ctrl+Tab
// and Ctrl+Shift+Tab, which go round; each asks the parent first (TCN_SELCHANGING, a
// non-zero answer refuses) and tells it after (TCN_SELCHANGE). Tabs that do not fit in
// the width are cut off; there is no second row and no scrolling.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace gyro::win {

namespace {

constexpr INT kPadX = 6;   // caption to the tab's sides
constexpr INT kPadY = 3;   // caption to the tab's top and bottom
constexpr INT kRowTop = 2; // room above the row for the selected tab to rise
// Equal to kRowTop, so the selected tab's top comes out at y 0; a larger value would push it out
// of the window.
constexpr INT kSelectedGrow = 2;
constexpr INT kPageMargin = 4; // the panel's edge and a gap around a page

struct Tab {
    std::string text;
    LPARAM lParam = 0;
};

// Messages from the owner change the tabs and the selection silently, while mouse and keys go
// through UserSelect, which involves the parent. Tab rectangles are not stored: painting, hit
// testing and TCM_GETITEMRECT work them out from the captions and the font, so a new caption moves
// the tabs after it without further bookkeeping.
class TabStrip : public Control {
public:
    TabStrip(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    void OnLButtonDown(POINT pt, WPARAM wKeys) override;
    bool OnKeyDown(UINT uVk) override;
    void OnSetFocus() override { m_bFocused = true, Invalidate(); }
    void OnKillFocus() override { m_bFocused = false, Invalidate(); }
    LRESULT OnGetDlgCode() override;

private:
    INT Count() const { return static_cast<INT>(m_tabs.size()); }
    // The cast makes an index sent as -1 negative again, so it is refused rather than taken as a
    // huge number.
    bool IsIndex(WPARAM wIndex) const {
        return static_cast<INT>(wIndex) >= 0 && static_cast<INT>(wIndex) < Count();
    }
    INT RowHeight() const;
    INT RowBottom() const { return kRowTop + RowHeight(); }
    // The tab's rectangle in the row (the selected one is drawn larger than this).
    RECT TabRect(INT iTab) const;
    RECT SelectedRect() const;
    INT TabAt(POINT pt) const;

    LRESULT Insert(INT iAt, const TCITEMA& item);
    LRESULT Delete(INT iTab);
    bool Get(INT iTab, TCITEMA& item) const;
    bool Set(INT iTab, const TCITEMA& item);
    LRESULT SetSelection(INT iTab);
    // As the user does it: asks, moves, tells.
    void UserSelect(INT iTab);
    UINT Ask(UINT uCode);
    void AdjustRect(bool bLarger, RECT& rc) const;

    void PaintTab(HDC hdc, RECT rc, const Tab& tab, bool bSelected) const;
    void PaintPanel(HDC hdc) const;

    std::vector<Tab> m_tabs;
    // An index into m_tabs, or -1 for none; whatever adds or removes tabs must keep it in step.
    INT m_iSelected = -1;
    bool m_bFocused = false;
};

// Measures with the control's font.
class MeasureDC {
public:
    explicit MeasureDC(HFONT hFont) : m_hdc(CreateCompatibleDC(HDC())) {
        // The old font is kept because the destructor must select it back before it deletes the
        // DC.
        m_hOld = SelectObject(m_hdc, HGDIOBJ(hFont));
    }
    ~MeasureDC() {
        SelectObject(m_hdc, m_hOld);
        DeleteDC(m_hdc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    SIZE Extent(const std::string& text) const {
        SIZE size{0, 0};
        // An empty caption is measured as a space to get the font's height; its width is then set
        // back to zero.
        LPCSTR psz = text.empty() ? " " : text.c_str();
        GetTextExtentPoint32A(m_hdc, psz, static_cast<INT>(std::strlen(psz)), &size);
        if (text.empty())
            size.cx = 0;
        return size;
    }

private:
    HDC m_hdc;
    HGDIOBJ m_hOld;
};

// An empty optional marks a message that is not handled here. The item pointer is just a cast of
// lParam, and is tested for null in each case that reads through it.
std::optional<LRESULT> TabStrip::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* pItem = reinterpret_cast<TCITEMA*>(lParam);
    auto iIndex = static_cast<INT>(wParam);
    switch (uMsg) {
    case TCM_GETITEMCOUNT:
        return Count();
    case TCM_INSERTITEMA:
        return pItem ? Insert(iIndex, *pItem) : -1;
    case TCM_GETITEMA:
        return pItem && Get(iIndex, *pItem) ? TRUE : FALSE;
    case TCM_SETITEMA:
        return pItem && Set(iIndex, *pItem) ? TRUE : FALSE;
    case TCM_DELETEITEM:
        return Delete(iIndex);
    case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_iSelected = -1;
        Invalidate();
        return TRUE;
    case TCM_GETITEMRECT:
        if (!lParam || !IsIndex(wParam))
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = TabRect(iIndex);
        return TRUE;
    case TCM_GETCURSEL:
        return m_iSelected;
    case TCM_SETCURSEL:
        return SetSelection(iIndex);
    case TCM_HITTEST: {
        if (!lParam)
            return -1;
        auto* pInfo = reinterpret_cast<TCHITTESTINFO*>(lParam);
        INT iTab = TabAt(pInfo->pt);
        pInfo->flags = iTab < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return iTab;
    }
    case TCM_ADJUSTRECT:
        if (lParam)
            AdjustRect(wParam != 0, *reinterpret_cast<RECT*>(lParam));
        return 0;
    default:
        return std::nullopt;
    }
}

INT TabStrip::RowHeight() const {
    return MeasureDC(Font()).Extent("Ag").cy + 2 * kPadY;
}

// Adds up the widths of the tabs before it. With captions 30 and 40 wide, tab 0 spans 2 to 44 and
// tab 1 spans 44 to 96. The index must be valid, as it is used unchecked; the start at
// kSelectedGrow leaves room for tab 0 to grow to the left.
RECT TabStrip::TabRect(INT iTab) const {
    MeasureDC measure(Font());
    INT x = kSelectedGrow;
    for (INT i = 0; i < iTab; ++i)
        x += measure.Extent(m_tabs[static_cast<std::size_t>(i)].text).cx + 2 * kPadX;
    INT cx = measure.Extent(m_tabs[static_cast<std::size_t>(iTab)].text).cx + 2 * kPadX;
    return RECT{x, kRowTop, x + cx, RowBottom()};
}

// Needs a selection. Tab 0 from 2 to 44 becomes 0 to 46, and the bottom goes one pixel into the
// panel.
RECT TabStrip::SelectedRect() const {
    RECT rc = TabRect(m_iSelected);
    return RECT{rc.left - kSelectedGrow, rc.top - kSelectedGrow, rc.right + kSelectedGrow,
                rc.bottom + 1};
}

// The selected tab first: it covers the edges of its neighbours.
INT TabStrip::TabAt(POINT pt) const {
    // With tab 0 selected and drawn up to 46, a press at x 45 belongs to it although tab 1 starts
    // at 44.
    if (m_iSelected >= 0) {
        RECT rc = SelectedRect();
        if (PtInRect(&rc, pt))
            return m_iSelected;
    }
    for (INT i = 0; i < Count(); ++i) {
        RECT rc = TabRect(i);
        if (PtInRect(&rc, pt))
            return i;
    }
    return -1;
}

LRESULT TabStrip::Insert(INT iAt, const TCITEMA& item) {
    if (iAt < 0)
        return -1;
    // An index past the end appends, and the index really used is returned.
    iAt = std::min(iAt, Count());
    Tab tab;
    if ((item.mask & TCIF_TEXT) && item.pszText)
        tab.text = item.pszText;
    if (item.mask & TCIF_PARAM)
        tab.lParam = item.lParam;
    m_tabs.insert(m_tabs.begin() + iAt, std::move(tab));
    // With none selected, tab 0 becomes the selected one and the parent is not told. Otherwise,
    // with tab 1 selected, an insert at 0 or 1 moves the selection to 2, and an insert at 2 leaves
    // it.
    if (m_iSelected < 0)
        m_iSelected = 0;
    else if (iAt <= m_iSelected)
        ++m_iSelected; // the same tab stays selected
    Invalidate();
    return iAt;
}

LRESULT TabStrip::Delete(INT iTab) {
    if (iTab < 0 || iTab >= Count())
        return FALSE;
    m_tabs.erase(m_tabs.begin() + iTab);
    // Removing the selected tab leaves none selected; no neighbour takes over and no notification
    // is sent.
    if (iTab == m_iSelected)
        m_iSelected = -1;
    else if (iTab < m_iSelected)
        --m_iSelected;
    Invalidate();
    return TRUE;
}

bool TabStrip::Get(INT iTab, TCITEMA& item) const {
    if (iTab < 0 || iTab >= Count())
        return false;
    const Tab& tab = m_tabs[static_cast<std::size_t>(iTab)];
    if ((item.mask & TCIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        // Cuts the caption to the caller's buffer with room for the terminator: "General" with
        // cchTextMax 5 gives "Gene".
        std::size_t n = std::min(tab.text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, tab.text.data(), n);
        item.pszText[n] = '\0';
    }
    if (item.mask & TCIF_PARAM)
        item.lParam = tab.lParam;
    return true;
}

bool TabStrip::Set(INT iTab, const TCITEMA& item) {
    if (iTab < 0 || iTab >= Count())
        return false;
    Tab& tab = m_tabs[static_cast<std::size_t>(iTab)];
    // A null text with TCIF_TEXT clears the caption; without the flag the caption stays.
    if (item.mask & TCIF_TEXT)
        tab.text = item.pszText ? item.pszText : "";
    if (item.mask & TCIF_PARAM)
        tab.lParam = item.lParam;
    Invalidate();
    return true;
}

// Returns the previous selection, so -1 means either a bad index or that none was selected. It
// sends no notification, which lets the parent call it while handling one.
LRESULT TabStrip::SetSelection(INT iTab) {
    if (iTab < 0 || iTab >= Count())
        return -1;
    INT iOld = std::exchange(m_iSelected, iTab);
    if (iOld != iTab)
        Invalidate();
    return iOld;
}

UINT TabStrip::Ask(UINT uCode) {
    NMHDR hdr;
    hdr.hwndFrom = Handle();
    hdr.idFrom = static_cast<UINT_PTR>(Id());
    hdr.code = uCode;
    // The send returns after the parent has handled it, so the header can live on the stack. The
    // parent may change the tabs or destroy the strip meanwhile.
    return static_cast<UINT>(
        SendMessageA(Parent(), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)));
}

void TabStrip::UserSelect(INT iTab) {
    // Choosing the selected tab again ends here, so the parent is not asked to leave a page it
    // stays on.
    if (iTab < 0 || iTab >= Count() || iTab == m_iSelected)
        return;
    bool bRefused = Ask(TCN_SELCHANGING) != 0;
    // The parent's handler may have destroyed the strip or deleted tabs, so both are tested again
    // before the selection moves.
    if (bRefused || !IsAlive() || iTab >= Count())
        return;
    SetSelection(iTab);
    // Sent after the move, so a parent that reads TCM_GETCURSEL gets the new tab.
    Ask(TCN_SELCHANGE);
}

void TabStrip::OnLButtonDown(POINT pt, WPARAM) {
    INT iTab = TabAt(pt);
    if (iTab < 0)
        return;
    // Taking the focus runs other handlers, which may destroy or disable the strip; hence the test
    // that follows.
    SetFocus(Handle());
    if (IsAlive() && IsEnabled())
        UserSelect(iTab);
}

bool TabStrip::OnKeyDown(UINT uVk) {
    // Also keeps the remainder for Ctrl+Tab from dividing by zero.
    if (Count() == 0)
        return false;
    // With none selected, moves count from tab 0, so Right goes to tab 1 if there is one.
    INT iFrom = std::max(m_iSelected, 0);
    bool bControl = GetKeyState(VK_CONTROL) < 0;
    switch (uVk) {
    case VK_LEFT:
    case VK_UP:
        // The arrows stop at the ends: there the result is the current tab, which UserSelect
        // ignores, but the key still counts as handled.
        UserSelect(std::max(iFrom - 1, 0));
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        UserSelect(std::min(iFrom + 1, Count() - 1));
        return true;
    case VK_HOME:
        UserSelect(0);
        return true;
    case VK_END:
        UserSelect(Count() - 1);
        return true;
    case VK_TAB:
        if (!bControl)
            return false;
        // Going back adds Count() - 1 to avoid a negative remainder. With four tabs, back from 0
        // is (0 + 3) % 4 = 3, and on from 3 is (3 + 1) % 4 = 0.
        UserSelect((iFrom + (GetKeyState(VK_SHIFT) < 0 ? Count() - 1 : 1)) % Count());
        return true;
    default:
        return false;
    }
}

// Tab with Ctrl held moves between the tabs; a plain Tab is the dialog's.
LRESULT TabStrip::OnGetDlgCode() {
    // DLGC_WANTARROWS keeps the dialog manager from using the arrows to move the focus, so they
    // reach OnKeyDown.
    return DLGC_WANTARROWS | (GetKeyState(VK_CONTROL) < 0 ? DLGC_WANTTAB : 0);
}

// Turns the strip's rectangle into the page's, or back when bLarger is set. With text 13 high the
// row ends at 21 and iTop is 25, so a strip of 0, 0, 200, 150 gives a page of 4, 25, 196, 146.
void TabStrip::AdjustRect(bool bLarger, RECT& rc) const {
    INT iTop = RowBottom() + kPageMargin;
    if (bLarger) {
        rc.left -= kPageMargin, rc.top -= iTop, rc.right += kPageMargin, rc.bottom += kPageMargin;
        return;
    }
    rc.left += kPageMargin, rc.top += iTop, rc.right -= kPageMargin, rc.bottom -= kPageMargin;
    // A strip too small for the margins gives an empty page rectangle rather than an inverted one.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
}

void TabStrip::OnPaint(HDC hdc) {
    RECT rc = ClientRect();
    HBRUSH hbrBack = ControlColor(hdc, WM_CTLCOLORSTATIC);
    RECT rcRow{0, 0, rc.right, RowBottom()};
    FillRect(hdc, &rcRow, hbrBack);
    // The panel comes before the tabs and the selected tab last, because that tab paints over the
    // panel's top edge and its neighbours' sides.
    PaintPanel(hdc);
    for (INT i = 0; i < Count(); ++i)
        if (i != m_iSelected)
            PaintTab(hdc, TabRect(i), m_tabs[static_cast<std::size_t>(i)], false);
    if (m_iSelected >= 0)
        PaintTab(hdc, SelectedRect(), m_tabs[static_cast<std::size_t>(m_iSelected)], true);
}

void TabStrip::PaintPanel(HDC hdc) const {
    RECT rc = ClientRect();
    RECT rcPanel{0, RowBottom(), rc.right, rc.bottom};
    FillRect(hdc, &rcPanel, GetSysColorBrush(COLOR_3DFACE));
    gfx::DrawEdgeLook(hdc, rcPanel, gfx::Edge::Raised);
}

// Highlight on the left and the top with a cut corner, shadows on the right; no line at
// the bottom, so the selected tab runs into the panel.
void TabStrip::PaintTab(HDC hdc, RECT rc, const Tab& tab, bool bSelected) const {
    // Each line is a filled rectangle, with right and bottom left out, so a one pixel line needs a
    // side of one.
    auto line = [hdc](INT l, INT t, INT r, INT b, INT iColor) {
        RECT rcLine{l, t, r, b};
        FillRect(hdc, &rcLine, GetSysColorBrush(iColor));
    };
    // The face stops two pixels short of the right side, where the two shadow columns go.
    line(rc.left + 1, rc.top + 1, rc.right - 2, rc.bottom, COLOR_3DFACE);
    line(rc.left, rc.top + 2, rc.left + 1, rc.bottom, COLOR_3DHIGHLIGHT);
    line(rc.left + 1, rc.top + 1, rc.left + 2, rc.top + 2, COLOR_3DHIGHLIGHT);
    line(rc.left + 2, rc.top, rc.right - 2, rc.top + 1, COLOR_3DHIGHLIGHT);
    line(rc.right - 2, rc.top + 1, rc.right - 1, rc.bottom, COLOR_3DSHADOW);
    line(rc.right - 1, rc.top + 2, rc.right, rc.bottom, COLOR_3DDKSHADOW);
    if (bSelected) // over the panel's top edge
        line(rc.left + 1, RowBottom(), rc.right - 2, RowBottom() + 2, COLOR_3DFACE);
    // Measured from the tab's own top, so the selected caption sits two pixels higher along with
    // its tab.
    RECT rcText{rc.left + kPadX, rc.top, rc.right - kPadX, rc.top + RowHeight()};
    gfx::DrawLabel(hdc, tab.text, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsEnabled(),
                   GetSysColor(COLOR_BTNTEXT));
    if (bSelected && m_bFocused) {
        RECT rcFocus{rc.left + kPadX - 2, rc.top + 2, rc.right - kPadX + 2,
                     rc.top + RowHeight() - 1};
        gfx::DrawFocusMark(hdc, rcFocus);
    }
}

} // namespace

WNDCLASSA TabStripWindowClass() {
    WNDCLASSA wc;
    // With this style the second press of a double click comes as WM_LBUTTONDBLCLK instead of
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlProc<TabStrip>;
    wc.lpszClassName = WC_TABCONTROL;
    return wc;
}

} // namespace gyro::win
