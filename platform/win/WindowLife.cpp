/*
 * Creates and destroys windows. Creation checks the arguments, enters a hidden window in the
 * handle table, links it to its parent or owner, and only then sends the creation messages.
 * Destruction marks the window, then takes its owned windows, its visibility, its children and at
 * last its handle. Window procedures run in between and may destroy windows, so handles are
 * carried across messages and looked up again.
 */
#include "Geometry.h"
#include "Input.h"
#include "Interaction.h"
#include "Invalidate.h"
#include "Menu.h"
#include "MenuBar.h"
#include "Timers.h"
#include "Window.h"
#include "WindowSystem.h"
#include "WindowTree.h"
#include "platform/module/Module.h"

#include <algorithm>

using namespace gyro::win;

namespace gyro::win {
std::shared_ptr<WindowClass> FindWindowClass(LPCSTR pszName);
}

namespace {

constexpr INT kDefaultWidth = 640;
constexpr INT kDefaultHeight = 480;

// A default x discards y as well, and a default cx discards cy: a top-level window given
// CW_USEDEFAULT and 900 becomes 640 by 480, a child 0 by 0.
RECT InitialRect(INT x, INT y, INT cx, INT cy, bool bChild) {
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (cx == CW_USEDEFAULT) {
        cx = bChild ? 0 : kDefaultWidth;
        cy = bChild ? 0 : kDefaultHeight;
    }
    return MakeWindowRect(x, y, cx, cy);
}

std::unique_ptr<Window> NewWindow(std::shared_ptr<WindowClass> pClass, DWORD dwExStyle,
                                  DWORD dwStyle, const RECT& rc, HINSTANCE hInstance) {
    auto pWindow = std::make_unique<Window>();
    pWindow->hWnd = Sys().NewHandle();
    pWindow->pfnProc = pClass->pfnProc;
    pWindow->extraBytes.assign(static_cast<std::size_t>(pClass->cbWndExtra), 0);
    pWindow->pClass = std::move(pClass);
    // Held back so that ShowWindow later finds a hidden window and takes the full showing path;
    // with the flag already set it would send no WM_SHOWWINDOW and not show the window in the
    // backend.
    pWindow->dwStyle = dwStyle & ~WS_VISIBLE;
    pWindow->dwExStyle = dwExStyle;
    pWindow->rcWindow = rc;
    pWindow->hInstance = hInstance;
    return pWindow;
}

void AttachTopLevel(Window& window) {
    SIZE size = WindowSize(window);
    window.surface = gfx::Surface(std::max<INT>(size.cx, 1), std::max<INT>(size.cy, 1));
    LinkOnTop(window);
    if (IBackend* pBackend = Sys().Backend()) {
        pBackend->CreateTopLevel(window.hWnd, window.rcWindow, window.dwStyle, window.hOwner);
        pBackend->SetTitle(window.hWnd, window.strText.c_str());
    }
    TellBackendStacking();
}

// Both messages are built from geometry read beforehand, because the WM_SIZE handler may move or
// destroy the window.
void SendSizeAndMove(Window& window) {
    HWND hWnd = window.hWnd;
    SIZE size = ClientSize(window);
    RECT rc = window.rcWindow;
    RECT rcClient = ClientArea(window);
    SendIfAlive(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    SendIfAlive(hWnd, WM_MOVE, 0, MAKELPARAM(rc.left + rcClient.left, rc.top + rcClient.top));
}

void Detach(Window& window) {
    ReleaseWindowDCs(window);
    if (!window.IsChild()) {
        if (IBackend* pBackend = Sys().Backend())
            pBackend->DestroyTopLevel(window.hWnd);
    }
    Unlink(window);
    if (!window.IsChild())
        TellBackendStacking();
    --window.pClass->iWindowCount;
}

void DestroyTree(HWND hWnd);

// Children created meanwhile, by a child's last messages, go as well.
void DestroyChildren(HWND hWnd) {
    for (;;) {
        Window* pWindow = Sys().Find(hWnd);
        if (!pWindow)
            return;
        // Searched afresh each round, as destroying a child runs procedures that can change this
        // list. Children already being destroyed are passed over; an outer call is finishing them.
        auto it = std::find_if(pWindow->children.begin(), pWindow->children.end(), [](HWND h) {
            Window* pChild = Sys().Find(h);
            return pChild && pChild->life == WindowLife::Alive;
        });
        if (it == pWindow->children.end()) {
            pWindow->bChildrenGone = true;
            return;
        }
        DestroyTree(*it);
    }
}

// WM_DESTROY first, then the children, then WM_NCDESTROY, then the handle goes.
void DestroyTree(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow)
        return;
    // Children arrive here without passing through DestroyWindow; the mark makes a nested
    // DestroyWindow on them return at once.
    pWindow->life = WindowLife::Destroying;
    SendIfAlive(hWnd, WM_DESTROY, 0, 0);
    DestroyChildren(hWnd);
    KillWindowTimers(hWnd);
    SendIfAlive(hWnd, WM_NCDESTROY, 0, 0);
    KillWindowTimers(hWnd); // any its last message set
    if ((pWindow = Sys().Find(hWnd))) {
        DestroyMenuBarOf(*pWindow);
        Detach(*pWindow);
        // Last, since it may free the window at once; if one of its procedures is still running,
        // the memory waits until that call returns.
        Sys().Retire(*pWindow);
    }
}

void HideForDestruction(Window& window) {
    if (!window.IsVisibleFlag())
        return;
    gfx::Region covered = VisibleSurfaceRegion(window, true);
    window.dwStyle &= ~WS_VISIBLE;
    if (window.IsChild())
        InvalidateUncovered(window, covered);
    else if (IBackend* pBackend = Sys().Backend())
        pBackend->ShowTopLevel(window.hWnd, false);
}

// Works on a copied list, so the procedures run here may change the stacking. Children have no
// owned windows, because Attach records a top-level window as the owner.
void DestroyOwned(Window& window) {
    if (window.IsChild())
        return;
    for (HWND hOwned : OwnedWindows(window))
        DestroyWindow(hOwned);
}

// A dying window takes no new children once its own have gone, nor new owned windows
// (those went first), so none is left behind without a parent or an owner.
bool TakesNoMore(Window* pParent, bool bChild) {
    if (!pParent)
        return false;
    // A dying parent can still take a child during its WM_DESTROY, but an owned window is refused
    // as soon as its top-level owner is marked.
    return bChild ? pParent->bChildrenGone : TopLevelOf(*pParent).life != WindowLife::Alive;
}

bool CheckCreation(const WindowClass* pClass, bool bChild, HWND hWndParent, HMENU hMenu,
                   Window*& pParent) {
    pParent = hWndParent ? Sys().Lookup(hWndParent) : nullptr;
    // The first failing test decides the error, so an unknown class outranks a bad parent. A
    // child's hMenu is not tested, being an id.
    LONG lError = !pClass ? ERROR_CANNOT_FIND_WND_CLASS
                  : (hWndParent && !pParent) || TakesNoMore(pParent, bChild)
                      ? ERROR_INVALID_WINDOW_HANDLE
                  : bChild && !pParent                 ? ERROR_TLW_WITH_WSCHILD
                  : !bChild && hMenu && !IsMenu(hMenu) ? ERROR_INVALID_MENU_HANDLE
                                                       : ERROR_SUCCESS;
    if (lError != ERROR_SUCCESS)
        SetLastError(static_cast<DWORD>(lError));
    return lError == ERROR_SUCCESS;
}

// A child's hMenu is its id; a top-level window's is its menu bar.
void Attach(Window& window, Window* pParent, bool bChild, HMENU hMenu) {
    if (bChild) {
        // Set before linking, since SiblingsOf picks the list by it. CheckCreation has made sure
        // that a child has a parent.
        window.hParent = pParent->hWnd;
        window.idOrMenu = static_cast<LONG_PTR>(hMenu.value);
        LinkOnTop(window);
        return;
    }
    window.hOwner = pParent ? TopLevelOf(*pParent).hWnd : HWND();
    window.hMenuBar = hMenu;
    AttachTopLevel(window);
    if (window.hMenuBar)
        AttachMenuBar(window);
}

// The creation messages; a window that refuses them is destroyed again.
HWND Announce(HWND hWnd, CREATESTRUCTA& cs, DWORD dwStyle) {
    LPARAM lpCs = reinterpret_cast<LPARAM>(&cs);
    // A zero from WM_NCCREATE stops before WM_CREATE is sent; a window that has vanished gives
    // zero as well.
    if (!SendIfAlive(hWnd, WM_NCCREATE, 0, lpCs) || SendIfAlive(hWnd, WM_CREATE, 0, lpCs) == -1) {
        DestroyWindow(hWnd);
        return HWND();
    }
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow || pWindow->life != WindowLife::Alive)
        return HWND();
    SendSizeAndMove(*pWindow);
    // Reads the caller's style, as the window's own copy had WS_VISIBLE removed.
    if (dwStyle & WS_VISIBLE)
        ShowWindow(hWnd, SW_SHOW);
    return IsWindow(hWnd) ? hWnd : HWND();
}

} // namespace

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, INT X,
                     INT Y, INT nWidth, INT nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
    std::shared_ptr<WindowClass> pClass = FindWindowClass(lpClassName);
    bool bChild = (dwStyle & WS_CHILD) && !(dwStyle & WS_POPUP);
    Window* pParent = nullptr;
    if (!CheckCreation(pClass.get(), bChild, hWndParent, hMenu, pParent))
        return HWND();
    RECT rc = InitialRect(X, Y, nWidth, nHeight, bChild);
    Window& window = Sys().Add(NewWindow(pClass, dwExStyle, dwStyle, rc, hInstance));
    ++pClass->iWindowCount;
    Attach(window, pParent, bChild, hMenu);
    // Holds the arguments as passed, so the procedure sees CW_USEDEFAULT and not the 640 put in
    // its place.
    CREATESTRUCTA cs{lpParam,
                     hInstance,
                     hMenu,
                     hWndParent,
                     nHeight,
                     nWidth,
                     Y,
                     X,
                     static_cast<LONG>(dwStyle),
                     lpWindowName,
                     lpClassName,
                     dwExStyle};
    return Announce(window.hWnd, cs, dwStyle);
}

BOOL DestroyWindow(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return FALSE;
    // A second call from within the window's own destruction succeeds without starting over.
    if (pWindow->life != WindowLife::Alive)
        return TRUE;
    pWindow->life = WindowLife::Destroying;
    DestroyOwned(*pWindow);
    if (!(pWindow = Sys().Find(hWnd)))
        return TRUE;
    HideForDestruction(*pWindow);
    LeaveInteraction(*pWindow, !pWindow->IsChild());
    DestroyTree(hWnd);
    return TRUE;
}

// Stays true through WM_DESTROY and WM_NCDESTROY, until Retire drops the handle.
BOOL IsWindow(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    return pWindow != nullptr;
}
