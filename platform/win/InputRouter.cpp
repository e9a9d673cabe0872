/*
 * Turns backend events into window messages and keeps the shared input state in Sys().input up to
 * date. DeliverBackendEvent picks a route by event type; the mouse, wheel and key routes record
 * the pointer or key state first, then choose a target and append a message to Sys().queue. Hit
 * testing, cursor choice and activation are not queued: they run handlers during routing, and such
 * a handler may destroy the target. That is why the mouse code holds on to an HWND and looks the
 * window up again after each of these steps.
 */
#include "Geometry.h"
#include "Input.h"
#include "Interaction.h"
#include "Invalidate.h"
#include "MessageLoop.h"
#include "Pump.h"
#include "Window.h"

#include <cstdlib>

using namespace gyro::win;
using gyro::BackendEvent;
using gyro::BackendEventType;
using gyro::MouseButton;

namespace {

// GetDoubleClickTime in Interaction.cpp reports the same 500, so the two values have to change
// together.
constexpr ULONGLONG kDoubleClickMs = 500;
// Counted on each axis from the earlier press and inclusive: after a press at x = 100, one at 98
// to 102 still pairs with it.
constexpr INT kDoubleClickSlop = 2;

InteractionState& State() {
    return Sys().input;
}

UINT ButtonKey(MouseButton button) {
    return button == MouseButton::Left    ? VK_LBUTTON
           : button == MouseButton::Right ? VK_RBUTTON
                                          : VK_MBUTTON;
}

UINT ButtonMessage(MouseButton button, bool bDown) {
    UINT uBase = button == MouseButton::Left    ? WM_LBUTTONDOWN
                 : button == MouseButton::Right ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
    // The three messages of a button are numbered in a row, for the left one 0x201 down, 0x202 up
    // and 0x203 double click. Hence +1 here and +2 in ClickMessage.
    return bDown ? uBase : uBase + 1;
}

WPARAM MouseKeyFlags() {
    const auto& down = State().keyDown;
    return (down[VK_LBUTTON] ? MK_LBUTTON : 0) | (down[VK_RBUTTON] ? MK_RBUTTON : 0) |
           (down[VK_MBUTTON] ? MK_MBUTTON : 0) | (down[VK_SHIFT] ? MK_SHIFT : 0) |
           (down[VK_CONTROL] ? MK_CONTROL : 0);
}

// The toggle flips only when the key goes from up to down, so the repeated presses of a held key
// leave it alone. The mask keeps the index within 0 to 255.
void SetKey(UINT uVk, bool bDown) {
    std::size_t index = uVk & 0xFF;
    if (bDown && !State().keyDown[index])
        State().keyToggled[index] = !State().keyToggled[index];
    State().keyDown[index] = bDown;
}

void Post(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, POINT ptScreen) {
    Sys().queue.push_back(
        MSG{hWnd, uMsg, wParam, lParam, static_cast<DWORD>(Sys().Now()), ptScreen});
}

// The button has to match too, so a left press followed by a right one never pairs. Both points
// are in screen coordinates.
bool IsDoubleClick(const Window& window, UINT uDown, POINT pt) {
    const ClickRecord& last = State().lastClick;
    return (window.ClassStyle() & CS_DBLCLKS) && last.hWnd == window.hWnd &&
           last.uButtonDown == uDown && Sys().Now() - last.ullTime <= kDoubleClickMs &&
           std::abs(pt.x - last.pt.x) <= kDoubleClickSlop &&
           std::abs(pt.y - last.pt.y) <= kDoubleClickSlop;
}

// A press becomes a double click when it repeats the last press of a CS_DBLCLKS window
// soon and close by; the click after a double click starts afresh.
UINT ClickMessage(const Window& window, UINT uDown, POINT pt) {
    if (IsDoubleClick(window, uDown, pt)) {
        State().lastClick = ClickRecord{};
        return uDown + 2;
    }
    State().lastClick = ClickRecord{window.hWnd, uDown, Sys().Now(), pt};
    return uDown;
}

// The capture window wins wherever the pointer is. A capture handle that no longer resolves to a
// window falls back to hit testing.
Window* MouseTarget(POINT ptScreen) {
    if (Window* pCapture = Sys().Find(State().hCapture))
        return pCapture;
    return WindowAtScreenPoint(ptScreen);
}

// Without capture, the window under the pointer is asked where the point lies and for
// the cursor; only client-area messages are delivered.
LRESULT HitTestAndCursor(HWND hWnd, UINT uMsg, POINT ptScreen) {
    LRESULT hit = SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    SendMessageA(hWnd, WM_SETCURSOR, static_cast<WPARAM>(hWnd.value),
                 MAKELPARAM(static_cast<INT>(hit), static_cast<INT>(uMsg)));
    return hit;
}

void ActivateOnPress(Window& window) {
    Window& top = TopLevelOf(window);
    // WS_CAPTION consists of two style bits, so the whole mask is compared; a window with only a
    // border does not match. A press on a pop-up without a caption therefore leaves the active
    // window as it is.
    if (Sys().input.hActive != top.hWnd && CanActivate(top) &&
        (top.dwStyle & WS_CAPTION) == WS_CAPTION)
        SetActiveWindow(top.hWnd);
}

bool IsPress(UINT uMsg) {
    return uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN || uMsg == WM_MBUTTONDOWN;
}

// A press on a window disabled by a modal loop brings the window it waits for forward.
void ActivateModalFor(Window& disabled) {
    HWND hTop = TopLevelOf(disabled).hWnd;
    for (HWND hCandidate : Sys().topLevels) {
        Window* pCandidate = Sys().Find(hCandidate);
        if (pCandidate && pCandidate->hOwner == hTop && IsShown(*pCandidate) &&
            CanActivate(*pCandidate)) {
            // Activation restacks windows and runs handlers, which can change the list being
            // walked, so the loop must end here.
            SetActiveWindow(hCandidate);
            return;
        }
    }
}

// A press activates the frame under it and may become a double click; the message
// carries the point in the target's client coordinates.
void PostClientMouse(HWND hTarget, UINT uMsg, POINT ptScreen, bool bCaptured) {
    if (IsPress(uMsg)) {
        Window* pTarget = Sys().Find(hTarget);
        if (pTarget && !bCaptured)
            ActivateOnPress(*pTarget);
        // The activation above sends messages whose handlers may destroy the target, so the
        // earlier pointer cannot be used again.
        if (!(pTarget = Sys().Find(hTarget)))
            return;
        uMsg = ClickMessage(*pTarget, uMsg, ptScreen);
    }
    POINT pt = ptScreen;
    ScreenToClient(hTarget, &pt);
    Post(hTarget, uMsg, MouseKeyFlags(), MAKELPARAM(pt.x, pt.y), ptScreen);
}

// A captured target skips the enabled check, the hit test, the cursor query and activation, and is
// treated as if its client area had been hit. Without capture, a disabled target swallows the
// event.
void RouteMouse(UINT uMsg, POINT ptScreen) {
    State().ptCursor = ptScreen;
    Window* pTarget = MouseTarget(ptScreen);
    State().hMouseOver = pTarget ? pTarget->hWnd : HWND();
    if (!pTarget) {
        SetCursor(HCURSOR());
        return;
    }
    HWND hTarget = pTarget->hWnd;
    bool bCaptured = State().hCapture == hTarget;
    if (!bCaptured && !IsEnabledInTree(*pTarget)) {
        SetCursor(HCURSOR());
        if (IsPress(uMsg))
            ActivateModalFor(*pTarget);
        return;
    }
    LRESULT hit = bCaptured ? HTCLIENT : HitTestAndCursor(hTarget, uMsg, ptScreen);
    if (!Sys().Find(hTarget))
        return;
    // A left press on the menu bar is the one non-client event passed on, and it keeps screen
    // coordinates; other hits outside the client area post nothing.
    if (hit == HTMENU && uMsg == WM_LBUTTONDOWN) {
        Post(hTarget, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTMENU),
             MAKELPARAM(ptScreen.x, ptScreen.y), ptScreen);
        return;
    }
    if (hit == HTCLIENT)
        PostClientMouse(hTarget, uMsg, ptScreen, bCaptured);
}

