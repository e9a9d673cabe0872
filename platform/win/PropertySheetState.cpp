/*
 * Holds the state of a property sheet and answers its messages. The constructor copies the pages,
 * SheetTemplate describes the sheet's dialog, and WM_INITDIALOG then fills the tab strip, computes
 * the layout and shows the first page. Page changes ask the old page through LeaveCurrent and go
 * on to ShowPage, which makes a page's window when it is first needed. OK, Apply and Cancel notify
 * the pages made so far, and Close ends the sheet. A page may destroy the sheet from inside a
 * notification, so IsWindow(m_hSheet) is tested again before the work goes on.
 */
#include "PropertySheetState.h"

#include "DialogState.h"
#include "Input.h"
#include "MessageLoop.h"
#include "Window.h"
#include "platform/gfx/Rect.h"

#include <algorithm>
#include <cstdint>

namespace gyro::win {

namespace {

// The sheet's spacing, in its dialog units.
constexpr LONG kMargin = 7;
constexpr LONG kButtonWidth = 50;
constexpr LONG kButtonHeight = 14;
constexpr LONG kButtonGap = 4;

// What a page's template loses inside a sheet, and what it gains.
constexpr DWORD kPageDropped = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
// Pages are made hidden, since WS_VISIBLE is dropped; ShowPage shows them after PSN_SETACTIVE.
constexpr DWORD kPageAdded = WS_CHILD | DS_CONTROL;

DialogItemTemplate SheetItem(LPCSTR pszClass, LPCSTR pszText, INT iId, DWORD dwStyle) {
    DialogItemTemplate item;
    item.className = pszClass;
    item.text = pszText;
    item.id = iId;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle;
    return item;
}

// The template is copied, so the caller's need not outlive the call. False when there is none to
// load.
bool LoadPageTemplate(const PROPSHEETPAGEA& psp, DialogTemplate& page) {
    if (psp.dwFlags & PSP_DLGINDIRECT) {
        if (!psp.pResource)
            return false;
        page = *psp.pResource;
        return true;
    }
    return LoadDialogTemplate(HMODULE(psp.hInstance), psp.uTemplateId, &page);
}

// The dialog-unit rectangle of the sheet in pixels.
RECT Mapped(HWND hSheet, LONG x, LONG y, LONG cx, LONG cy) {
    RECT rc{x, y, x + cx, y + cy};
    MapDialogRect(hSheet, &rc);
    return rc;
}

void MoveTo(HWND hWnd, const RECT& rc) {
    MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
}

// Gives the sheet that client size, centred over its owner (or the screen).
void FitSheet(HWND hSheet, SIZE client) {
    RECT rcWindow, rcClient;
    GetWindowRect(hSheet, &rcWindow);
    GetClientRect(hSheet, &rcClient);
    // The window's size less its client size is what the frame takes. If a window 306 wide has a
    // client area of 300, a client width of 400 needs a window of 406.
    SIZE size{client.cx + (rcWindow.right - rcWindow.left) - rcClient.right,
              client.cy + (rcWindow.bottom - rcWindow.top) - rcClient.bottom};
    RECT rcOver{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND hOwner = GetParent(hSheet))
        GetWindowRect(hOwner, &rcOver);
    // Over an owner from 100 to 500, a sheet 300 wide starts at 100 + (400 - 300) / 2 = 150. A
    // negative result becomes 0, which keeps the title bar on the screen.
    INT x = rcOver.left + (rcOver.right - rcOver.left - size.cx) / 2;
    INT y = rcOver.top + (rcOver.bottom - rcOver.top - size.cy) / 2;
    MoveWindow(hSheet, std::max(x, 0), std::max(y, 0), size.cx, size.cy, FALSE);
}

bool IsInside(HWND hAncestor, HWND hWnd) {
    return hWnd && (hWnd == hAncestor || IsChild(hAncestor, hWnd));
}

// GetKeyState sets the high bit for a key that is down, which makes the SHORT negative.
bool IsKeyDown(UINT uVk) {
    return GetKeyState(static_cast<INT>(uVk)) < 0;
}

} // namespace

// Stops at the first page whose template cannot be loaded and leaves m_bLoaded unset. The
// destructor still runs then and releases the pages copied so far.
PropertySheetState::PropertySheetState(const PROPSHEETHEADERA& header) : m_header(header) {
    m_strCaption = header.pszCaption ? header.pszCaption : "";
    m_header.pszCaption = nullptr;
    m_header.ppsp = nullptr; // the caller's; the pages are copied below
    // Sized once, before pointers into the elements are taken.
    m_pages.resize(header.ppsp ? header.nPages : 0);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        SheetPage& page = m_pages[i];
        page.psp = header.ppsp[i];
        if (!LoadPageTemplate(page.psp, page.page))
            return;
        page.psp.pResource = &page.page; // stays valid: the vector is never resized again
        page.strTitle = (page.psp.dwFlags & PSP_USETITLE) && page.psp.pszTitle ? page.psp.pszTitle
                                                                               : page.page.caption;
        // Points at the sheet's own copy, so the caller's string is no longer needed. Without
        // PSP_USETITLE the page sees null, though strTitle holds the template's caption.
        page.psp.pszTitle = (page.psp.dwFlags & PSP_USETITLE) ? page.strTitle.c_str() : nullptr;
        page.page.style = (page.page.style & ~kPageDropped) | kPageAdded;
        page.page.exStyle &= ~WS_EX_DLGMODALFRAME;
    }
    // A sheet without pages counts as not loaded; SheetTemplate needs a first page to read from.
    m_bLoaded = !m_pages.empty();
}

