/*
 * Shows, hides, enables, moves and restacks windows, and converts points between window and screen
 * coordinates. SetWindowPos is the centre of the geometry half: MoveWindow and BringWindowToTop
 * only choose its flags, and it ends in ShowWindow when asked to show or hide. It stores the new
 * rectangle, arranges repainting, then notifies the window. Handlers may destroy the window, so
 * messages go out by handle.
 */
#include "Geometry.h"
#include "Input.h"
#include "Interaction.h"
#include "Invalidate.h"
#include "Window.h"
#include "WindowSystem.h"
#include "WindowTree.h"
#include "platform/module/Module.h"

using namespace gyro::win;

namespace {

void ShowTopLevelInBackend(Window& window, bool bShow) {
    if (IBackend* pBackend = Sys().Backend())
        pBackend->ShowTopLevel(window.hWnd, bShow);
}

BOOL Hide(HWND hWnd) {
    SendIfAlive(hWnd, WM_SHOWWINDOW, FALSE, 0);
    Window* pWindow = Sys().Find(hWnd);
    // The WM_SHOWWINDOW handler may itself have hidden or destroyed the window.
    if (!pWindow || !pWindow->IsVisibleFlag())
        return TRUE;
    gfx::Region covered = VisibleSurfaceRegion(*pWindow, true);
    pWindow->dwStyle &= ~WS_VISIBLE;
    if (pWindow->IsChild())
        InvalidateUncovered(*pWindow, covered);
    else
        ShowTopLevelInBackend(*pWindow, false);
    LeaveInteraction(*pWindow, !pWindow->IsChild());
    return TRUE;
}

bool Activates(const Window& window, INT nCmdShow) {
    return !window.IsChild() && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
           CanActivate(window);
}

BOOL Show(HWND hWnd, INT nCmdShow) {
    SendIfAlive(hWnd, WM_SHOWWINDOW, TRUE, 0);
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow || pWindow->IsVisibleFlag())
        return FALSE;
    pWindow->dwStyle |= WS_VISIBLE;
    InvalidateWholeTree(*pWindow);
    if (!pWindow->IsChild())
        ShowTopLevelInBackend(*pWindow, true);
    if (Activates(*pWindow, nCmdShow))
        SetActiveWindow(hWnd);
    return FALSE;
}

// Returns whether the order really changed: raising A in A, B, C gives the same list, so false.
// The style is set before Restack, which reads it to choose the band.
bool ApplyZOrder(Window& window, HWND hAfter) {
    if (hAfter == HWND_TOPMOST)
        window.dwExStyle |= WS_EX_TOPMOST;
    else if (hAfter == HWND_NOTOPMOST)
        window.dwExStyle &= ~WS_EX_TOPMOST;
    std::vector<HWND> before = SiblingsOf(window);
    Restack(window, hAfter);
    if (!window.IsChild())
        TellBackendStacking();
    return before != SiblingsOf(window);
}

void ResizeSurface(Window& window) {
    SIZE size = WindowSize(window);
    window.surface.Resize(std::max<INT>(size.cx, 1), std::max<INT>(size.cy, 1));
    if (IBackend* pBackend = Sys().Backend())
        pBackend->MoveTopLevel(window.hWnd, window.rcWindow);
}

// The values are read before sending, so both messages describe this one change whatever the
// WM_SIZE handler does. A window at 100, 50 whose client area is inset by 4, 23 reports a move to
// 104, 73.
void NotifyGeometry(HWND hWnd, bool bMoved, bool bSized) {
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow)
        return;
    SIZE size = ClientSize(*pWindow);
    RECT rcClient = ClientArea(*pWindow);
    RECT rc = pWindow->rcWindow;
    if (bSized)
        SendIfAlive(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    if (bMoved)
        SendIfAlive(hWnd, WM_MOVE, 0, MAKELPARAM(rc.left + rcClient.left, rc.top + rcClient.top));
}

RECT NewRect(const Window& window, INT x, INT y, INT cx, INT cy, UINT uFlags) {
    SIZE size = WindowSize(window);
    if (uFlags & SWP_NOSIZE)
        cx = size.cx, cy = size.cy;
    if (uFlags & SWP_NOMOVE)
        x = window.rcWindow.left, y = window.rcWindow.top;
    return MakeWindowRect(x, y, cx, cy);
}

// Repaints what a change of a window's rectangle or stacking uncovers and covers.
void Reflow(Window& window, const gfx::Region& oldCovered, bool bResized) {
    if (window.IsChild()) {
        InvalidateUncovered(window, oldCovered);
        InvalidateWholeTree(window);
    } else if (bResized) {
        // A new size needs the surface resized before the tree is painted into it; a mere move
        // keeps its pixels and only informs the backend.
        ResizeSurface(window);
        InvalidateWholeTree(window);
    } else if (IBackend* pBackend = Sys().Backend()) {
        pBackend->MoveTopLevel(window.hWnd, window.rcWindow);
    }
}

} // namespace

// Returns whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hWnd, INT nCmdShow) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    bool bWasVisible = pWindow->IsVisibleFlag();
    if (nCmdShow == SW_HIDE)
        return bWasVisible ? Hide(hWnd) : FALSE;
    // No WM_SHOWWINDOW here: showing a visible window can at most activate it.
    if (bWasVisible) {
        if (Activates(*pWindow, nCmdShow) && Sys().input.hActive != hWnd)
            SetActiveWindow(hWnd);
        return TRUE;
    }
    return Show(hWnd, nCmdShow);
}

