// Windows: classes, creation and destruction, the parent, owner and z-order tree,
// geometry, state, texts, ids and per-window data. Handles are 32-bit values that are
// never reused; a call on an unknown or destroyed handle fails (0, FALSE or null)
// with ERROR_INVALID_WINDOW_HANDLE from GetLastError.
#pragma once

#include "WinDefs.h"

using ATOM = WORD;

// Classes ------------------------------------------------------------------------------
// A class name is unique per module instance (compared without case); a null
// lpfnWndProc or class name fails.

ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
// Fails while a window of the class exists.
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);
INT GetClassNameA(HWND hWnd, LPSTR lpClassName, INT nMaxCount);
// GCLP_HCURSOR and GCL_STYLE; a change applies to every window of the class.
ULONG_PTR GetClassLongPtrA(HWND hWnd, INT nIndex);
ULONG_PTR SetClassLongPtrA(HWND hWnd, INT nIndex, LONG_PTR dwNewLong);

// Creation and destruction ---------------------------------------------------------------

// A WS_CHILD window (without WS_POPUP) lives in hWndParent's client area and hMenu is
// its id; any other window is top-level, owned by hWndParent's top-level window when
// that is given, and hMenu is its menu bar. WM_NCCREATE and WM_CREATE receive a
// CREATESTRUCTA whose lpCreateParams is lpParam; a FALSE or -1 answer destroys the
// window again and gives null. CW_USEDEFAULT places a top-level window at (0, 0) and
// sizes it 640 × 480.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, INT X,
                     INT Y, INT nWidth, INT nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam);
inline HWND CreateWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, INT X, INT Y,
                          INT nWidth, INT nHeight, HWND hWndParent, HMENU hMenu,
                          HINSTANCE hInstance, LPVOID lpParam) {
    return CreateWindowExA(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent,
                           hMenu, hInstance, lpParam);
}
// Destroys the window's owned windows, then sends it WM_DESTROY, destroys its children
// (each WM_DESTROY, then its children, then WM_NCDESTROY) and sends it WM_NCDESTROY
// last. The handle is invalid from then on; the window's memory lives until the
// outermost message call on it returns, so a window may destroy itself in its own
// handler. A second call while the window is being destroyed does nothing (TRUE).
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// The tree -----------------------------------------------------------------------------

// The parent of a child window, the owner of a WS_POPUP window, else null.
HWND GetParent(HWND hWnd);
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
// GA_PARENT: the parent (null for a top-level window); GA_ROOT: the top-level window.
HWND GetAncestor(HWND hWnd, UINT gaFlags);
// GW_ relations; siblings in z-order, topmost first. Top-level windows are the
// children of the (null) desktop.
HWND GetWindow(HWND hWnd, UINT uCmd);
// The topmost child of hWnd, or of the desktop for a null hWnd.
HWND GetTopWindow(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);

// Geometry -----------------------------------------------------------------------------
// A child's position is relative to its parent's client area; a top-level window's to
// the screen. The non-client area (border, edges, dialog frame, menu bar) lies inside
// the window rectangle; a backend may draw a title bar outside it.

BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
// (0, 0, client width, client height).
BOOL GetClientRect(HWND hWnd, RECT* lpRect);
BOOL MoveWindow(HWND hWnd, INT X, INT Y, INT nWidth, INT nHeight, BOOL bRepaint);
// hWndInsertAfter: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or the sibling
// to go below.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, INT X, INT Y, INT cx, INT cy, UINT uFlags);
BOOL BringWindowToTop(HWND hWnd);
BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
// Maps cPoints points from hWndFrom's client coordinates to hWndTo's (a null handle is
// the screen); returns the horizontal offset in the low word and the vertical one in
// the high word.
INT MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints);
// The deepest visible window at the screen point; disabled children let the point
// through to their parent. Null over no window.
HWND WindowFromPoint(POINT Point);
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
// The child of hWndParent at the point (hWndParent's client coordinates), hWndParent
// itself when no child is there, null outside its client area.
HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
HWND ChildWindowFromPointEx(HWND hWndParent, POINT Point, UINT uFlags);

