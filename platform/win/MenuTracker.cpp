/*
 * Runs a menu as a nested message loop. TrackBar and TrackPopup notify the owner, show the first
 * highlight or pop-up and enter Run, which hands mouse and key input to the handlers until a
 * command is chosen, the menu is cancelled, or the capture or focus moves. The handlers work on
 * m_levels, the stack of open pop-ups from outermost to deepest, and on the current bar item with
 * its open state. MenuPopup windows paint from that same stack.
 */
#include "MenuTracker.h"

#include "BuiltInClasses.h"
#include "Control.h"
#include "Geometry.h"
#include "Input.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuLook.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/Gdi.h"

#include <climits>

namespace gyro::win {

namespace {

// The innermost tracker. Trackers nest through m_pOuter, so they must be destroyed in the reverse
// order of their construction.
MenuTracker* g_pCurrent = nullptr;
// Frame width on each side of a pop-up, added to the client size and used to overlap a submenu
// with its parent.
constexpr INT kPopupFrame = 3;
constexpr char kPopupClass[] = "GyroMenuPopup";
constexpr LRESULT kNoActivate = 3;

// The window of one open menu level; it shows what the tracker that opened it holds
// for it (the menu, the item rectangles, the selection).
class MenuPopup : public Control {
public:
    // lpCreateParams is the tracker that OpenPopup passes as the last argument of CreateWindowExA.
    MenuPopup(HWND hWnd, const CREATESTRUCTA& cs)
        : Control(hWnd), m_pTracker(static_cast<const MenuTracker*>(cs.lpCreateParams)) {}

protected:
    void OnPaint(HDC hdc) override {
        // There is no level for this window while it is being created or destroyed: OpenPopup
        // pushes the level after creation, and CloseLevelsFrom pops it before destruction.
        const MenuTracker::Level* pLevel = m_pTracker ? m_pTracker->LevelOf(Handle()) : nullptr;
        const MenuData* pMenu = pLevel ? FindMenu(pLevel->hMenu) : nullptr;
        // Both sizes are checked because the menu may have gained or lost items since the
        // rectangles were laid out.
        for (std::size_t i = 0; pMenu && i < pMenu->items.size() && i < pLevel->rects.size(); ++i)
            DrawPopupItem(hdc, pMenu->items[i], pLevel->rects[i],
                          static_cast<INT>(i) == pLevel->iSelected);
    }
    bool OnEraseBackground(HDC hdc) override {
        RECT rc = ClientRect();
        FillSolidRect(hdc, &rc, GetSysColor(COLOR_MENU));
        return true;
    }
    // A press on a pop-up must not activate it, since a change of focus would end the loop in Run.
    std::optional<LRESULT> OnControlMessage(UINT uMsg, WPARAM, LPARAM) override {
        if (uMsg == WM_MOUSEACTIVATE)
            return kNoActivate;
        return std::nullopt;
    }

private:
    const MenuTracker* m_pTracker;
};

// Keeps a pop-up on the screen: where it would leave it, the alternative position is
// taken (INT_MIN: pushed back to the edge).
INT Place(INT iWanted, INT iSize, INT iAlternative, INT iScreen) {
    if (iWanted + iSize > iScreen)
        iWanted = iAlternative != INT_MIN ? iAlternative : iScreen - iSize;
    return std::max(iWanted, 0);
}

bool IsMouseMessage(UINT uMsg) {
    return uMsg >= WM_MOUSEMOVE && uMsg <= WM_MOUSEWHEEL;
}

// The range also takes in key-up and character messages, so HandleMessage swallows those along
// with the presses.
bool IsKeyMessage(UINT uMsg) {
    return uMsg >= WM_KEYDOWN && uMsg <= WM_SYSCHAR;
}

// A letter or digit typed with Ctrl held is a shortcut, never an access key.
bool IsMnemonicKey(UINT uVk) {
    bool bCharacter = (uVk >= 'A' && uVk <= 'Z') || (uVk >= '0' && uVk <= '9');
    // GetKeyState is negative while a key is down, so this holds when Ctrl is up.
    return bCharacter && GetKeyState(VK_CONTROL) >= 0;
}

// Item iItem of the menu as it is now; the owner may change a menu while it is open, so
// indexes and references are checked again after every message to the owner.
const MenuItem* ItemOf(HMENU hMenu, INT iItem) {
    const MenuData* pMenu = FindMenu(hMenu);
    if (!pMenu || iItem < 0 || iItem >= static_cast<INT>(pMenu->items.size()))
        return nullptr;
    return &pMenu->items[static_cast<std::size_t>(iItem)];
}

} // namespace

WNDCLASSA MenuPopupWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ControlProc<MenuPopup>;
    wc.lpszClassName = kPopupClass;
    return wc;
}

