// Keyboard focus, activation, mouse capture, cursors and the state of keys and buttons.
#pragma once

#include "WinDefs.h"

// WM_KILLFOCUS (wParam the window that gets the focus) goes to the old window, then
// WM_SETFOCUS (wParam the window that had it) to the new one, whose top-level window
// is activated first. A null hWnd removes the focus. Returns the previous focus; null,
// changing nothing, for a disabled or unknown window.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Top-level windows: WM_ACTIVATE (WA_INACTIVE, lParam the new one) to the old active
// window, then WM_ACTIVATE (WA_ACTIVE, lParam the old one) to the new one, whose default
// handling takes the focus.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();

// While a window holds the capture every mouse message of the application goes to it,
// in its client coordinates (negative or beyond its size outside it). The window that
// loses the capture gets WM_CAPTURECHANGED (lParam the new holder, or null). A window
// being destroyed cannot take it.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Makes the cursor current and returns the previous one; a null cursor is the standard
// arrow. The shape comes from platform/module's GetCursorImage; a handle without an
// image changes nothing and returns null.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* lpPoint);

// The high bit (the value is negative) while the key or mouse button (VK_LBUTTON,
// VK_RBUTTON, VK_MBUTTON) is down; the low bit toggles with each press.
SHORT GetKeyState(INT nVirtKey);
SHORT GetAsyncKeyState(INT vKey);
UINT GetDoubleClickTime();
