// The state of the window system, in one place: the window and class tables, the
// message queue, the timers, the interaction state (focus, activation, capture, keys,
// buttons, cursor) and the modal loops. Internal; one instance per process, used from
// the UI thread only.
#pragma once

#include "Backend.h"
#include "WindowObject.h"

#include <array>
#include <deque>
#include <optional>
#include <unordered_map>

namespace gyro::win {

using gyro::BackendEvent;
using gyro::IBackend;
using gyro::PixelView;

struct Timer {
    HWND hWnd;
    UINT_PTR id = 0;
    UINT uElapse = 0;
    TIMERPROC pfnProc = nullptr;
    ULONGLONG ullDue = 0;
    ULONGLONG ullOrder = 0; // ties between timers due at once go by when they were set
};

struct ClickRecord {
    HWND hWnd;
    UINT uButtonDown = 0; // WM_xBUTTONDOWN of the click
    ULONGLONG ullTime = 0;
    POINT pt; // screen
};

// Which window has the keyboard, which is active, which holds the mouse, and what the
// keys, the buttons and the cursor are doing.
struct InteractionState {
    HWND hFocus;
    HWND hActive;
    HWND hCapture;
    HWND hMouseOver; // the window under the pointer at the last mouse event
    HCURSOR hCursor;
    POINT ptCursor; // screen
    std::array<bool, 256> keyDown{};
    std::array<bool, 256> keyToggled{};
    ClickRecord lastClick;
    bool bMenuKeyAlone = false; // Alt went down and nothing else was pressed since
    HWND hFocusPending;         // SetFocus is activating this window's top-level window
    HWND hFocusLeaving;         // SetFocus is telling this window that it loses the focus
};

struct ModalFrame {
    bool bEnded = false;
    INT iResult = -1;
};

class WindowSystem {
public:
    static WindowSystem& Get();
    // Starts with the built-in classes registered.
    WindowSystem();

    // Alive or being destroyed; null for any other handle.
    Window* Find(HWND hWnd);
    // Find, setting ERROR_INVALID_WINDOW_HANDLE on a miss.
    Window* Lookup(HWND hWnd);
    Window& Add(std::unique_ptr<Window> pWindow);
    // Takes the window out of the handle table; its memory goes once no call on it runs.
    void Retire(Window& window);
    void FreeIfRetired(Window& window);
    HWND NewHandle();
    std::vector<HWND> AllWindows() const;

    IBackend* Backend() const { return GetWindowBackend(); }
    ULONGLONG Now();

    std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes; // lower-case name
    std::vector<HWND> topLevels;                                           // topmost first
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    InteractionState input;
    std::vector<ModalFrame*> modalLoops;
    MSG lastMessage{};
    bool bQuitPosted = false;
    INT iQuitCode = 0;
    ULONGLONG ullTimerOrder = 0;
    UINT_PTR nextThreadTimerId = 1;
    bool bBackendStarved = false;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> m_windows;
    std::vector<std::unique_ptr<Window>> m_retired;
    std::uint32_t m_nextHandle = 0x100;
};

inline WindowSystem& Sys() {
    return WindowSystem::Get();
}

// Calls a window procedure with the window kept alive for the call.
LRESULT CallProcedure(Window& window, WNDPROC pfnProc, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT Send(Window& window, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Send to a window that is alive or being destroyed; 0 for any other handle, without
// touching the last error.
LRESULT SendIfAlive(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

} // namespace gyro::win