MenuTracker::MenuTracker(HWND hOwner, UINT uFlags) : m_hOwner(hOwner), m_uFlags(uFlags) {
    m_pOuter = g_pCurrent;
    g_pCurrent = this;
}

MenuTracker::~MenuTracker() {
    // Pop-ups go first because their windows keep a pointer to this tracker and paint through it.
    CloseLevelsFrom(0);
    g_pCurrent = m_pOuter;
}

MenuTracker* MenuTracker::Current() {
    return g_pCurrent;
}

// The pointer is good only until m_levels changes next, as the levels live in a vector.
const MenuTracker::Level* MenuTracker::LevelOf(HWND hWnd) const {
    for (const Level& level : m_levels)
        if (level.hWnd == hWnd)
            return &level;
    return nullptr;
}

// pOpen is written even when the result is -1, so it means something only together with a valid
// item.
INT MenuTracker::BarItemFor(HWND hFrame, bool* pOpen) const {
    *pOpen = m_bBarOpen;
    return m_hBar && hFrame == m_hOwner ? m_iBarItem : -1;
}

UINT MenuTracker::TrackPopup(HMENU hMenu, POINT ptScreen) {
    Notify(WM_ENTERMENULOOP, TRUE, 0);
    OpenPopup(hMenu, ptScreen, nullptr, 0);
    // No level means that the menu does not exist, the owner is gone or the window could not be
    // created; there is nothing to track then.
    return m_levels.empty() ? 0 : Run(m_levels.front().hWnd);
}

UINT MenuTracker::TrackBar(HMENU hBar, INT iItem, bool bOpen) {
    // Has to be set before SetBarItem, which does nothing without a bar.
    m_hBar = hBar;
    Notify(WM_ENTERMENULOOP, FALSE, 0);
    Notify(WM_INITMENU, hBar.value, 0);
    SetBarItem(iItem, false);
    if (bOpen)
        OpenBarItem(iItem);
    return Run(m_hOwner);
}

