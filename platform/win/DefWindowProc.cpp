/*
 * Gives the default answer to window messages and lets one window procedure call another.
 * DefWindowProcA finds the Window record for the handle, counts the nested call on it and hands
 * the message to Dispatch, which answers small cases itself and leaves the rest to helpers. Some
 * answers steer later ones: the WM_NCHITTEST code comes back as the wParam of WM_NCLBUTTONDOWN and
 * in the lParam of WM_SETCURSOR. A message without a case gets 0.
 */
#include "Geometry.h"
#include "Input.h"
#include "MenuBar.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/Gdi.h"

#include <algorithm>
#include <cstring>

using namespace gyro::win;

namespace {

// Null text becomes an empty string. A child's text stays in its record; other windows also pass
// it to the backend as their title.
void StoreText(Window& window, LPCSTR pszText) {
    window.strText = pszText ? pszText : "";
    if (!window.IsChild()) {
        if (IBackend* pBackend = Sys().Backend())
            pBackend->SetTitle(window.hWnd, window.strText.c_str());
    }
}

LRESULT OnNcCreate(Window& window, LPARAM lParam) {
    const auto* pCs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (pCs && pCs->lpszName)
        StoreText(window, pCs->lpszName);
    return TRUE;
}

LRESULT OnGetText(Window& window, WPARAM wParam, LPARAM lParam) {
    auto* pszBuffer = reinterpret_cast<char*>(lParam);
    if (!pszBuffer || wParam == 0)
        return 0;
    // wParam counts the terminator too, so at most wParam - 1 characters are copied: a
    // 10-character text with wParam 5 copies 4, ends at index 4 and returns 4. The test for 0
    // above keeps wParam - 1 from wrapping round to a huge count.
    std::size_t n = std::min<std::size_t>(window.strText.size(), wParam - 1);
    std::memcpy(pszBuffer, window.strText.data(), n);
    pszBuffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

HBRUSH BackgroundBrush(const Window& window) {
    DWORD_PTR value = window.pClass->hbrBackground;
    // The class field holds either a system colour index plus 1 or a brush handle. The 1 keeps
    // colour 0 apart from no brush: value 1 means colour 0, value 0 falls through to a null
    // handle, and values above COLOR_COUNT are taken as handles.
    if (value > 0 && value <= COLOR_COUNT)
        return GetSysColorBrush(static_cast<INT>(value - 1));
    return HBRUSH(HGDIOBJ(static_cast<std::uint32_t>(value)));
}

LRESULT OnEraseBackground(Window& window, WPARAM wParam) {
    HBRUSH hbr = BackgroundBrush(window);
    if (!hbr)
        return 0;
    RECT rc{};
    GetClientRect(window.hWnd, &rc);
    FillRect(HDC(static_cast<std::uint32_t>(wParam)), &rc, hbr);
    return 1;
}

LRESULT OnPaint(HWND hWnd) {
    PAINTSTRUCT ps;
    // The BeginPaint and EndPaint pair marks the update region as painted although nothing is
    // drawn; without it WM_PAINT would keep coming.
    BeginPaint(hWnd, &ps);
    EndPaint(hWnd, &ps);
    return 0;
}

// The parent gets the first say over the cursor; then the class cursor applies in the
// client area. When nobody sets one, the window under the pointer shows the arrow.
LRESULT OnSetCursor(Window& window, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = window.hWnd;
    HCURSOR hClassCursor = window.pClass->hCursor;
    if (window.IsChild() && SendMessageA(window.hParent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && hClassCursor) {
        SetCursor(hClassCursor);
        return TRUE;
    }
    // wParam names the window under the pointer. A parent asked by its child sees the child's
    // handle here, so it leaves the cursor alone, and its FALSE lets the child go on to its class
    // cursor.
    if (wParam == hWnd.value)
        SetCursor(HCURSOR());
    return FALSE;
}

// An activated window takes the focus unless it already holds it or SetFocus is on
// its way to one of its children.
LRESULT OnActivate(HWND hWnd, WPARAM wParam) {
    HWND hPending = Sys().input.hFocusPending;
    HWND hFocus = GetFocus();
    if (LOWORD(wParam) == WA_INACTIVE || (hPending && GetAncestor(hPending, GA_ROOT) == hWnd))
        return 0;
    if (!hFocus || GetAncestor(hFocus, GA_ROOT) != hWnd)
        SetFocus(hWnd);
    return 0;
}

LRESULT OnNcHitTest(Window& window, LPARAM lParam) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT ptOrigin = WindowScreenOrigin(window);
    SIZE size = WindowSize(window);
    // The point arrives in screen coordinates and is tested relative to the window's corner: with
    // the origin at (100, 50), the point (130, 60) becomes (30, 10).
    POINT ptLocal{pt.x - ptOrigin.x, pt.y - ptOrigin.y};
    if (ptLocal.x < 0 || ptLocal.y < 0 || ptLocal.x >= size.cx || ptLocal.y >= size.cy)
        return HTNOWHERE;
    RECT rcClient = ClientArea(window);
    if (PtInRect(&rcClient, ptLocal))
        return HTCLIENT;
    return IsInMenuBar(window, ptLocal) ? HTMENU : HTBORDER;
}

LRESULT PassToParent(Window& window, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return window.IsChild() ? SendMessageA(window.hParent, uMsg, wParam, lParam) : 0;
}

LRESULT OnCtlColor(UINT uMsg, WPARAM wParam) {
    HDC hdc(static_cast<std::uint32_t>(wParam));
    bool bWindow = uMsg == WM_CTLCOLOREDIT || uMsg == WM_CTLCOLORLISTBOX;
    INT iBack = bWindow ? COLOR_WINDOW : COLOR_BTNFACE;
    SetBkColor(hdc, GetSysColor(iBack));
    SetTextColor(hdc, GetSysColor(bWindow ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    return static_cast<LRESULT>(GetSysColorBrush(iBack).value);
}

LRESULT Dispatch(Window& window, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_NCCREATE:
        return OnNcCreate(window, lParam);
    case WM_SETTEXT:
        StoreText(window, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return OnGetText(window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window.strText.size());
    case WM_CLOSE:
        DestroyWindow(window.hWnd);
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBackground(window, wParam);
    case WM_PAINT:
        return OnPaint(window.hWnd);
    case WM_SETCURSOR:
        return OnSetCursor(window, wParam, lParam);
    case WM_ACTIVATE:
        return OnActivate(window.hWnd, wParam);
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_NCHITTEST:
        return OnNcHitTest(window, lParam);
    case WM_MOUSEWHEEL:
        return PassToParent(window, uMsg, wParam, lParam);
    case WM_CANCELMODE:
        if (GetCapture() == window.hWnd)
            ReleaseCapture();
        return 0;
    case WM_NCLBUTTONDOWN:
        return wParam == static_cast<WPARAM>(HTMENU) ? TrackMenuBarAt(window, lParam) : 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return HandleMenuKey(window, uMsg, wParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return OnCtlColor(uMsg, wParam);
    default:
        return 0;
    }
}

} // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return 0;
    // A message can destroy the window while Dispatch still works on it, as WM_CLOSE does. The
    // raised depth marks the record as in use; it must drop before FreeIfRetired, and the record
    // must not be touched after that call.
    ++pWindow->iDispatchDepth;
    LRESULT result = Dispatch(*pWindow, Msg, wParam, lParam);
    --pWindow->iDispatchDepth;
    Sys().FreeIfRetired(*pWindow);
    return result;
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* pWindow = Sys().Find(hWnd);
    if (!lpPrevWndFunc)
        return 0;
    if (!pWindow)
        return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
    return CallProcedure(*pWindow, lpPrevWndFunc, Msg, wParam, lParam);
}