// Each page with a callback is released, even one whose window was never made.
PropertySheetState::~PropertySheetState() {
    for (SheetPage& page : m_pages)
        if ((page.psp.dwFlags & PSP_USECALLBACK) && page.psp.pfnCallback)
            page.psp.pfnCallback(HWND(), PSPCB_RELEASE, &page.psp);
}

DialogTemplate PropertySheetState::SheetTemplate() const {
    const DialogTemplate& first = m_pages.front().page;
    DialogTemplate sheet;
    sheet.extended = first.extended;
    // DS_SETFONT is taken over together with the font, so the sheet's dialog units follow those of
    // its first page.
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (first.style & DS_SETFONT);
    sheet.exStyle = WS_EX_CONTROLPARENT;
    sheet.caption = m_strCaption;
    sheet.fontName = first.fontName;
    sheet.pointSize = first.pointSize;
    sheet.weight = first.weight;
    sheet.italic = first.italic;
    sheet.charSet = first.charSet;
    sheet.items.push_back(SheetItem(WC_BUTTON, "OK", IDOK, WS_GROUP | BS_DEFPUSHBUTTON));
    sheet.items.push_back(SheetItem(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON));
    if (!(m_header.dwFlags & PSH_NOAPPLYNOW))
        sheet.items.push_back(
            SheetItem(WC_BUTTON, "&Apply", ID_APPLY_NOW, BS_PUSHBUTTON | WS_DISABLED));
    // Each page goes on top, above the tab strip at the bottom, which leaves the page
    // out of its painting. Tab goes round: tab strip, page, OK, Cancel, Apply.
    sheet.items.push_back(SheetItem(WC_TABCONTROL, "", IDC_SHEET_TABS, WS_GROUP | WS_CLIPSIBLINGS));
    return sheet;
}

// Null as long as no page has been shown.
HWND PropertySheetState::Current() const {
    return m_iCurrent >= 0 ? m_pages[static_cast<std::size_t>(m_iCurrent)].hWnd : HWND();
}

HWND PropertySheetState::Tabs() const {
    return GetDlgItem(m_hSheet, IDC_SHEET_TABS);
}