// The menu ends when the focus moves: a window that takes it is where the user now works.
UINT MenuTracker::Run(HWND hCaptureHolder) {
    // With the capture, presses outside the menu arrive here too and can close it. Losing the
    // capture to another window ends the loop.
    SetCapture(hCaptureHolder);
    SetCursor(HCURSOR());
    HWND hFocus = GetFocus();
    MSG msg;
    while (!m_bDone && IsWindow(m_hOwner) && GetCapture() == hCaptureHolder &&
           GetFocus() == hFocus) {
        // WM_QUIT was taken out of the queue by this inner loop, so it is posted again for the
        // loop outside, unless bBackendStarved is set.
        if (!GetMessageA(&msg, HWND(), 0, 0)) {
            if (!Sys().bBackendStarved)
                PostQuitMessage(static_cast<INT>(msg.wParam));
            break;
        }
        // Input the menu consumes is neither translated nor dispatched, so no character message
        // comes of it and the focus window does not see it. Paint, timer and other messages still
        // go their normal way.
        if (!HandleMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The pop-ups and the highlight are gone and the capture is released before the owner hears of
    // the end, so its handlers find the menu closed.
    CloseLevelsFrom(0);
    SetBarItem(-1, false);
    if (GetCapture() == hCaptureHolder)
        ReleaseCapture();
    // Flags of 0xFFFF with a null menu are the Win32 sign that the menu was closed.
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, m_hBar ? FALSE : TRUE, 0);
    return m_uChosen;
}

bool MenuTracker::HandleMessage(const MSG& msg) {
    // Mouse messages are swallowed whatever window they are for; the handlers go by the screen
    // point in msg.pt instead.
    if (IsMouseMessage(msg.message)) {
        OnMouse(msg);
        return true;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        OnKeyDown(msg);
    return IsKeyMessage(msg.message);
}

void MenuTracker::OnMouse(const MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
        return OnMove(msg.pt);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return OnPress(msg.pt);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return OnRelease(msg.pt, msg.message);
    default:
        return;
    }
}

void MenuTracker::OnMove(POINT pt) {
    std::size_t level = 0;
    INT iItem = -1;
    // Over a pop-up's frame iItem stays -1 and the selection is left as it was. Over an item, its
    // submenu opens at once.
    if (HitPopup(pt, level, iItem)) {
        if (iItem >= 0) {
            Select(level, iItem);
            OpenSubmenu(level);
        }
        return;
    }
    INT iBar = HitBar(pt);
    // While a pop-up of the bar is open, moving along the bar opens the neighbour's; with only a
    // highlight, the highlight moves alone.
    if (iBar >= 0 && iBar != m_iBarItem && (m_bBarOpen || m_levels.empty()))
        return m_bBarOpen ? OpenBarItem(iBar) : SetBarItem(iBar, false);
    // Off the menu only the deepest pop-up loses its selection, so the items that lead to it stay
    // highlighted.
    if (!m_levels.empty())
        Select(m_levels.size() - 1, -1);
}

void MenuTracker::OnPress(POINT pt) {
    std::size_t level = 0;
    INT iItem = -1;
    if (HitPopup(pt, level, iItem)) {
        // A press merely selects; the release activates the item, so the user can still drag to
        // another one.
        if (iItem >= 0)
            Select(level, iItem);
        return;
    }
    INT iBar = HitBar(pt);
    // A press outside the menu, or on the bar item that is already open, closes the menu with
    // nothing chosen.
    if (iBar < 0 || (m_bBarOpen && iBar == m_iBarItem))
        return Finish(0);
    // BarMenu cannot be null here, as HitBar finds an item only in an existing menu.
    const MenuItem& item = BarMenu()->items[static_cast<std::size_t>(iBar)];
    if (!item.IsPopup())
        return item.IsEnabled() ? Finish(item.uId) : SetBarItem(iBar, false);
    OpenBarItem(iBar);
}

void MenuTracker::OnRelease(POINT pt, UINT uMsg) {
    // In a context menu the right button chooses only with TPM_RIGHTBUTTON; a menu from the bar
    // accepts either button.
    if (uMsg == WM_RBUTTONUP && !m_hBar && !(m_uFlags & TPM_RIGHTBUTTON))
        return;
    std::size_t level = 0;
    INT iItem = -1;
    // A release elsewhere is ignored, so the click that opened a bar item leaves its pop-up open.
    if (HitPopup(pt, level, iItem) && iItem >= 0)
        Activate(level, iItem);
}

// With only the bar highlighted, a key that is none of the menu's ends the menu and goes
// on to the focus window as it came, so a shortcut typed then still works.
void MenuTracker::OnKeyDown(const MSG& msg) {
    auto uVk = static_cast<UINT>(msg.wParam);
    if (OnMenuKey(uVk) || (IsMnemonicKey(uVk) && OnMnemonic(static_cast<char>(uVk))))
        return;
    // Shift and Ctrl are left out because they may be the start of a shortcut whose main key is
    // still to come. The message goes to the front of the queue, to be read ahead of any input
    // typed after it.
    if (m_hBar && m_levels.empty() && uVk != VK_SHIFT && uVk != VK_CONTROL) {
        Sys().queue.push_front(msg);
        Finish(0);
    }
}

bool MenuTracker::OnMenuKey(UINT uVk) {
    switch (uVk) {
    case VK_UP:
    case VK_DOWN:
        OnVertical(uVk == VK_DOWN ? 1 : -1);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        OnHorizontal(uVk == VK_RIGHT ? 1 : -1);
        return true;
    case VK_RETURN:
        OnEnter();
        return true;
    case VK_ESCAPE:
        OnEscape();
        return true;
    case VK_MENU:
    case VK_F10:
        // Letting go of the Alt that ends the menu is no tap that opens the bar again.
        Sys().input.bMenuKeyAlone = false;
        Finish(0);
        return true;
    default:
        return false;
    }
}

void MenuTracker::OnVertical(INT iStep) {
    if (m_levels.empty()) {
        if (m_hBar && m_iBarItem >= 0)
            OnEnter();
        return;
    }
    Level& level = m_levels.back();
    const MenuData* pMenu = FindMenu(level.hMenu);
    INT iCount = pMenu ? static_cast<INT>(pMenu->items.size()) : 0;
    INT iItem = level.iSelected;
    // At most iCount steps, so a menu of separators alone ends the search with nothing selected.
    for (INT i = 0; i < iCount; ++i) {
        // Wraps at both ends: with 5 items, up from item 0 gives (0 - 1 + 5) % 5 = 4. With no
        // selection, down starts at 0 and up at the last item.
        iItem = iItem < 0 ? (iStep > 0 ? 0 : iCount - 1) : (iItem + iStep + iCount) % iCount;
        if (!pMenu->items[static_cast<std::size_t>(iItem)].IsSeparator())
            return Select(m_levels.size() - 1, iItem);
    }
}

void MenuTracker::OnHorizontal(INT iStep) {
    if (!m_levels.empty()) {
        const Level& level = m_levels.back();
        const MenuItem* pItem = ItemOf(level.hMenu, level.iSelected);
        bool bSub = iStep > 0 && pItem && pItem->IsPopup();
        if (bSub) {
            OpenSubmenu(m_levels.size() - 1);
            return OnVertical(1);
        }
        // Left inside a submenu goes back one level; at the first level it falls through to the
        // bar.
        if (iStep < 0 && m_levels.size() > 1)
            return CloseLevelsFrom(m_levels.size() - 1);
    }
    // A context menu has no bar, so here the key does nothing.
    const MenuData* pBar = BarMenu();
    if (!pBar || pBar->items.empty())
        return;
    INT iCount = static_cast<INT>(pBar->items.size());
    // With 4 items, right from item 3 gives (3 + 1 + 4) % 4 = 0. A bar item of -1 counts as 0.
    INT iNext = (std::max(m_iBarItem, 0) + iStep + iCount) % iCount;
    if (m_levels.empty())
        return SetBarItem(iNext, false);
    OpenBarItem(iNext);
    OnVertical(1);
}

void MenuTracker::OnEnter() {
    if (m_levels.empty()) {
        const MenuData* pBar = BarMenu();
        if (!pBar || m_iBarItem < 0 || m_iBarItem >= static_cast<INT>(pBar->items.size()))
            return;
        const MenuItem& item = pBar->items[static_cast<std::size_t>(m_iBarItem)];
        if (!item.IsPopup())
            return item.IsEnabled() ? Finish(item.uId) : void();
        OpenBarItem(m_iBarItem);
        return OnVertical(1);
    }
    std::size_t last = m_levels.size() - 1;
    if (m_levels.back().iSelected < 0)
        return;
    // Activate can finish the menu, do nothing for a disabled item, or open a submenu. Only the
    // last makes the stack grow, and then the new pop-up starts with its first item selected.
    std::size_t depth = m_levels.size();
    Activate(last, m_levels.back().iSelected);
    if (m_levels.size() > depth)
        OnVertical(1);
}

// Goes back one stage at a time: a submenu closes to its parent, the pop-up of a bar item closes
// to the bare highlight, and from there, or from the first level of a context menu, the menu ends.
void MenuTracker::OnEscape() {
    if (m_levels.size() > 1)
        return CloseLevelsFrom(m_levels.size() - 1);
    if (m_levels.size() == 1 && m_hBar) {
        CloseLevelsFrom(0);
        return SetBarItem(m_iBarItem, false);
    }
    Finish(0);
}

// False tells OnKeyDown that the key is not the menu's; it then passes the key on if just the bar
// is highlighted. With pop-ups open, only the deepest one is searched.
bool MenuTracker::OnMnemonic(char ch) {
    if (m_levels.empty()) {
        const MenuData* pBar = BarMenu();
        INT iItem = pBar ? FindMnemonic(*pBar, ch) : -1;
        if (iItem < 0)
            return false;
        SetBarItem(iItem, false);
        OnEnter();
        return true;
    }
    const MenuData* pMenu = FindMenu(m_levels.back().hMenu);
    INT iItem = pMenu ? FindMnemonic(*pMenu, ch) : -1;
    if (iItem < 0)
        return false;
    Select(m_levels.size() - 1, iItem);
    OnEnter();
    return true;
}

bool MenuTracker::HitPopup(POINT pt, std::size_t& level, INT& iItem) const {
    // Searched from the deepest level, because a submenu overlaps its parent's frame and lies on
    // top of it. Window rectangles are in screen coordinates but item rectangles in client ones,
    // hence the conversion.
    for (std::size_t i = m_levels.size(); i-- > 0;) {
        RECT rcWindow;
        if (!GetWindowRect(m_levels[i].hWnd, &rcWindow) || !PtInRect(&rcWindow, pt))
            continue;
        POINT ptClient = pt;
        ScreenToClient(m_levels[i].hWnd, &ptClient);
        level = i;
        iItem = -1;
        for (std::size_t j = 0; j < m_levels[i].rects.size(); ++j)
            if (PtInRect(&m_levels[i].rects[j], ptClient))
                iItem = static_cast<INT>(j);
        return true;
    }
    return false;
}

INT MenuTracker::HitBar(POINT pt) const {
    const MenuData* pBar = BarMenu();
    for (std::size_t i = 0; pBar && i < pBar->items.size(); ++i)
        if (RECT rcItem = BarItemScreenRect(static_cast<INT>(i)); PtInRect(&rcItem, pt))
            return static_cast<INT>(i);
    return -1;
}

// A separator is never selected: the pointer on one leaves nothing highlighted.
void MenuTracker::Select(std::size_t level, INT iItem) {
    // The reference stays valid below, since closing deeper levels removes elements only after
    // this one.
    Level& current = m_levels[level];
    if (const MenuItem* pItem = ItemOf(current.hMenu, iItem); !pItem || pItem->IsSeparator())
        iItem = -1;
    // Pointer moves within one item end here, which keeps its submenu open and spares the owner
    // repeated notifications.
    if (current.iSelected == iItem)
        return;
    CloseLevelsFrom(level + 1);
    auto invalidate = [&](INT i) {
        if (i >= 0 && i < static_cast<INT>(current.rects.size()))
            InvalidateRect(current.hWnd, &current.rects[static_cast<std::size_t>(i)], FALSE);
    };
    // The old and the new item are repainted without erasing, as DrawPopupItem fills its own
    // background.
    invalidate(current.iSelected);
    current.iSelected = iItem;
    invalidate(iItem);
    LPARAM lMenu = static_cast<LPARAM>(current.hMenu.value);
    const MenuItem* pItem = ItemOf(current.hMenu, iItem);
    if (!pItem)
        return Notify(WM_MENUSELECT, MAKEWPARAM(0, 0), lMenu);
    // WM_MENUSELECT carries the position for an item with a pop-up and the command id for any
    // other.
    INT iId = pItem->IsPopup() ? iItem : static_cast<INT>(pItem->uId);
    Notify(WM_MENUSELECT, MAKEWPARAM(iId, static_cast<INT>(pItem->uFlags | MF_HILITE)), lMenu);
}

void MenuTracker::OpenSubmenu(std::size_t level) {
    const Level& parent = m_levels[level];
    const MenuItem* pItem = ItemOf(parent.hMenu, parent.iSelected);
    if (!pItem || !pItem->IsPopup() || !pItem->IsEnabled() ||
        parent.iSelected >= static_cast<INT>(parent.rects.size()))
        return;
    HMENU hSubMenu = pItem->hSubMenu;
    // The item's submenu is already open, so moving over the item does not rebuild it.
    if (m_levels.size() > level + 1 && m_levels[level + 1].hMenu == hSubMenu)
        return;
    CloseLevelsFrom(level + 1);
    RECT rcWindow;
    GetWindowRect(parent.hWnd, &rcWindow);
    POINT ptItem{0, parent.rects[static_cast<std::size_t>(parent.iSelected)].top};
    ClientToScreen(parent.hWnd, &ptItem);
    // Only the left edge serves a submenu, as the side to flip to; its top and bottom are both the
    // item's top.
    RECT rcAvoid{rcWindow.left, ptItem.y, rcWindow.right, ptItem.y};
    // Moving back by the frame lines up the first items: with the parent's right edge at 250 and
    // the item at y = 140, the window goes to (247, 137) and its client area starts at y = 140.
    OpenPopup(hSubMenu, POINT{rcWindow.right - kPopupFrame, ptItem.y - kPopupFrame}, &rcAvoid,
              parent.iSelected);
}

// A context menu is aligned to its point by the flags; a pop-up from the bar opens
// above the bar when there is no room below, a submenu to the left of its parent when
// there is none on the right.
POINT MenuTracker::PlacePopup(SIZE size, POINT ptScreen, const RECT* pAvoid) const {
    if (!pAvoid) {
        ptScreen.x -= (m_uFlags & TPM_RIGHTALIGN)    ? size.cx
                      : (m_uFlags & TPM_CENTERALIGN) ? size.cx / 2
                                                     : 0;
        ptScreen.y -= (m_uFlags & TPM_BOTTOMALIGN)    ? size.cy
                      : (m_uFlags & TPM_VCENTERALIGN) ? size.cy / 2
                                                      : 0;
    }
    // The new level is not pushed yet, so an empty stack together with a rectangle to avoid means
    // the first pop-up of the bar.
    bool bFromBar = pAvoid && m_levels.empty();
    // A parent at x = 600 and a submenu 150 wide give 600 - 150 + 3 = 453, again overlapping by
    // the frame. INT_MIN leaves an axis without a flip, so Place pushes the pop-up back to the
    // edge.
    INT xAlternative = pAvoid && !bFromBar ? pAvoid->left - size.cx + kPopupFrame : INT_MIN;
    INT yAlternative = bFromBar ? pAvoid->top - size.cy : INT_MIN;
    return POINT{Place(ptScreen.x, size.cx, xAlternative, GetSystemMetrics(SM_CXSCREEN)),
                 Place(ptScreen.y, size.cy, yAlternative, GetSystemMetrics(SM_CYSCREEN))};
}

void MenuTracker::OpenPopup(HMENU hMenu, POINT ptScreen, const RECT* pAvoid, INT iIndex) {
    // Sent before the lookup and the layout, so items the owner adds or changes in its handler are
    // measured and shown. The handler may also destroy the menu or the owner, hence the checks
    // after it.
    Notify(WM_INITMENUPOPUP, hMenu.value, MAKELPARAM(iIndex, 0));
    const MenuData* pMenu = FindMenu(hMenu);
    if (!pMenu || !IsWindow(m_hOwner))
        return;
    Level level{hMenu};
    SIZE size;
    level.rects = LayoutPopup(*pMenu, &size);
    // The layout gives the client size: 144 by 80 becomes a window of 150 by 86.
    size = SIZE{size.cx + 2 * kPopupFrame, size.cy + 2 * kPopupFrame};
    POINT pt = PlacePopup(size, ptScreen, pAvoid);
    // WS_EX_NOACTIVATE here and SW_SHOWNA below leave the focus where it is, on which the loop in
    // Run depends.
    level.hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kPopupClass,
                                 "", WS_POPUP | WS_DLGFRAME, pt.x, pt.y, size.cx, size.cy, m_hOwner,
                                 HMENU(), HINSTANCE(), this);
    if (!level.hWnd)
        return;
    // Pushed before the window is shown, so that its first paint finds the level.
    m_levels.push_back(std::move(level));
    ShowWindow(m_levels.back().hWnd, SW_SHOWNA);
}

