/*
 * Connects a menu to a top-level window as its bar, and starts menu tracking from the mouse, the
 * keyboard or TrackPopupMenu. The link has two sides, the window's hMenuBar and the menu's
 * hBarOwner, which must be set and cleared together. Mouse and key handlers find a bar item and
 * pass it to TrackBarFrom, which posts the chosen command. Starting to track is refused while
 * MenuTracker::Current reports a tracker. The bar is laid out in window coordinates, so screen
 * points are converted first.
 */
#include "MenuBar.h"

#include "Geometry.h"
#include "Invalidate.h"
#include "Menu.h"
#include "MenuLook.h"
#include "MenuTracker.h"
#include "MessageLoop.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/Gdi.h"
#include "platform/module/Module.h"

using namespace gyro::win;

namespace {

// The menu may have been erased from the table already, as in DestroyMenu; then only the window's
// handle is left to clear.
void DetachBar(Window& window) {
    if (MenuData* pMenu = FindMenu(window.hMenuBar))
        pMenu->hBarOwner = HWND();
    window.hMenuBar = HMENU();
}

// Runs the bar from item iItem; a choice arrives as WM_COMMAND.
void TrackBarFrom(HWND hFrame, HMENU hBar, INT iItem, bool bOpen) {
    const MenuData* pBar = FindMenu(hBar);
    // Callers pass -1 when no item was hit or no access key matched, and it ends here without
    // effect.
    if (!pBar || iItem < 0 || iItem >= static_cast<INT>(pBar->items.size()))
        return;
    const MenuItem& item = pBar->items[static_cast<std::size_t>(iItem)];
    UINT uCommand = 0;
    // A bar item without a pop-up has nothing to open, so it is chosen at once; a disabled one
    // yields 0 and posts nothing.
    if (bOpen && !item.IsPopup()) {
        uCommand = item.IsEnabled() ? item.uId : 0;
    } else {
        MenuTracker tracker(hFrame, 0);
        uCommand = tracker.TrackBar(hBar, iItem, bOpen);
    }
    // The command is posted, not sent, so it is handled after tracking is over and the tracker has
    // been destroyed.
    if (uCommand)
        PostMessageA(hFrame, WM_COMMAND, MAKEWPARAM(static_cast<INT>(uCommand), 0), 0);
}

INT BarItemAt(Window& window, POINT ptScreen) {
    const MenuData* pBar = FindMenu(window.hMenuBar);
    if (!pBar)
        return -1;
    POINT ptOrigin = WindowScreenOrigin(window);
    // With the window at (100, 50), screen point (130, 60) becomes (30, 10), which the item
    // rectangles can be compared with.
    POINT pt{ptScreen.x - ptOrigin.x, ptScreen.y - ptOrigin.y};
    std::vector<RECT> rects = LayoutBar(*pBar, MenuBarRect(window));
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt))
            return static_cast<INT>(i);
    return -1;
}

} // namespace

namespace gyro::win {

INT MenuBarHeight(const Window& window) {
    return window.hMenuBar ? kMenuBarHeight : 0;
}

// The bar lies just inside the frame: a frame of 4 and a width of 300 make it run from 4 to 296.
// Child windows and windows without a bar get an empty rectangle, which contains no point.
RECT MenuBarRect(const Window& window) {
    if (window.IsChild() || !window.hMenuBar)
        return RECT{};
    INT iFrame = FrameThickness(window);
    SIZE size = WindowSize(window);
    return RECT{iFrame, iFrame, size.cx - iFrame, iFrame + kMenuBarHeight};
}

bool IsInMenuBar(const Window& window, POINT ptWindow) {
    RECT rc = MenuBarRect(window);
    return PtInRect(&rc, ptWindow) != FALSE;
}

// Expects hMenuBar to be set already and fills in the menu's side; a handle that names no menu is
// dropped from the window.
void AttachMenuBar(Window& window) {
    MenuData* pMenu = FindMenu(window.hMenuBar);
    if (pMenu)
        pMenu->hBarOwner = window.hWnd;
    else
        window.hMenuBar = HMENU();
}

void DestroyMenuBarOf(Window& window) {
    HMENU hMenu = window.hMenuBar;
    // Detaching first leaves DestroyMenu no owner, so it does not call SetMenu on this window.
    DetachBar(window);
    if (hMenu)
        DestroyMenu(hMenu);
}

void PaintMenuBar(Window& window, HDC hdc) {
    RECT rcBar = MenuBarRect(window);
    const MenuData* pBar = FindMenu(window.hMenuBar);
    if (!pBar)
        return;
    // The saved state brings back the caller's clip region after the bar has narrowed it.
    INT iSaved = SaveDC(hdc);
    IntersectClipRect(hdc, rcBar.left, rcBar.top, rcBar.right, rcBar.bottom);
    FillSolidRect(hdc, &rcBar, GetSysColor(COLOR_MENU));
    bool bOpen = false;
    MenuTracker* pTracker = MenuTracker::Current();
    // Without a tracker the index is -1, which equals no item, so all are drawn plain.
    INT iHot = pTracker ? pTracker->BarItemFor(window.hWnd, &bOpen) : -1;
    std::vector<RECT> rects = LayoutBar(*pBar, rcBar);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        bool bHot = static_cast<INT>(i) == iHot;
        BarItemLook look =
            bHot ? (bOpen ? BarItemLook::Open : BarItemLook::Hot) : BarItemLook::Plain;
        DrawBarItem(hdc, pBar->items[i], rects[i], look);
    }
    RestoreDC(hdc, iSaved);
}