void RouteWheel(INT iDelta, POINT ptScreen) {
    State().ptCursor = ptScreen;
    Window* pTarget = MouseTarget(ptScreen);
    if (!pTarget || !IsEnabledInTree(*pTarget))
        return;
    // Keys and buttons go in the low word, the signed delta in the high word: 120 with Ctrl held
    // gives 0x00780008. Unlike the other mouse messages, lParam stays in screen coordinates.
    WPARAM wParam = MAKEWPARAM(static_cast<INT>(MouseKeyFlags()), iDelta);
    Post(pTarget->hWnd, WM_MOUSEWHEEL, wParam, MAKELPARAM(ptScreen.x, ptScreen.y), ptScreen);
}

// The rest of the router tests only VK_SHIFT, VK_CONTROL and VK_MENU, so left and right keys are
// folded into these before any state is recorded.
UINT GenericKey(UINT uVk) {
    if (uVk == VK_LSHIFT || uVk == VK_RSHIFT)
        return VK_SHIFT;
    if (uVk == VK_LCONTROL || uVk == VK_RCONTROL)
        return VK_CONTROL;
    return (uVk == VK_LMENU || uVk == VK_RMENU) ? VK_MENU : uVk;
}

// Keys go to the focus window, or as system keys to the active window when nothing has
// the focus. Alt (and F10) make system keys, which drive the menu bar.
void RouteKey(UINT uVk, bool bDown) {
    uVk = GenericKey(uVk);
    // Has to be read before SetKey overwrites it, since it supplies the "was down" bit of the
    // message.
    bool bWasDown = State().keyDown[uVk & 0xFF];
    SetKey(uVk, bDown);
    // Pressing Alt sets this and pressing another key clears it; releases leave it unchanged.
    if (bDown)
        State().bMenuKeyAlone = uVk == VK_MENU;
    // When Alt itself is released its state is already up, so the key code is tested as well.
    bool bAlt = State().keyDown[VK_MENU] || uVk == VK_MENU;
    HWND hTarget = State().hFocus ? State().hFocus : State().hActive;
    if (!hTarget)
        return;
    // Ctrl held together with Alt makes an ordinary key message again, provided a window has the
    // focus.
    bool bSystem = (bAlt && !State().keyDown[VK_CONTROL]) || uVk == VK_F10 || !State().hFocus;
    UINT uMsg = bSystem ? (bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (bDown ? WM_KEYDOWN : WM_KEYUP);
    // Bit 0 is a repeat count of 1, bit 29 Alt, bit 30 the earlier state and bit 31 a release. A
    // held key repeats as 0x40000001, its release is 0xC0000001, and a first press with Alt is
    // 0x20000001.
    DWORD dwFlags =
        1u | (bAlt ? 1u << 29 : 0u) | (bWasDown ? 1u << 30 : 0u) | (bDown ? 0u : 0xC0000000u);
    Post(hTarget, uMsg, uVk, static_cast<LPARAM>(dwFlags), State().ptCursor);
}

// Codes below 0x20 are dropped, so Enter, Tab and Backspace produce no WM_CHAR here. Unlike keys,
// characters do not fall back to the active window.
void RouteChar(char32_t chCode) {
    HWND hFocus = State().hFocus;
    if (!hFocus || State().keyDown[VK_MENU] || State().keyDown[VK_CONTROL] || chCode < 0x20)
        return;
    Post(hFocus, WM_CHAR, static_cast<WPARAM>(chCode), 1, State().ptCursor);
}

void OnMoved(HWND hWnd, const RECT& rc) {
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow || pWindow->IsChild())
        return;
    SetWindowPos(hWnd, HWND(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnExposed(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    if (pWindow && !pWindow->IsChild())
        MarkSurfaceDirty(*pWindow, pWindow->surface.Bounds());
}

// Releases that happen while another application has the focus may not arrive, so all keys and
// buttons are marked up; the toggles stay. The capture holder is told to cancel, which lets it end
// a drag.
void OnFocusLost() {
    for (std::size_t i = 0; i < State().keyDown.size(); ++i)
        State().keyDown[i] = false;
    if (HWND hCapture = State().hCapture)
        SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
}

} // namespace

namespace gyro::win {

void DeliverBackendEvent(const BackendEvent& event) {
    switch (event.type) {
    case BackendEventType::MouseMove:
        return RouteMouse(WM_MOUSEMOVE, event.ptScreen);
    case BackendEventType::MouseDown:
    case BackendEventType::MouseUp: {
        bool bDown = event.type == BackendEventType::MouseDown;
        // Recorded before routing so that MouseKeyFlags agrees with the message: a left press
        // carries MK_LBUTTON, its release does not.
        SetKey(ButtonKey(event.button), bDown);
        return RouteMouse(ButtonMessage(event.button, bDown), event.ptScreen);
    }
    case BackendEventType::MouseWheel:
        return RouteWheel(event.iWheelDelta, event.ptScreen);
    case BackendEventType::KeyDown:
    case BackendEventType::KeyUp:
        return RouteKey(event.uVirtualKey, event.type == BackendEventType::KeyDown);
    case BackendEventType::Char:
        return RouteChar(event.chCode);
    case BackendEventType::CloseRequest:
        PostMessageA(event.hWnd, WM_CLOSE, 0, 0);
        return;
    case BackendEventType::Moved:
        return OnMoved(event.hWnd, event.rcScreen);
    case BackendEventType::Exposed:
        return OnExposed(event.hWnd);
    case BackendEventType::FocusLost:
        return OnFocusLost();
    case BackendEventType::Quit:
        return PostQuitMessage(0);
    case BackendEventType::Wake:
        // A message for no window, so that the waiting loop returns and looks at its
        // state (an action may have ended it).
        PostMessageA(HWND(), WM_NULL, 0, 0);
        return;
    }
}

// Handles at most one event per call. False means that there is no backend or that it had no event
// to give.
bool DeliverNextBackendEvent() {
    IBackend* pBackend = Sys().Backend();
    BackendEvent event;
    if (!pBackend || !pBackend->WaitEvent(0, event))
        return false;
    DeliverBackendEvent(event);
    return true;
}

} // namespace gyro::win