void MenuTracker::CloseLevelsFrom(std::size_t level) {
    while (m_levels.size() > level) {
        HWND hWnd = m_levels.back().hWnd;
        // Popped before the window is destroyed, so that code run by the destruction no longer
        // finds the level.
        m_levels.pop_back();
        DestroyWindow(hWnd);
    }
}

void MenuTracker::OpenBarItem(INT iItem) {
    CloseLevelsFrom(0);
    const MenuItem* pItem = ItemOf(m_hBar, iItem);
    if (!pItem)
        return;
    // A command or a disabled item on the bar is highlighted but opens nothing.
    bool bOpens = pItem->IsPopup() && pItem->IsEnabled();
    // Copied because SetBarItem notifies the owner, who may change the menu and leave pItem
    // dangling.
    HMENU hSubMenu = pItem->hSubMenu;
    SetBarItem(iItem, bOpens);
    if (!bOpens)
        return;
    RECT rcItem = BarItemScreenRect(iItem);
    OpenPopup(hSubMenu, POINT{rcItem.left, rcItem.bottom}, &rcItem, iItem);
}

void MenuTracker::SetBarItem(INT iItem, bool bOpen) {
    // Without a change there is neither a redraw nor a notification.
    if (!m_hBar || (iItem == m_iBarItem && bOpen == m_bBarOpen))
        return;
    // Both fields are set before the redraw, because BarItemFor reports them. An item of -1 clears
    // the highlight and sends no WM_MENUSELECT.
    m_iBarItem = iItem;
    m_bBarOpen = bOpen;
    DrawMenuBar(m_hOwner);
    const MenuData* pBar = BarMenu();
    if (pBar && iItem >= 0 && iItem < static_cast<INT>(pBar->items.size())) {
        const MenuItem& item = pBar->items[static_cast<std::size_t>(iItem)];
        Notify(WM_MENUSELECT, MAKEWPARAM(iItem, static_cast<INT>(item.uFlags | MF_HILITE)),
               static_cast<LPARAM>(m_hBar.value));
    }
}

