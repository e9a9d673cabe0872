/*
 * Stands in for screen, input devices and clock, all in memory. Input goes through Inject into
 * m_events, Pump runs the message processing, and WaitEvent hands the events out. Present copies
 * window pixels into m_windows, and ComposeScreen stacks them in the order of m_stacking. Time
 * moves only in Advance and WaitEvent. While m_iWaitDepth or m_iBursts is above zero, Pump does
 * nothing and events stay queued.
 */
#include "HeadlessBackend.h"

#include "platform/gfx/Png.h"
#include "platform/gfx/Utf8.h"
#include "platform/win/MessageLoop.h"

#include <algorithm>
#include <cstdio>

namespace gyro {

namespace {

// In virtual milliseconds, measured from the last input or idle action.
constexpr ULONGLONG kIdleLimitMs = 60000;

} // namespace

// The reset comes before the switch, so existing windows are torn down while the earlier backend
// is still installed.
HeadlessBackend::HeadlessBackend(SIZE screen) : m_screen(screen) {
    ResetWindowSystem();
    m_pPrevious = SetWindowBackend(this);
}

// The reverse order: windows go while this backend can still take the calls, and only then does
// the previous one return.
HeadlessBackend::~HeadlessBackend() {
    ResetWindowSystem();
    SetWindowBackend(m_pPrevious);
}

BackendEvent HeadlessBackend::Pointer(BackendEventType type, INT x, INT y, MouseButton button) {
    BackendEvent event;
    event.type = type;
    event.ptScreen = POINT{x, y};
    event.button = button;
    return event;
}

void HeadlessBackend::Inject(const BackendEvent& event) {
    m_events.push_back(event);
    // Input restarts the idle limit that WaitEvent enforces.
    m_ullIdleSince = m_ullNow;
    Pump();
}

void HeadlessBackend::Pump() {
    if (m_iWaitDepth == 0 && m_iBursts == 0)
        PumpMessages();
}

void HeadlessBackend::MouseMove(INT x, INT y) {
    Inject(Pointer(BackendEventType::MouseMove, x, y, MouseButton::Left));
}

void HeadlessBackend::MouseDown(INT x, INT y, MouseButton button) {
    Inject(Pointer(BackendEventType::MouseDown, x, y, button));
}

void HeadlessBackend::MouseUp(INT x, INT y, MouseButton button) {
    Inject(Pointer(BackendEventType::MouseUp, x, y, button));
}

void HeadlessBackend::Click(INT x, INT y, MouseButton button) {
    MouseMove(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
}

void HeadlessBackend::Wheel(INT x, INT y, INT iDelta) {
    BackendEvent event = Pointer(BackendEventType::MouseWheel, x, y, MouseButton::Left);
    event.iWheelDelta = iDelta;
    Inject(event);
}

void HeadlessBackend::KeyDown(UINT uVirtualKey) {
    BackendEvent event;
    event.type = BackendEventType::KeyDown;
    event.uVirtualKey = uVirtualKey;
    Inject(event);
}

void HeadlessBackend::KeyUp(UINT uVirtualKey) {
    BackendEvent event;
    event.type = BackendEventType::KeyUp;
    event.uVirtualKey = uVirtualKey;
    Inject(event);
}

void HeadlessBackend::Key(UINT uVirtualKey) {
    KeyDown(uVirtualKey);
    KeyUp(uVirtualKey);
}

void HeadlessBackend::Text(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        BackendEvent event;
        event.type = BackendEventType::Char;
        // The loop has no step of its own and relies on NextCodePoint to move i past the character
        // it read.
        event.chCode = gfx::NextCodePoint(utf8, i);
        Inject(event);
    }
}

void HeadlessBackend::RequestClose(HWND hWnd) {
    BackendEvent event;
    event.type = BackendEventType::CloseRequest;
    event.hWnd = hWnd;
    Inject(event);
}

void HeadlessBackend::Advance(DWORD dwMs) {
    ULONGLONG ullTarget = m_ullNow + dwMs;
    // Inside a wait only the clock moves; processing messages here would re-enter the loop that is
    // waiting.
    if (m_iWaitDepth > 0) {
        m_ullNow = ullTarget;
        return;
    }
    // A pending WM_QUIT comes before every timer, so no timer fires until it is taken.
    bool bRunning = PumpMessages();
    // Stops the clock at each due time in turn. From 1000, Advance(100) with timers due at 1030
    // and 1060 pumps at 1030, at 1060 and finally at 1100. The next due time is asked for again
    // each round, since a handler may set or end timers.
    for (auto due = NextTimerDueTime(); bRunning && due && *due <= ullTarget;
         due = NextTimerDueTime()) {
        // A timer may already be overdue, and the clock must not run backwards to meet it.
        m_ullNow = std::max(m_ullNow, *due);
        bRunning = PumpMessages();
    }
    m_ullNow = ullTarget;
    PumpMessages();
}

void HeadlessBackend::WhenIdle(std::function<void()> action) {
    m_idle.push_back(std::move(action));
}

bool HeadlessBackend::RunIdleAction() {
    bool bActed = false;
    // A count and not a flag, because an action may open a modal loop whose own wait runs the next
    // action.
    ++m_iWaitDepth;
    if (!m_idle.empty()) {
        // Taken off the queue before it runs, so a nested wait cannot start it again and it may
        // queue further actions itself.
        std::function<void()> action = std::move(m_idle.front());
        m_idle.pop_front();
        action();
        bActed = true;
    } else if (std::function<bool()> fnHandler = m_fnIdleHandler) {
        bActed = fnHandler();
    }
    --m_iWaitDepth;
    // Only a wait that achieved something counts as activity; a handler that returns false lets
    // the idle time grow.
    if (bActed)
        m_ullIdleSince = m_ullNow;
    return bActed;
}

bool HeadlessBackend::WaitEvent(DWORD dwTimeoutMs, BackendEvent& event) {
    // A timeout of 0 is a plain poll: it runs no idle action and leaves the clock alone.
    bool bActed = m_events.empty() && dwTimeoutMs > 0 && RunIdleAction();
    if (m_events.empty() && dwTimeoutMs > 0 && !bActed && dwTimeoutMs != kWaitForever) {
        // No real time passes: the clock jumps by the whole timeout and the wait ends without an
        // event.
        m_ullNow += dwTimeoutMs;
        // With three waits of 25000 ms and no input, the idle time reaches 25000, 50000 and then
        // 75000, and the third one returns Quit.
        if (m_ullNow - m_ullIdleSince > kIdleLimitMs) {
            std::fprintf(stderr, "headless: %llu ms of virtual time without input; quitting\n",
                         static_cast<unsigned long long>(m_ullNow - m_ullIdleSince));
            // Restarted so that a later loop gets the full limit again instead of quitting at its
            // first wait.
            m_ullIdleSince = m_ullNow;
            event = BackendEvent{};
            event.type = BackendEventType::Quit;
            return true;
        }
    }
    if (m_events.empty() && bActed) {
        // The action gave no input but may have posted messages or left more to do: the
        // loop looks at its queue and waits again instead of ending.
        event = BackendEvent{};
        event.type = BackendEventType::Wake;
        return true;
    }
    // Also reached by an endless wait with nothing to do, which returns at once instead of
    // blocking.
    if (m_events.empty())
        return false;
    event = m_events.front();
    m_events.pop_front();
    return true;
}

void HeadlessBackend::Flush() {
    Pump();
}

gfx::Surface HeadlessBackend::ComposeScreen() {
    Flush();
    gfx::Surface screen(m_screen.cx, m_screen.cy);
    screen.Fill(gfx::ToPixel(kDesktopColor));
    // The list is topmost first, so it is walked backwards and higher windows overwrite lower
    // ones. Handles without a window here, or hidden ones, are skipped.
    for (auto it = m_stacking.rbegin(); it != m_stacking.rend(); ++it) {
        auto found = m_windows.find(*it);
        if (found == m_windows.end() || !found->second.bShown)
            continue;
        const TopLevel& top = found->second;
        gfx::CopySurface(screen, POINT{top.rc.left, top.rc.top}, top.pixels, top.pixels.Bounds());
    }
    return screen;
}

COLORREF HeadlessBackend::ScreenPixel(INT x, INT y) {
    return gfx::ToColorRef(ComposeScreen().GetPixel(x, y));
}

bool HeadlessBackend::SaveScreenPng(LPCSTR pszPath) {
    gfx::Surface screen = ComposeScreen();
    return gfx::SaveSurfacePng(screen, pszPath) != FALSE;
}

bool HeadlessBackend::SaveWindowPng(HWND hWnd, LPCSTR pszPath) {
    Flush();
    const gfx::Surface* pPixels = WindowPixels(hWnd);
    return pPixels && gfx::SaveSurfacePng(*pPixels, pszPath) != FALSE;
}

// The pointer refers into m_windows and is invalid once that window is destroyed; null for an
// unknown handle.
const gfx::Surface* HeadlessBackend::WindowPixels(HWND hWnd) const {
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : &it->second.pixels;
}

std::string HeadlessBackend::Title(HWND hWnd) const {
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? std::string() : it->second.strTitle;
}

bool HeadlessBackend::IsShown(HWND hWnd) const {
    auto it = m_windows.find(hWnd);
    return it != m_windows.end() && it->second.bShown;
}

bool HeadlessBackend::CreateTopLevel(HWND hWnd, const RECT& rcScreen, DWORD dwStyle, HWND hOwner) {
    TopLevel& top = m_windows[hWnd];
    top.rc = rcScreen;
    // Empty rectangles still get one pixel each way: a window 0 wide and 40 high has a 1 x 40
    // surface.
    top.pixels = gfx::Surface(std::max<INT>(rcScreen.right - rcScreen.left, 1),
                              std::max<INT>(rcScreen.bottom - rcScreen.top, 1));
    return true;
}

void HeadlessBackend::DestroyTopLevel(HWND hWnd) {
    m_windows.erase(hWnd);
    // Drops the handle from the stacking and the grab too, so neither keeps naming a destroyed
    // window.
    std::erase(m_stacking, hWnd);
    if (m_hGrab == hWnd)
        m_hGrab = HWND();
}

void HeadlessBackend::MoveTopLevel(HWND hWnd, const RECT& rcScreen) {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end())
        return;
    it->second.rc = rcScreen;
    it->second.pixels.Resize(std::max<INT>(rcScreen.right - rcScreen.left, 1),
                             std::max<INT>(rcScreen.bottom - rcScreen.top, 1));
}

