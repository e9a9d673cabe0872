// The record of one window and of one window class (internal to the window system).
#pragma once

#include "Control.h"
#include "WinDefs.h"
#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace gyro::win {

namespace gfx = gyro::gfx;

struct WindowClass {
    std::string strName;
    UINT uStyle = 0;
    WNDPROC pfnProc = nullptr;
    INT cbWndExtra = 0;
    HINSTANCE hInstance;
    HCURSOR hCursor;
    DWORD_PTR hbrBackground = 0;
    INT iWindowCount = 0;
};

enum class WindowLife : BYTE { Alive, Destroying, Dead };

struct Window {
    HWND hWnd;
    std::shared_ptr<WindowClass> pClass;
    WNDPROC pfnProc = nullptr;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    LONG_PTR idOrMenu = 0; // the id of a child window
    LONG_PTR userData = 0;
    HINSTANCE hInstance;
    std::vector<BYTE> extraBytes;
    std::string strText;
    std::unique_ptr<Control> pControl; // the state of a built-in control

    HWND hParent;               // null for a top-level window
    HWND hOwner;                // top-level windows only
    std::vector<HWND> children; // topmost first
    RECT rcWindow;              // parent's client coordinates, or the screen

    HMENU hMenuBar;
    gfx::Region updateRegion; // client coordinates
    bool bEraseNeeded = false;
    bool bInternalPaint = false;
    bool bNonClientDirty = false;

    // Top-level windows keep the pixels of their whole tree.
    gfx::Surface surface;
    RECT rcSurfaceDirty;

    INT iDispatchDepth = 0;
    WindowLife life = WindowLife::Alive;
    bool bChildrenGone = false; // destruction has passed its children: no new ones

    bool IsChild() const { return static_cast<bool>(hParent); }
    bool IsVisibleFlag() const { return (dwStyle & WS_VISIBLE) != 0; }
    bool IsEnabledFlag() const { return (dwStyle & WS_DISABLED) == 0; }
    UINT ClassStyle() const { return pClass ? pClass->uStyle : 0; }
};

} // namespace gyro::win