// An empty answer means the message was not handled, and the dialog procedure then returns FALSE.
// The handle is stored first because the methods called from here use m_hSheet.
std::optional<LRESULT> PropertySheetState::OnMessage(HWND hSheet, UINT uMsg, WPARAM wParam,
                                                     LPARAM lParam) {
    m_hSheet = hSheet;
    switch (uMsg) {
    case WM_INITDIALOG:
        OnInit();
        // FALSE tells the dialog manager not to set the focus itself; OnInit has chosen the tab
        // strip.
        return FALSE;
    case WM_NOTIFY:
        return lParam ? OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) : std::nullopt;
    case WM_COMMAND:
        return HIWORD(wParam) == BN_CLICKED ? OnCommand(LOWORD(wParam)) : std::nullopt;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        MarkChanged(HWND(static_cast<std::uint32_t>(wParam)), uMsg == PSM_CHANGED);
        return TRUE;
    case PSM_SETCURSEL:
        return static_cast<INT>(wParam) >= 0 && static_cast<INT>(wParam) < Count() &&
                       ChangePage(static_cast<INT>(wParam))
                   ? TRUE
                   : FALSE;
    case PSM_APPLY:
        return Apply(false) ? TRUE : FALSE;
    case PSM_PRESSBUTTON: {
        // In the order of the PSBTN_ codes 3, 4 and 5, so code 4 gives index 1, the Apply button.
        // The range check above keeps the index within the table.
        static constexpr INT kIds[] = {IDOK, ID_APPLY_NOW, IDCANCEL};
        if (wParam < PSBTN_OK || wParam > PSBTN_CANCEL)
            return FALSE;
        OnCommand(kIds[wParam - PSBTN_OK]);
        return TRUE;
    }
    case PSM_GETTABCONTROL:
        return static_cast<LRESULT>(Tabs().value);
    case PSM_GETCURRENTPAGEHWND:
        return m_bClosed ? 0 : static_cast<LRESULT>(Current().value);
    case PSM_ISDIALOGMESSAGE: {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        // The sheet's keys go first, or IsDialogMessage would take Ctrl+Tab as a plain Tab.
        if (pMsg && OnSheetKey(*pMsg))
            return TRUE;
        return pMsg ? IsDialogMessageA(hSheet, pMsg) : FALSE;
    }
    default:
        return std::nullopt;
    }
}

void PropertySheetState::OnInit() {
    HWND hTabs = Tabs();
    for (SheetPage& page : m_pages) {
        TCITEMA item;
        item.mask = TCIF_TEXT;
        item.pszText = page.strTitle.data();
        // Count() is past the last tab at this point, so each tab is appended and its index equals
        // the page's.
        SendMessageA(hTabs, TCM_INSERTITEMA, static_cast<WPARAM>(Count()),
                     reinterpret_cast<LPARAM>(&item));
    }
    // The layout sets m_rcPage, which CreatePage needs to place a page.
    Layout();
    // A loaded sheet has at least one page, so the subtraction cannot wrap. A start page of 7
    // among 3 pages becomes 2.
    INT iStart = static_cast<INT>(std::min(m_header.nStartPage, m_header.nPages - 1));
    // When the start page cannot be made or shown, the first page that can takes its place. If all
    // fail, m_iCurrent stays negative.
    if (!ShowPage(iStart))
        for (INT i = 0; i < Count() && m_iCurrent < 0 && IsWindow(m_hSheet); ++i)
            ShowPage(i);
    // The focus starts on the tab strip once the sheet is shown.
    if (DialogState* pState = DialogOf(m_hSheet))
        pState->hFocusSaved = Tabs();
    if ((m_header.dwFlags & PSH_USECALLBACK) && m_header.pfnCallback && IsWindow(m_hSheet))
        m_header.pfnCallback(m_hSheet, PSCB_INITIALIZED, 0);
}

