/*
 * Moves the focus, activation, capture and cursor, which are kept as handles in Sys().input, and
 * tells the windows concerned. The notifications run handlers at once, and these may call back
 * into the same functions or destroy windows. The code therefore holds handles across a send and
 * checks the state again before the next step. SetFocus activates the target's top-level window
 * before it moves the focus, while LeaveInteraction takes everything away from a window that is
 * going. Changes of capture and cursor are passed on to the backend.
 */
#include "Interaction.h"

#include "Geometry.h"
#include "Input.h"
#include "Window.h"
#include "WindowSystem.h"
#include "WindowTree.h"
#include "platform/module/Module.h"
#include "platform/module/Resources.h"

#include <utility>

using namespace gyro::win;

namespace {

InteractionState& State() {
    return Sys().input;
}

WPARAM AsParam(HWND hWnd) {
    return static_cast<WPARAM>(hWnd.value);
}

bool Inside(const Window& window, HWND hWnd) {
    return hWnd && IsDescendant(window, hWnd);
}

// A window that SetFocus is already telling of its loss is not told again.
void DropFocus() {
    HWND hOld = State().hFocus;
    State().hFocus = HWND();
    if (hOld != State().hFocusLeaving)
        SendIfAlive(hOld, WM_KILLFOCUS, 0, 0);
}

bool CanTakeFocus(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    return pWindow && pWindow->life == WindowLife::Alive && IsEnabledInTree(*pWindow);
}

// Tells the old focus window of its loss. False when its handler moved the focus on to
// another window itself; a focus that went away with the old window still moves on.
bool TellFocusLoss(HWND hOld, HWND hNew) {
    HWND hOuter = std::exchange(State().hFocusLeaving, hOld);
    SendIfAlive(hOld, WM_KILLFOCUS, AsParam(hNew), 0);
    State().hFocusLeaving = hOuter;
    HWND hNow = State().hFocus;
    return (!hNow || hNow == hOld) && CanTakeFocus(hNew);
}

// A window that takes the place of a departing active window: a plain pop-up (a menu,
// a drop-down) is skipped unless it is the owner.
bool IsCandidate(const Window& window, HWND hGoing) {
    bool bPlainPopup = (window.dwStyle & WS_POPUP) && (window.dwStyle & WS_CAPTION) != WS_CAPTION;
    return window.hWnd != hGoing && IsShown(window) && CanActivate(window) && !bPlainPopup;
}

// The owner comes first, even if it is a plain pop-up. Otherwise the top-level list is walked in
// order, passing over windows owned by the departing one. Null means that nothing can take over.
HWND FindSuccessor(HWND hGoing) {
    Window* pGoing = Sys().Find(hGoing);
    Window* pOwner = pGoing ? Sys().Find(pGoing->hOwner) : nullptr;
    if (pOwner && IsShown(*pOwner) && CanActivate(*pOwner))
        return pOwner->hWnd;
    for (HWND hTop : Sys().topLevels) {
        Window* pTop = Sys().Find(hTop);
        if (pTop && pTop->hOwner != hGoing && IsCandidate(*pTop, hGoing))
            return hTop;
    }
    return HWND();
}

bool ShapeOf(HCURSOR hCursor, CursorImage& image, gyro::CursorShape& shape) {
    if (!GetCursorImage(hCursor, &image))
        return false;
    shape =
        gyro::CursorShape{CURSOR_SIZE, CURSOR_SIZE, image.hotSpot, image.andMask, image.xorMask};
    return true;
}

} // namespace

namespace gyro::win {

void LeaveInteraction(Window& window, bool bTopLevelGoing) {
    HWND hWnd = window.hWnd;
    if (Inside(window, State().hCapture))
        ReleaseCapture();
    if (Inside(window, State().hMouseOver))
        State().hMouseOver = HWND();
    Window* pWindow = Sys().Find(hWnd);
    if (pWindow && Inside(*pWindow, State().hFocus))
        DropFocus();
    // Only the active window itself counts here, and only if the caller asks for it. The focus was
    // dropped before this, so the successor does not take it from a window that is going.
    if (bTopLevelGoing && State().hActive == hWnd)
        ActivateNext(hWnd);
}

void ActivateNext(HWND hGoing) {
    HWND hNext = FindSuccessor(hGoing);
    if (hNext) {
        SetActiveWindow(hNext);
        return;
    }
    // Without a successor SetActiveWindow is not called, so the state is cleared and the
    // deactivation sent here, with no new window in lParam.
    State().hActive = HWND();
    SendIfAlive(hGoing, WM_ACTIVATE, WA_INACTIVE, 0);
}

// Visibility is not part of the test; code that picks a window from several calls IsShown as well.
bool CanActivate(const Window& window) {
    return !window.IsChild() && window.life == WindowLife::Alive && window.IsEnabledFlag() &&
           !(window.dwExStyle & WS_EX_NOACTIVATE);
}

void ApplyCursor(HCURSOR hCursor) {
    IBackend* pBackend = Sys().Backend();
    if (!pBackend)
        return;
    CursorImage image;
    gyro::CursorShape shape;
    pBackend->SetCursor(hCursor, hCursor && ShapeOf(hCursor, image, shape) ? &shape : nullptr);
}

// Works from the current capture state, so it has to be called after hCapture changes. The backend
// is given the top-level window even when a child holds the capture; a null handle ends the grab.
void UpdateBackendGrab() {
    IBackend* pBackend = Sys().Backend();
    Window* pCapture = Sys().Find(State().hCapture);
    if (pBackend)
        pBackend->GrabPointer(pCapture ? TopLevelOf(*pCapture).hWnd : HWND());
}

} // namespace gyro::win

