/*
 * Draws what surrounds a window's client area. DrawNonClient works from the outside inwards: the
 * frame, the menu bar and the client edges each take their part of one rectangle and leave the
 * rest to the next step.
 */
#include "Geometry.h"
#include "Invalidate.h"
#include "MenuBar.h"
#include "Paint.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

using namespace gyro::win;

namespace {

void DrawFrame(const Window& window, HDC hdc, RECT& rc) {
    bool bDialogFrame = (window.dwStyle & WS_DLGFRAME) || (window.dwExStyle & WS_EX_DLGMODALFRAME);
    if (bDialogFrame)
        rc = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::DialogFrame);
    else if (window.dwStyle & WS_BORDER)
        rc = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::Border);
}

void DrawEdges(const Window& window, HDC hdc, RECT& rc) {
    if (window.dwExStyle & WS_EX_CLIENTEDGE)
        rc = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::Well);
    if (window.dwExStyle & WS_EX_STATICEDGE)
        rc = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::ThinSunken);
}

bool HasNonClient(const Window& window) {
    RECT rcInsets = NonClientInsets(window);
    return rcInsets.left || rcInsets.top || rcInsets.right || rcInsets.bottom;
}

} // namespace

namespace gyro::win {

void DrawNonClient(Window& window) {
    // Cleared even when there is nothing to draw, or FirstToPaint would call again on each pass.
    window.bNonClientDirty = false;
    if (!HasNonClient(window))
        return;
    HWND hWnd = window.hWnd;
    HDC hdc = GetWindowDC(hWnd);
    RECT rcClient = ClientArea(window);
    ExcludeClipRect(hdc, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    SIZE size = WindowSize(window);
    RECT rc{0, 0, size.cx, size.cy};
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // top-level window with a full caption gets no frame here.
    if (window.IsChild() || (window.dwStyle & WS_CAPTION) != WS_CAPTION)
        DrawFrame(window, hdc, rc);
    if (!window.IsChild() && window.hMenuBar) {
        PaintMenuBar(window, hdc);
        rc.top += MenuBarHeight(window);
    }
    DrawEdges(window, hdc, rc);
    ReleaseDC(hWnd, hdc);
}

} // namespace gyro::win