// The tab strip holds the largest page; the buttons sit in a row below it, to the right.
void PropertySheetState::Layout() {
    SIZE page{0, 0};
    for (const SheetPage& p : m_pages) {
        SIZE size = DialogTemplateSize(p.page);
        page.cx = std::max(page.cx, size.cx);
        page.cy = std::max(page.cy, size.cy);
    }
    RECT rcMargin = Mapped(m_hSheet, 0, 0, kMargin, kMargin);
    RECT rcTabs{0, 0, page.cx, page.cy};
    // TRUE turns a page area into the tab strip around it. The result may start left of and above
    // zero, so it is then moved to the margin.
    SendMessageA(Tabs(), TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rcTabs));
    OffsetRect(&rcTabs, rcMargin.right - rcTabs.left, rcMargin.bottom - rcTabs.top);
    RECT rcButton = Mapped(m_hSheet, 0, 0, kButtonWidth, kButtonHeight);
    RECT rcGap = Mapped(m_hSheet, 0, 0, kButtonGap, kButtonGap);
    std::vector<HWND> buttons;
    for (INT iId : {IDOK, IDCANCEL, ID_APPLY_NOW})
        if (HWND hButton = GetDlgItem(m_hSheet, iId))
            buttons.push_back(hButton);
    auto n = static_cast<LONG>(buttons.size());
    // Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237. A narrower tab strip is
    // widened to that, so the row never sticks out on the left.
    LONG cxButtons = n * rcButton.right + (n - 1) * rcGap.right;
    rcTabs.right = std::max(rcTabs.right, rcTabs.left + cxButtons);
    MoveTo(Tabs(), rcTabs);
    m_rcPage = rcTabs;
    // The reverse conversion, done after the widening so that pages fill the final strip.
    SendMessageA(Tabs(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&m_rcPage));
    LONG x = rcTabs.right - cxButtons;
    LONG y = rcTabs.bottom + rcMargin.bottom;
    for (HWND hButton : buttons) {
        MoveTo(hButton, RECT{x, y, x + rcButton.right, y + rcButton.bottom});
        x += rcButton.right + rcGap.right;
    }
    FitSheet(m_hSheet, SIZE{rcTabs.right + rcMargin.right, y + rcButton.bottom + rcMargin.bottom});
}

std::optional<LRESULT> PropertySheetState::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom != Tabs())
        return std::nullopt;
    // A TRUE answer to TCN_SELCHANGING keeps the old tab.
    if (hdr.code == TCN_SELCHANGING)
        return LeaveCurrent() ? FALSE : TRUE;
    if (hdr.code == TCN_SELCHANGE) {
        INT iOld = m_iCurrent;
        auto iNew = static_cast<INT>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0));
        // The old page has already agreed in TCN_SELCHANGING, so ShowPage is called directly;
        // ChangePage would ask it again. If the new page fails, showing the old one also puts the
        // tab selection back.
        if (!ShowPage(iNew) && iOld >= 0 && IsWindow(m_hSheet))
            ShowPage(iOld);
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> PropertySheetState::OnCommand(INT iId) {
    switch (iId) {
    case IDOK:
        if (Apply(true))
            Close(1);
        return 0;
    case IDCANCEL:
        Cancel();
        return 0;
    case ID_APPLY_NOW:
        // PSM_PRESSBUTTON arrives here without a click, so a disabled button has to be ruled out.
        if (HWND hApply = GetDlgItem(m_hSheet, ID_APPLY_NOW); hApply && IsWindowEnabled(hApply))
            Apply(false);
        return 0;
    default:
        return std::nullopt;
    }
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Ctrl+Page Up back.
bool PropertySheetState::OnSheetKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !IsKeyDown(VK_CONTROL) || !IsInside(m_hSheet, msg.hwnd))
        return false;
    INT iStep = 0;
    if (msg.wParam == VK_TAB)
        iStep = IsKeyDown(VK_SHIFT) ? -1 : 1;
    else if (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR)
        iStep = msg.wParam == VK_NEXT ? 1 : -1;
    if (!iStep)
        return false;
    // Adding Count() keeps the sum from going negative: back from page 0 of 3 gives (0 - 1 + 3) %
    // 3 = 2. With no page shown, counting starts at 0. The key is taken even if the page refuses
    // to go.
    ChangePage((std::max(m_iCurrent, 0) + iStep + Count()) % Count());
    return true;
}