LRESULT TrackMenuBarAt(Window& window, LPARAM lParam) {
    // The message may belong to a child window, but the bar is that of its top-level window.
    Window& frame = TopLevelOf(window);
    if (MenuTracker::Current() || !frame.hMenuBar)
        return 0;
    INT iItem = BarItemAt(frame, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    TrackBarFrom(frame.hWnd, frame.hMenuBar, iItem, true);
    return 0;
}

LRESULT HandleMenuKey(Window& window, UINT uMsg, WPARAM wParam) {
    Window& frame = TopLevelOf(window);
    if (MenuTracker::Current() || !frame.hMenuBar)
        return 0;
    bool bAltTapped = uMsg == WM_SYSKEYUP && wParam == VK_MENU && Sys().input.bMenuKeyAlone;
    if (bAltTapped || (uMsg == WM_SYSKEYDOWN && wParam == VK_F10)) {
        // Cleared before tracking starts, so one tap of Alt cannot count twice.
        Sys().input.bMenuKeyAlone = false;
        // Alt or F10 activates the first item without opening it, whereas an access key below
        // opens its item.
        TrackBarFrom(frame.hWnd, frame.hMenuBar, 0, false);
    } else if (uMsg == WM_SYSCHAR) {
        const MenuData* pBar = FindMenu(frame.hMenuBar);
        INT iItem = pBar ? FindMnemonic(*pBar, static_cast<char>(wParam)) : -1;
        TrackBarFrom(frame.hWnd, frame.hMenuBar, iItem, true);
    }
    return 0;
}

} // namespace gyro::win

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || pWindow->IsChild())
        return FALSE;
    if (hMenu && !IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // Must be measured while the old bar is still attached, for the comparison with the new client
    // size.
    SIZE before = ClientSize(*pWindow);
    // DetachBar finds the old menu through hMenuBar, so it has to run before the handle is
    // replaced. The old menu is not destroyed and stays with the caller.
    DetachBar(*pWindow);
    pWindow->hMenuBar = hMenu;
    AttachMenuBar(*pWindow);
    SIZE after = ClientSize(*pWindow);
    SetWindowPos(hWnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The outer size stays the same, so the window is told of the new client area here. Replacing
    // one bar with another of equal height sends nothing.
    if (before.cx != after.cx || before.cy != after.cy)
        SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.cx, after.cy));
    return TRUE;
}

HMENU GetMenu(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow && !pWindow->IsChild() ? pWindow->hMenuBar : HMENU();
}

BOOL DrawMenuBar(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !pWindow->hMenuBar)
        return FALSE;
    // Nothing is drawn now; the mark leaves the bar to a later repaint of the non-client area.
    pWindow->bNonClientDirty = true;
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, INT x, INT y, INT nReserved, HWND hWnd,
                    const RECT* prcRect) {
    if (!FindMenu(hMenu) || !Sys().Lookup(hWnd) || MenuTracker::Current())
        return FALSE;
    UINT uCommand = 0;
    {
        // The inner block ends the tracker's life before the result is returned or posted.
        MenuTracker tracker(hWnd, uFlags);
        uCommand = tracker.TrackPopup(hMenu, POINT{x, y});
    }
    // A result of 0 can mean that nothing was chosen or that tracking never began.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(uCommand);
    if (uCommand)
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<INT>(uCommand), 0), 0);
    return TRUE;
}

// Cancels whichever tracker is current, whether it serves a bar or a pop-up.
BOOL EndMenu() {
    MenuTracker* pTracker = MenuTracker::Current();
    if (!pTracker)
        return FALSE;
    pTracker->Cancel();
    return TRUE;
}