void HeadlessBackend::ShowTopLevel(HWND hWnd, bool bShow) {
    auto it = m_windows.find(hWnd);
    if (it != m_windows.end())
        it->second.bShown = bShow;
}

void HeadlessBackend::SetTitle(HWND hWnd, LPCSTR pszUtf8) {
    auto it = m_windows.find(hWnd);
    if (it != m_windows.end())
        it->second.strTitle = pszUtf8 ? pszUtf8 : "";
}

void HeadlessBackend::SetStacking(std::span<const HWND> topFirst) {
    m_stacking.assign(topFirst.begin(), topFirst.end());
}

void HeadlessBackend::Present(HWND hWnd, const PixelView& pixels, const RECT& rcDirty) {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end() || !pixels.pPixels)
        return;
    gfx::Surface& target = it->second.pixels;
    // The presented size wins over the one from MoveTopLevel, so the dirty rectangle has the same
    // coordinates in source and target.
    if (target.Width() != pixels.iWidth || target.Height() != pixels.iHeight)
        target.Resize(pixels.iWidth, pixels.iHeight);
    // Wraps the caller's pixels for CopySurface; the cast is needed for the constructor, and the
    // wrapper is only used as the source.
    gfx::Surface source(const_cast<gfx::Pixel*>(pixels.pPixels), pixels.iWidth, pixels.iHeight,
                        pixels.iStride);
    gfx::CopySurface(target, POINT{rcDirty.left, rcDirty.top}, source, rcDirty);
    ++m_iPresents;
}

void HeadlessBackend::SetCursor(HCURSOR hCursor, const CursorShape* pShape) {
    m_hCursor = hCursor;
    m_bCursorShape = pShape != nullptr;
}

void HeadlessBackend::GrabPointer(HWND hWnd) {
    m_hGrab = hWnd;
}

} // namespace gyro
