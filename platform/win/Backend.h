// The seam between the window system and what shows its windows: the headless virtual
// screen for tests and scripted runs, or real windows. The window system keeps every
// window, message and timer itself; a backend only mirrors the top-level windows,
// shows their pixels, reports input and keeps the clock.
#pragma once

#include "platform/com/Types.h"

#include <span>

namespace gyro {

inline constexpr DWORD kWaitForever = 0xFFFFFFFFu;

// A read-only view of 32-bit pixels, one DWORD per pixel as 0x00RRGGBB (the top byte
// is ignored), rows from the top, iStride pixels apart.
struct PixelView {
    const DWORD* pPixels = nullptr;
    INT iWidth = 0;
    INT iHeight = 0;
    INT iStride = 0;
};

// A monochrome cursor. Each mask has iHeight rows of (iWidth + 7) / 8 bytes, the most
// significant bit leftmost. Per pixel: AND 1 XOR 0 transparent, AND 0 XOR 0 black,
// AND 0 XOR 1 white, AND 1 XOR 1 inverts the screen.
struct CursorShape {
    INT iWidth = 0;
    INT iHeight = 0;
    POINT ptHotSpot;
    std::span<const BYTE> andMask;
    std::span<const BYTE> xorMask;
};

enum class MouseButton : BYTE { Left, Right, Middle };

enum class BackendEventType : BYTE {
    MouseMove,    // ptScreen
    MouseDown,    // button, ptScreen
    MouseUp,      // button, ptScreen
    MouseWheel,   // iWheelDelta (120 per notch, positive away from the user), ptScreen
    KeyDown,      // uVirtualKey (VK_ codes of platform/win/WinDefs.h)
    KeyUp,        // uVirtualKey
    Char,         // chCode, one Unicode character of text input
    CloseRequest, // hWnd: the user asked to close a top-level window
    Moved,        // hWnd, rcScreen: the user moved or resized a top-level window
    Exposed,      // hWnd: the backend lost the window's pixels and needs them again
    FocusLost,    // the application's windows lost the keyboard to another program
    Quit,         // the backend is going away; the application should end
    Wake,         // nothing happened, but the waiting loop should look at its queue again
};

struct BackendEvent {
    BackendEventType type = BackendEventType::MouseMove;
    MouseButton button = MouseButton::Left;
    HWND hWnd;
    POINT ptScreen;
    RECT rcScreen;
    INT iWheelDelta = 0;
    UINT uVirtualKey = 0;
    char32_t chCode = 0;
};

// Implemented once per kind of display. All calls come from the UI thread. Screen
// coordinates have their origin at the top left of the (virtual) screen.
class IBackend {
public:
    virtual ~IBackend() = default;

    virtual SIZE GetScreenSize() = 0;

    // Top-level windows, named by the window system's handle. A WS_POPUP window
    // (dwStyle) has no decoration and no task-bar entry; hOwner, when set, is the
    // top-level window it stays above. rcScreen is the window's outer rectangle.
    virtual bool CreateTopLevel(HWND hWnd, const RECT& rcScreen, DWORD dwStyle, HWND hOwner) = 0;
    virtual void DestroyTopLevel(HWND hWnd) = 0;
    virtual void MoveTopLevel(HWND hWnd, const RECT& rcScreen) = 0;
    virtual void ShowTopLevel(HWND hWnd, bool bShow) = 0;
    virtual void SetTitle(HWND hWnd, LPCSTR pszUtf8) = 0;
    // The stacking of the visible and hidden top-level windows, topmost first.
    virtual void SetStacking(std::span<const HWND> topFirst) = 0;

    // The window's pixels (its whole outer rectangle) have changed within rcDirty,
    // in window coordinates; the view is valid only during the call.
    virtual void Present(HWND hWnd, const PixelView& pixels, const RECT& rcDirty) = 0;

    // hCursor names the shape so a backend can cache it; a null shape is the
    // standard arrow.
    virtual void SetCursor(HCURSOR hCursor, const CursorShape* pShape) = 0;
    // While a window holds the mouse capture every pointer event comes to the
    // application, even outside its windows; a null hWnd ends the grab.
    virtual void GrabPointer(HWND hWnd) = 0;

    // Waits up to dwTimeoutMs (0 polls, kWaitForever waits without limit) for the next
    // input event; false when none came. A virtual clock moves on by the timeout when
    // nothing is scripted, and a backend that can never receive more input (an empty
    // headless script) returns false at once even for kWaitForever.
    virtual bool WaitEvent(DWORD dwTimeoutMs, BackendEvent& event) = 0;
    // Milliseconds on the backend's clock (virtual when headless), never decreasing.
    virtual ULONGLONG NowMs() = 0;
};

} // namespace gyro

// Installs the backend the window system shows its windows with (null: none, and
// windows live only in memory); the caller keeps ownership. Returns the previous one.
gyro::IBackend* SetWindowBackend(gyro::IBackend* pBackend);
gyro::IBackend* GetWindowBackend();