BOOL IsWindowVisible(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    return pWindow && IsShown(*pWindow);
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    BOOL bWasDisabled = !pWindow->IsEnabledFlag();
    // Any nonzero bEnable counts as true. With 2 on an enabled window both sides are true, so it
    // returns FALSE and sends no WM_ENABLE.
    if (static_cast<bool>(bEnable) == !bWasDisabled)
        return bWasDisabled;
    if (bEnable) {
        pWindow->dwStyle &= ~WS_DISABLED;
    } else {
        pWindow->dwStyle |= WS_DISABLED;
        LeaveInteraction(*pWindow, false);
    }
    SendIfAlive(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    return pWindow && pWindow->IsEnabledFlag();
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, INT X, INT Y, INT cx, INT cy, UINT uFlags) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    // Coverage and client size must be captured before the stacking or the rectangle changes.
    gfx::Region oldCovered = VisibleSurfaceRegion(*pWindow, true);
    SIZE oldClient = ClientSize(*pWindow);
    bool bRestacked = !(uFlags & SWP_NOZORDER) && ApplyZOrder(*pWindow, hWndInsertAfter);
    RECT rcOld = pWindow->rcWindow;
    RECT rcNew = NewRect(*pWindow, X, Y, cx, cy, uFlags);
    bool bMoved = rcNew.left != rcOld.left || rcNew.top != rcOld.top;
    // Going from 10, 10, 110, 60 to 30, 10, 130, 60 sets bMoved only, as width and height stay 100
    // and 50.
    bool bSized = (rcNew.right - rcNew.left) != (rcOld.right - rcOld.left) ||
                  (rcNew.bottom - rcNew.top) != (rcOld.bottom - rcOld.top);
    pWindow->rcWindow = rcNew;
    SIZE newClient = ClientSize(*pWindow);
    bSized = bSized || newClient.cx != oldClient.cx || newClient.cy != oldClient.cy;
    // A top-level window that was only restacked needs no repaint, having its own surface;
    // ApplyZOrder has told the backend. SWP_FRAMECHANGED is treated like a resize.
    if (bMoved || bSized || (bRestacked && pWindow->IsChild()) || (uFlags & SWP_FRAMECHANGED))
        Reflow(*pWindow, oldCovered, bSized || (uFlags & SWP_FRAMECHANGED));
    NotifyGeometry(hWnd, bMoved, bSized);
    if (uFlags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (uFlags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, INT X, INT Y, INT nWidth, INT nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, HWND(), X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd) {
    // The zeros are ignored because of the flags; a window that is not topmost still lands below
    // the topmost ones.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hWnd, RECT* lpRect) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    // rcWindow will not do for a child, as it is relative to the parent's client area. An origin
    // of 300, 200 and a size of 80 by 24 give 300, 200, 380, 224.
    POINT pt = WindowScreenOrigin(*pWindow);
    SIZE size = WindowSize(*pWindow);
    *lpRect = RECT{pt.x, pt.y, pt.x + size.cx, pt.y + size.cy};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpRect)
        return FALSE;
    SIZE size = ClientSize(*pWindow);
    *lpRect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    POINT pt = ClientScreenOrigin(*pWindow);
    *lpPoint = MovedPoint(*lpPoint, -std::int64_t{pt.x}, -std::int64_t{pt.y});
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !lpPoint)
        return FALSE;
    POINT pt = ClientScreenOrigin(*pWindow);
    *lpPoint = MovedPoint(*lpPoint, pt.x, pt.y);
    return TRUE;
}

// A null handle means the screen, whose offset is zero. With client origins at 100, 50 and 30, 20
// the shift is 70, 30, so 5, 5 becomes 75, 35.
INT MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints) {
    POINT ptFrom{0, 0};
    POINT ptTo{0, 0};
    if ((hWndFrom && !ClientToScreen(hWndFrom, &ptFrom)) ||
        (hWndTo && !ClientToScreen(hWndTo, &ptTo)))
        return 0;
    INT dx = ptFrom.x - ptTo.x;
    INT dy = ptFrom.y - ptTo.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i)
        lpPoints[i] = MovedPoint(lpPoints[i], dx, dy);
    // Zero is also a valid result when both origins coincide; a cleared last error tells it from a
    // failed lookup.
    SetLastError(0);
    return static_cast<INT>(MAKELPARAM(dx, dy));
}

HWND WindowFromPoint(POINT Point) {
    Window* pWindow = WindowAtScreenPoint(Point);
    return pWindow ? pWindow->hWnd : HWND();
}

HWND ChildWindowFromPointEx(HWND hWndParent, POINT Point, UINT uFlags) {
    Window* pParent = Sys().Lookup(hWndParent);
    if (!pParent)
        return HWND();
    SIZE size = ClientSize(*pParent);
    // The right and bottom edges lie outside: a client area 200 wide takes x from 0 to 199.
    if (Point.x < 0 || Point.y < 0 || Point.x >= size.cx || Point.y >= size.cy)
        return HWND();
    POINT ptOrigin = ClientScreenOrigin(*pParent);
    Window* pChild = ChildAt(*pParent, POINT{Point.x + ptOrigin.x, Point.y + ptOrigin.y}, uFlags);
    // Inside the client area but over no child, the answer is the parent itself.
    return pChild ? pChild->hWnd : hWndParent;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}
