// Invalidation, painting and device contexts of windows.
#pragma once

#include "WinDefs.h"
#include "platform/gfx/GdiTypes.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE; // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;        // bounds of the update region, client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};

// Adds the rectangle (null: the whole client area) to the update region; bErase asks
// for WM_ERASEBKGND. A window without WS_CLIPCHILDREN invalidates the parts of its
// children under the rectangle too, as its painting covers them.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// The bounds of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hWnd, RECT* lpRect, BOOL bErase);
// Sends WM_PAINT at once when the update region is not empty.
BOOL UpdateWindow(HWND hWnd);
// RDW_INVALIDATE, RDW_VALIDATE, RDW_ERASE, RDW_NOERASE, RDW_INTERNALPAINT,
// RDW_ALLCHILDREN, RDW_NOCHILDREN, RDW_UPDATENOW, RDW_ERASENOW, RDW_FRAME.
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);

// Sends WM_ERASEBKGND when erasing is pending and validates the update region; the
// device context draws into the client area, clipped to the update region (without
// the children with WS_CLIPCHILDREN and the siblings above with WS_CLIPSIBLINGS).
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A device context on the client area (null hWnd: the screen, which draws nothing),
// clipped as for painting but without the update region.
HDC GetDC(HWND hWnd);
// The same over the whole window, non-client area included.
HDC GetWindowDC(HWND hWnd);
INT ReleaseDC(HWND hWnd, HDC hDC);
