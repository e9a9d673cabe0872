// Messages: sending, posting, the message loop, modal loops and timers.
#pragma once

#include "WinDefs.h"

#include <optional>

// Calls the window's procedure at once and returns its answer; calls may nest to any
// depth. 0 for an unknown or destroyed window (ERROR_INVALID_WINDOW_HANDLE).
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message; FALSE for an unknown window. A null hWnd posts a message of the
// thread, which DispatchMessage drops.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// WM_QUIT comes once no posted message is left, before paints and timers.
void PostQuitMessage(INT nExitCode);

// Retrieval order: posted messages and input in arrival order, then WM_PAINT for a
// window with an update region, then WM_TIMER for a due timer. hWnd filters to that
// window and its children; wMsgFilterMin/Max to a range of messages (0, 0: all).
// GetMessage waits for a message and returns FALSE for WM_QUIT; with a backend that
// can deliver no more input and no timer left, it returns FALSE as if WM_QUIT (code
// 0) had been posted, so that a scripted run ends instead of waiting for ever.
BOOL GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Key messages give character messages: Enter, Escape, Backspace, Tab and Control with
// a letter give WM_CHAR; Alt with a letter or digit gives WM_SYSCHAR. Printable text
// comes from the backend's text input as WM_CHAR. Returns TRUE when it posted one.
BOOL TranslateMessage(const MSG* lpMsg);
// WM_TIMER with a TIMERPROC in lParam calls that procedure instead of the window's, when a
// timer of that window and id runs it (else the message is dropped).
LRESULT DispatchMessageA(const MSG* lpMsg);
// The time and screen position of the message last retrieved.
LONG GetMessageTime();
DWORD GetMessagePos();

// Modal loops ------------------------------------------------------------------------------

// Disables hWndOwner (when given and enabled), pumps messages until EndModalLoop is
// called for this loop, then re-enables the owner and returns the result. The loop
// also ends, with -1, when hWndModal (when given) is destroyed, and on WM_QUIT, which
// it posts again for the loops outside.
INT RunModalLoop(HWND hWndOwner, HWND hWndModal);
// Ends the innermost running modal loop with nResult; FALSE when none runs.
BOOL EndModalLoop(INT nResult);
// The number of modal loops running, innermost included.
INT GetModalLoopDepth();

// Timers -------------------------------------------------------------------------------------

inline constexpr UINT USER_TIMER_MINIMUM = 10;
// Starts or restarts timer nIDEvent of the window (elapse at least USER_TIMER_MINIMUM
// ms); returns nIDEvent, or for a null hWnd a new id; 0 for an unknown window.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
// Milliseconds on the window system's clock (the backend's; virtual when headless).
DWORD GetTickCount();
ULONGLONG GetTickCount64();

inline LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hWnd, Msg, wParam, lParam);
}
inline BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(hWnd, Msg, wParam, lParam);
}
inline BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    return GetMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}
inline BOOL PeekMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                        UINT wRemoveMsg) {
    return PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg);
}
inline LRESULT DispatchMessage(const MSG* lpMsg) {
    return DispatchMessageA(lpMsg);
}

namespace gyro {

// Retrieves and dispatches every message that is ready without waiting (posted
// messages, backend input, paints, due timers), then shows the changed pixels through
// the backend. False when it met WM_QUIT, which stays queued.
bool PumpMessages();
// The time the next timer is due on the window system's clock; none without timers.
std::optional<ULONGLONG> NextTimerDueTime();
// Destroys every window and forgets the queue, the timers and the interaction state:
// for a backend that goes away (tests start each case from nothing this way).
void ResetWindowSystem();

} // namespace gyro
