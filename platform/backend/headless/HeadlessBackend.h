// The headless backend: a virtual screen that composes the top-level windows in
// z-order, input injected by a test or a script, and a virtual clock that moves only
// when told to, so every run is deterministic.
#pragma once

#include "platform/gfx/Surface.h"
#include "platform/win/Backend.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gyro {

class HeadlessBackend final : public IBackend {
public:
    static constexpr COLORREF kDesktopColor = RGB(0, 128, 128);

    // Installs itself as the window system's backend, starting from no windows
    // (ResetWindowSystem); the destructor destroys every window again and puts the
    // previous backend back.
    explicit HeadlessBackend(SIZE screen = SIZE{1920, 1080});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Injected input at screen points. Each call queues the event and then processes
    // every message that is ready, unless a message loop is waiting inside the backend
    // right now (an action queued with WhenIdle is running): the loop takes it then.
    void MouseMove(INT x, INT y);
    void MouseDown(INT x, INT y, MouseButton button = MouseButton::Left);
    void MouseUp(INT x, INT y, MouseButton button = MouseButton::Left);
    // Move, press and release.
    void Click(INT x, INT y, MouseButton button = MouseButton::Left);
    void Wheel(INT x, INT y, INT iDelta);
    void KeyDown(UINT uVirtualKey);
    void KeyUp(UINT uVirtualKey);
    // Press and release.
    void Key(UINT uVirtualKey);
    // While the returned object lives, injected input is queued and not processed; it is
    // processed together when the last one goes, as a burst of real input would be (a
    // shortcut whose keys are released while the dialog it opens comes up).
    class InputBurst {
    public:
        explicit InputBurst(HeadlessBackend& screen) : m_screen(screen) { ++m_screen.m_iBursts; }
        InputBurst(const InputBurst&) = delete;
        InputBurst& operator=(const InputBurst&) = delete;
        ~InputBurst() {
            if (--m_screen.m_iBursts == 0)
                m_screen.Pump();
        }

    private:
        HeadlessBackend& m_screen;
    };
    // Text input, one WM_CHAR per character (UTF-8).
    void Text(std::string_view utf8);
    void RequestClose(HWND hWnd);

    // Moves the virtual clock on by dwMs, firing each timer that falls due on the way
    // at its due time, in order (none while a WM_QUIT waits to be taken).
    void Advance(DWORD dwMs);
    // Runs the action the next time a message loop waits with no input queued (one
    // action per wait), so a test can act inside a modal loop or a tracked menu. A wait
    // with nothing queued and no timer ends the loop; waiting more than 60 s of virtual
    // time without any input ends the application with WM_QUIT, so no run hangs.
    void WhenIdle(std::function<void()> action);
    // Asked when a message loop waits with nothing queued and no WhenIdle action left:
    // true when it gave the loop something to do (a script's next step, say). Null for
    // none.
    void SetIdleHandler(std::function<bool()> fnHandler) { m_fnIdleHandler = std::move(fnHandler); }

    // Processes what is ready (unless inside a wait) so the pixels are current.
    void Flush();
    // The screen: the desktop colour, then every shown top-level window bottom first.
    gfx::Surface ComposeScreen();
    COLORREF ScreenPixel(INT x, INT y);
    bool SaveScreenPng(LPCSTR pszPath);
    // The pixels last presented for one top-level window.
    bool SaveWindowPng(HWND hWnd, LPCSTR pszPath);
    const gfx::Surface* WindowPixels(HWND hWnd) const;

    // What the window system told the backend.
    HCURSOR Cursor() const { return m_hCursor; }
    bool CursorHasShape() const { return m_bCursorShape; }
    HWND PointerGrab() const { return m_hGrab; }
    std::string Title(HWND hWnd) const;
    bool IsShown(HWND hWnd) const;
    INT PresentCount() const { return m_iPresents; }

    SIZE GetScreenSize() override { return m_screen; }
    bool CreateTopLevel(HWND hWnd, const RECT& rcScreen, DWORD dwStyle, HWND hOwner) override;
    void DestroyTopLevel(HWND hWnd) override;
    void MoveTopLevel(HWND hWnd, const RECT& rcScreen) override;
    void ShowTopLevel(HWND hWnd, bool bShow) override;
    void SetTitle(HWND hWnd, LPCSTR pszUtf8) override;
    void SetStacking(std::span<const HWND> topFirst) override;
    void Present(HWND hWnd, const PixelView& pixels, const RECT& rcDirty) override;
    void SetCursor(HCURSOR hCursor, const CursorShape* pShape) override;
    void GrabPointer(HWND hWnd) override;
    bool WaitEvent(DWORD dwTimeoutMs, BackendEvent& event) override;
    ULONGLONG NowMs() override { return m_ullNow; }

private:
    struct TopLevel {
        RECT rc;
        bool bShown = false;
        std::string strTitle;
        gfx::Surface pixels;
    };

    void Inject(const BackendEvent& event);
    void Pump();
    bool RunIdleAction();
    BackendEvent Pointer(BackendEventType type, INT x, INT y, MouseButton button);

    IBackend* m_pPrevious = nullptr;
    SIZE m_screen;
    std::unordered_map<HWND, TopLevel> m_windows;
    std::vector<HWND> m_stacking; // topmost first
    std::deque<BackendEvent> m_events;
    std::deque<std::function<void()>> m_idle;
    std::function<bool()> m_fnIdleHandler;
    ULONGLONG m_ullNow = 0;
    ULONGLONG m_ullIdleSince = 0; // virtual time of the last input
    INT m_iWaitDepth = 0;
    INT m_iBursts = 0;
    HCURSOR m_hCursor;
    bool m_bCursorShape = false;
    HWND m_hGrab;
    INT m_iPresents = 0;
};

} // namespace gyro