void MenuTracker::Activate(std::size_t level, INT iItem) {
    const MenuItem* pItem = ItemOf(m_levels[level].hMenu, iItem);
    // A disabled item does not react, and the menu stays open.
    if (!pItem || pItem->IsSeparator() || !pItem->IsEnabled())
        return;
    const MenuItem item = *pItem; // selecting tells the owner, who may change the menu
    Select(level, iItem);
    if (item.IsPopup())
        return OpenSubmenu(level);
    Finish(item.uId);
}

// Only records the result: Run sees m_bDone at its next check, closes the pop-ups and returns the
// id to the caller.
void MenuTracker::Finish(UINT uCommand) {
    m_uChosen = uCommand;
    m_bDone = true;
}

void MenuTracker::Notify(UINT uMsg, WPARAM wParam, LPARAM lParam) const {
    // SendMessageA returns after the owner's handler has run, so menus, windows and this tracker's
    // state may differ after the call.
    if (!(m_uFlags & TPM_NONOTIFY))
        SendMessageA(m_hOwner, uMsg, wParam, lParam);
}

MenuData* MenuTracker::BarMenu() const {
    return m_hBar ? FindMenu(m_hBar) : nullptr;
}

RECT MenuTracker::BarItemScreenRect(INT iItem) const {
    Window* pFrame = Sys().Find(m_hOwner);
    const MenuData* pBar = BarMenu();
    if (!pFrame || !pBar)
        return RECT{};
    // Laid out afresh from the current menu in window coordinates, then shifted to the screen. A
    // missing frame, bar or item gives an empty rectangle, which contains no point.
    std::vector<RECT> rects = LayoutBar(*pBar, MenuBarRect(*pFrame));
    if (iItem < 0 || iItem >= static_cast<INT>(rects.size()))
        return RECT{};
    return OffsetCopy(rects[static_cast<std::size_t>(iItem)], WindowScreenOrigin(*pFrame));
}

} // namespace gyro::win