HWND SetFocus(HWND hWnd) {
    HWND hOld = State().hFocus;
    if (!hWnd) {
        DropFocus();
        return hOld;
    }
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !CanTakeFocus(hWnd))
        return HWND();
    if (hOld == hWnd)
        return hOld;
    HWND hTop = TopLevelOf(*pWindow).hWnd;
    if (State().hActive != hTop) {
        State().hFocusPending = hWnd;
        SetActiveWindow(hTop);
        State().hFocusPending = HWND();
        // Default handling of WM_ACTIVATE can take the focus, so the old focus is read again. The
        // next test covers a target that got the focus that way or was destroyed meanwhile.
        hOld = State().hFocus;
    }
    if (!IsWindow(hWnd) || hOld == hWnd || !TellFocusLoss(hOld, hWnd))
        return hOld;
    // Set before WM_SETFOCUS is sent, so the handler already sees itself as the focus window.
    State().hFocus = hWnd;
    SendIfAlive(hWnd, WM_SETFOCUS, AsParam(hOld), 0);
    return hOld;
}

HWND GetFocus() {
    return State().hFocus;
}

// A child handle stands for its top-level window. The old active window is returned both on
// success and when activation is refused, so the result does not show whether anything changed.
HWND SetActiveWindow(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow)
        return HWND();
    Window& top = TopLevelOf(*pWindow);
    HWND hOld = State().hActive;
    if (hOld == top.hWnd || !CanActivate(top))
        return hOld;
    HWND hTop = top.hWnd;
    State().hActive = hTop;
    Restack(top, HWND_TOP);
    TellBackendStacking();
    SendIfAlive(hOld, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hTop.value));
    // The handler of the old window may have activated yet another one; this window is then no
    // longer active and must not be told that it is.
    if (State().hActive == hTop)
        SendIfAlive(hTop, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(hOld.value));
    return hOld;
}

HWND GetActiveWindow() {
    return State().hActive;
}

// A refused request returns the current holder, so a caller that needs to know has to compare
// GetCapture afterwards, as ListBox does.
HWND SetCapture(HWND hWnd) {
    HWND hOld = State().hCapture;
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || pWindow->life != WindowLife::Alive || hOld == hWnd)
        return hOld;
    State().hCapture = hWnd;
    UpdateBackendGrab();
    SendIfAlive(hOld, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hWnd.value));
    return hOld;
}

BOOL ReleaseCapture() {
    HWND hOld = State().hCapture;
    if (!hOld)
        return TRUE;
    // Cleared before the message, so a handler that calls ReleaseCapture again returns at once
    // instead of recursing.
    State().hCapture = HWND();
    UpdateBackendGrab();
    SendIfAlive(hOld, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return State().hCapture;
}

// A null result can mean a handle without an image or that the previous cursor was the standard
// arrow; only the former sets the last error.
HCURSOR SetCursor(HCURSOR hCursor) {
    CursorImage image;
    if (hCursor && !GetCursorImage(hCursor, &image)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return HCURSOR();
    }
    HCURSOR hOld = State().hCursor;
    if (hOld != hCursor) {
        State().hCursor = hCursor;
        ApplyCursor(hCursor);
    }
    return hOld;
}

HCURSOR GetCursor() {
    return State().hCursor;
}

// Gives the point of the last mouse event that was routed; the backend is not asked.
BOOL GetCursorPos(POINT* lpPoint) {
    if (!lpPoint)
        return FALSE;
    *lpPoint = State().ptCursor;
    return TRUE;
}

SHORT GetKeyState(INT nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    auto index = static_cast<std::size_t>(nVirtKey);
    // 0x8000 is the sign bit of a SHORT: a key that is down gives -32768, and -32767 when it is
    // toggled on as well.
    SHORT state = State().keyDown[index] ? static_cast<SHORT>(0x8000) : 0;
    return static_cast<SHORT>(state | (State().keyToggled[index] ? 1 : 0));
}

// Reads the same table as GetKeyState, so it shows only events already delivered; the toggle bit
// is masked off.
SHORT GetAsyncKeyState(INT vKey) {
    return static_cast<SHORT>(GetKeyState(vKey) & 0x8000);
}

UINT GetDoubleClickTime() {
    return 500;
}