// State ----------------------------------------------------------------------------------

// Sends WM_ENABLE on a change; a disabled window loses the focus and the capture.
// Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
// Returns TRUE when the window was visible before.
BOOL ShowWindow(HWND hWnd, INT nCmdShow);
// Visible itself and every ancestor.
BOOL IsWindowVisible(HWND hWnd);

// Data -----------------------------------------------------------------------------------

// GWLP_WNDPROC (subclassing: the old procedure is returned), GWLP_USERDATA, GWL_STYLE,
// GWL_EXSTYLE, GWLP_ID, GWLP_HINSTANCE, GWLP_HWNDPARENT (read only), or a byte offset
// into the class's cbWndExtra bytes. Set returns the previous value.
LONG_PTR GetWindowLongPtrA(HWND hWnd, INT nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, INT nIndex, LONG_PTR dwNewLong);
// The 32-bit forms refuse GWLP_WNDPROC (ERROR_INVALID_INDEX).
LONG GetWindowLongA(HWND hWnd, INT nIndex);
LONG SetWindowLongA(HWND hWnd, INT nIndex, LONG dwNewLong);

INT GetDlgCtrlID(HWND hWnd);
// The direct child with that id.
HWND GetDlgItem(HWND hDlg, INT nIDDlgItem);

// Through WM_SETTEXT and WM_GETTEXT, so a window procedure may keep its own text.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
INT GetWindowTextA(HWND hWnd, LPSTR lpString, INT nMaxCount);
INT GetWindowTextLengthA(HWND hWnd);

// Metrics --------------------------------------------------------------------------------

INT GetSystemMetrics(INT nIndex);
// Low word: the average character width of the 8-point GUI font; high word: its height.
LONG GetDialogBaseUnits();
// Converts a rectangle from dialog units of hDlg (4 per average character width, 8
// per character height of the dialog's own font; the 8-point GUI font for a window
// that is no dialog) to pixels, rounded to the nearest. FALSE for an unknown window or
// a null rectangle.
BOOL MapDialogRect(HWND hDlg, RECT* lpRect);
// The next (or, with bPrevious, the previous) control of hDlg after hCtl, in tab order
// (the children's z-order from the top, wrapping round; the children of a visible,
// enabled WS_EX_CONTROLPARENT child in its place), that has WS_VISIBLE and WS_TABSTOP
// and not WS_DISABLED; from the start (or the end) when hCtl is null. hCtl when no
// other control qualifies; null for an unknown dialog, or when hCtl is not inside it.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// The default handling of every message.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

inline ATOM RegisterClass(const WNDCLASSA* lpWndClass) {
    return RegisterClassA(lpWndClass);
}
inline HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                           INT X, INT Y, INT nWidth, INT nHeight, HWND hWndParent, HMENU hMenu,
                           HINSTANCE hInstance, LPVOID lpParam) {
    return CreateWindowExA(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                           hWndParent, hMenu, hInstance, lpParam);
}
inline LONG_PTR GetWindowLongPtr(HWND hWnd, INT nIndex) {
    return GetWindowLongPtrA(hWnd, nIndex);
}
inline LONG_PTR SetWindowLongPtr(HWND hWnd, INT nIndex, LONG_PTR dwNewLong) {
    return SetWindowLongPtrA(hWnd, nIndex, dwNewLong);
}
inline BOOL SetWindowText(HWND hWnd, LPCSTR lpString) {
    return SetWindowTextA(hWnd, lpString);
}
inline INT GetWindowText(HWND hWnd, LPSTR lpString, INT nMaxCount) {
    return GetWindowTextA(hWnd, lpString, nMaxCount);
}
inline INT GetWindowTextLength(HWND hWnd) {
    return GetWindowTextLengthA(hWnd);
}
inline LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, Msg, wParam, lParam);
}
inline LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                              LPARAM lParam) {
    return CallWindowProcA(lpPrevWndFunc, hWnd, Msg, wParam, lParam);
}