// A page without a window answers 0, which callers read as consent.
LRESULT PropertySheetState::NotifyPage(INT iPage, UINT uCode, LPARAM lParam) {
    HWND hPage = m_pages[static_cast<std::size_t>(iPage)].hWnd;
    if (!IsWindow(hPage))
        return 0;
    PSHNOTIFY notify;
    notify.hdr.hwndFrom = m_hSheet;
    notify.hdr.code = uCode;
    notify.lParam = lParam;
    return SendMessageA(hPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

bool PropertySheetState::LeaveCurrent() {
    if (m_iCurrent < 0)
        return true;
    // Any non-zero answer keeps the page. False also when the handler destroyed the sheet.
    return NotifyPage(m_iCurrent, PSN_KILLACTIVE, 0) == 0 && IsWindow(m_hSheet);
}

bool PropertySheetState::CreatePage(INT iPage) {
    SheetPage& page = m_pages[static_cast<std::size_t>(iPage)];
    if ((page.psp.dwFlags & PSP_USECALLBACK) && page.psp.pfnCallback &&
        !page.psp.pfnCallback(HWND(), PSPCB_CREATE, &page.psp))
        return false;
    // The page's WM_INITDIALOG runs inside the call below, before page.hWnd is set. MarkChanged
    // uses this index to recognise a page that reports changes from there.
    m_iCreating = iPage;
    HWND hPage =
        CreateDialogIndirectParamA(page.psp.hInstance, &page.page, m_hSheet, page.psp.pfnDlgProc,
                                   reinterpret_cast<LPARAM>(&page.psp));
    m_iCreating = -1;
    if (!hPage || !IsWindow(m_hSheet))
        return false;
    page.hWnd = hPage;
    // HWND_TOP puts the page above the tab strip. It gets the whole page area, even if its
    // template is smaller.
    SetWindowPos(hPage, HWND_TOP, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                 m_rcPage.bottom - m_rcPage.top, SWP_NOACTIVATE);
    return true;
}

// Does not ask the page shown before; that is left to the callers. False when the page cannot be
// made, or when it or the sheet has gone after PSN_SETACTIVE.
bool PropertySheetState::ShowPage(INT iPage) {
    if (iPage < 0 || iPage >= Count())
        return false;
    if (!m_pages[static_cast<std::size_t>(iPage)].hWnd && !CreatePage(iPage))
        return false;
    NotifyPage(iPage, PSN_SETACTIVE, 0);
    HWND hPage = m_pages[static_cast<std::size_t>(iPage)].hWnd;
    if (!IsWindow(m_hSheet) || !IsWindow(hPage))
        return false;
    // Read only after the notification, whose handler may itself have changed the page.
    HWND hOld = Current();
    bool bFocusInOld = hOld && IsChild(hOld, GetFocus());
    m_iCurrent = iPage;
    SendMessageA(Tabs(), TCM_SETCURSEL, static_cast<WPARAM>(iPage), 0);
    ShowWindow(hPage, SW_SHOWNA);
    // The focus moves before the old page is hidden, so it is not left in an invisible control. A
    // page with no tab stop passes it to the tab strip.
    if (bFocusInOld && hOld != hPage) {
        HWND hFirst = GetNextDlgTabItem(hPage, HWND(), FALSE);
        SetDialogFocus(hFirst ? hFirst : Tabs());
    }
    if (hOld && hOld != hPage)
        ShowWindow(hOld, SW_HIDE);
    return true;
}

// Choosing the current page succeeds without any notification. If the new page fails, the old one
// has already been told PSN_KILLACTIVE, so it is shown again and gets PSN_SETACTIVE.
bool PropertySheetState::ChangePage(INT iPage) {
    if (iPage == m_iCurrent)
        return true;
    INT iOld = m_iCurrent;
    if (!LeaveCurrent())
        return false;
    if (ShowPage(iPage))
        return true;
    if (iOld >= 0 && IsWindow(m_hSheet))
        ShowPage(iOld);
    return false;
}

// The page shown lets go first; then every page made applies, in order.
bool PropertySheetState::Apply(bool bClosing) {
    if (!LeaveCurrent())
        return false;
    for (INT i = 0; i < Count(); ++i) {
        if (!m_pages[static_cast<std::size_t>(i)].hWnd)
            continue;
        // Cleared before the page is asked, so a PSM_CHANGED sent from its PSN_APPLY handler is
        // kept. A refusal sets it again.
        m_pages[static_cast<std::size_t>(i)].bChanged = false;
        LRESULT result = NotifyPage(i, PSN_APPLY, bClosing);
        if (!IsWindow(m_hSheet))
            return false;
        if (result == PSNRET_INVALID || result == PSNRET_INVALID_NOCHANGEPAGE) {
            m_pages[static_cast<std::size_t>(i)].bChanged = true;
            UpdateApply();
            // Either way the page shown gets PSN_SETACTIVE, which makes up for the PSN_KILLACTIVE
            // at the start. Pages earlier in the order have applied by now.
            ShowPage(result == PSNRET_INVALID ? i : m_iCurrent);
            return false;
        }
    }
    m_bApplied = true;
    UpdateApply();
    // The sheet stays open, so the page that let go in LeaveCurrent becomes active again.
    if (!bClosing && m_iCurrent >= 0)
        NotifyPage(m_iCurrent, PSN_SETACTIVE, 0);
    return true;
}

void PropertySheetState::Cancel() {
    if (m_iCurrent >= 0 && (NotifyPage(m_iCurrent, PSN_QUERYCANCEL, 0) || !IsWindow(m_hSheet)))
        return;
    for (INT i = 0; i < Count() && IsWindow(m_hSheet); ++i)
        if (m_pages[static_cast<std::size_t>(i)].hWnd)
            NotifyPage(i, PSN_RESET, 0);
    // Cancel after a successful Apply still reports 1, since changes were made.
    if (IsWindow(m_hSheet))
        Close(m_bApplied ? 1 : 0);
}

// A modal sheet ends its loop; a modeless one goes at once.
void PropertySheetState::Close(INT_PTR result) {
    // Set before the window goes, so PSM_GETCURRENTPAGEHWND answers null from here on.
    m_bClosed = true;
    if (IsModeless())
        DestroyWindow(m_hSheet);
    else
        EndDialog(m_hSheet, result);
}

// A page still inside its own WM_INITDIALOG is not known by its handle yet.
void PropertySheetState::MarkChanged(HWND hPage, bool bChanged) {
    for (INT i = 0; i < Count(); ++i) {
        SheetPage& page = m_pages[static_cast<std::size_t>(i)];
        // A null handle must not match, or it would mark every page that has no window yet.
        if ((hPage && page.hWnd == hPage) || (i == m_iCreating && !page.hWnd))
            page.bChanged = bChanged;
    }
    UpdateApply();
}

void PropertySheetState::UpdateApply() {
    HWND hApply = GetDlgItem(m_hSheet, ID_APPLY_NOW);
    if (!hApply)
        return;
    bool bAny = std::any_of(m_pages.begin(), m_pages.end(),
                            [](const SheetPage& page) { return page.bChanged; });
    // The focus goes to OK before Apply is disabled, as a disabled button would keep the keyboard
    // from working.
    if (!bAny && GetFocus() == hApply)
        SetDialogFocus(GetDlgItem(m_hSheet, IDOK));
    EnableWindow(hApply, bAny);
}

} // namespace gyro::win
