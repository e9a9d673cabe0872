/*
 * Finds the next message for a caller, waits when there is none, and hands retrieved messages to
 * window or timer procedures. Retrieval goes through Take, which tries its sources in a fixed
 * order and stops at the first that answers; GetMessageA alternates it with WaitForMore, while
 * PeekMessageA calls it once. Posted messages are stored in a queue, whereas quit, paint and timer
 * messages are made up from other state at the moment they are asked for. All of that state lives
 * in the shared Sys() object, so nested loops see the same queue and the same pending quit.
 */
#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Pump.h"
#include "Timers.h"
#include "Window.h"
#include "platform/module/Module.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace gyro::win;

namespace {

// Both ends are inclusive. Only the pair 0, 0 switches the filter off.
bool InRange(UINT uMsg, UINT uMin, UINT uMax) {
    return (uMin == 0 && uMax == 0) || (uMsg >= uMin && uMsg <= uMax);
}

// A null filter also lets through thread messages, whose window is null.
bool ForWindow(HWND hMsg, HWND hFilter) {
    return !hFilter || hMsg == hFilter || IsChild(hFilter, hMsg);
}

MSG MakeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    POINT pt = Sys().input.ptCursor;
    return MSG{hWnd, uMsg, wParam, lParam, static_cast<DWORD>(Sys().Now()), pt};
}

// Takes the oldest message that passes both filters. Those skipped over stay queued in their
// order.
bool TakePosted(MSG* pMsg, HWND hFilter, UINT uMin, UINT uMax, bool bRemove) {
    auto& queue = Sys().queue;
    auto it = std::find_if(queue.begin(), queue.end(), [&](const MSG& msg) {
        return ForWindow(msg.hwnd, hFilter) && InRange(msg.message, uMin, uMax);
    });
    if (it == queue.end())
        return false;
    *pMsg = *it;
    // The record has already been copied out, so the iterator may be invalidated here.
    if (bRemove)
        queue.erase(it);
    return true;
}

// Quit is a flag and not a queue entry, so several PostQuitMessage calls give one WM_QUIT with the
// last code. The caller's filters are not consulted: a filtered loop ends too.
bool TakeQuit(MSG* pMsg, bool bRemove) {
    if (!Sys().bQuitPosted)
        return false;
    *pMsg = MakeMessage(HWND(), WM_QUIT, static_cast<WPARAM>(Sys().iQuitCode), 0);
    if (bRemove)
        Sys().bQuitPosted = false;
    return true;
}

// There is no removal flag because nothing is consumed here: the same window is reported again for
// as long as NextWindowToPaint picks it.
bool TakePaint(MSG* pMsg, HWND hFilter, UINT uMin, UINT uMax) {
    if (!InRange(WM_PAINT, uMin, uMax))
        return false;
    Window* pWindow = NextWindowToPaint(hFilter);
    if (!pWindow)
        return false;
    *pMsg = MakeMessage(pWindow->hWnd, WM_PAINT, 0, 0);
    return true;
}

bool TakeTimer(MSG* pMsg, HWND hFilter, UINT uMin, UINT uMax, bool bRemove) {
    // One clock reading serves both the due test and the rearming.
    ULONGLONG ullNow = Sys().Now();
    Timer* pTimer = InRange(WM_TIMER, uMin, uMax) ? FindDueTimer(ullNow, hFilter) : nullptr;
    if (!pTimer)
        return false;
    *pMsg =
        MakeMessage(pTimer->hWnd, WM_TIMER, pTimer->id, reinterpret_cast<LPARAM>(pTimer->pfnProc));
    // A timer that was only peeked at is not rearmed and so stays due.
    if (bRemove)
        Rearm(*pTimer, ullNow);
    return true;
}

// Input becomes messages one event at a time, once the messages posted before it have
// been taken. Its target (the focus) and the key state GetKeyState reports are then
// those of the moment it is handled: a key typed right after a shortcut that opens a
// dialog goes to the dialog, and the handler of Ctrl+O sees Control down even when the
// user has let go of it since.
bool TakePostedOrInput(MSG* pMsg, HWND hFilter, UINT uMin, UINT uMax, bool bRemove) {
    // An event need not yield a message that passes the filter, so the queue is searched again
    // after each one. A narrow filter can therefore move all ready input into the queue, even on a
    // peek.
    while (!TakePosted(pMsg, hFilter, uMin, uMax, bRemove)) {
        if (!DeliverNextBackendEvent())
            return false;
    }
    return true;
}

bool Take(MSG* pMsg, HWND hFilter, UINT uMin, UINT uMax, bool bRemove) {
    bool bFound = TakePostedOrInput(pMsg, hFilter, uMin, uMax, bRemove) ||
                  TakeQuit(pMsg, bRemove) || TakePaint(pMsg, hFilter, uMin, uMax) ||
                  TakeTimer(pMsg, hFilter, uMin, uMax, bRemove);
    // Only removed messages count as retrieved, so a plain peek leaves GetMessageTime and
    // GetMessagePos unchanged.
    if (bFound && bRemove)
        Sys().lastMessage = *pMsg;
    return bFound;
}

DWORD TimeUntilNextTimer() {
    std::optional<ULONGLONG> due = NextTimerDue();
    if (!due)
        return gyro::kWaitForever;
    ULONGLONG ullNow = Sys().Now();
    // An overdue timer gives 0, as the unsigned subtraction would wrap. Due at 1500 with the clock
    // at 1200 gives 300; the cap keeps a very distant time from losing its upper bits in the cast.
    return *due <= ullNow ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(*due - ullNow, 0x7FFFFFFF));
}

// Waits for input or the next timer; false when nothing can ever come.
bool WaitForMore() {
    // Shows what has been drawn before the thread may block.
    PresentDirtySurfaces();
    DWORD dwTimeout = TimeUntilNextTimer();
    IBackend* pBackend = Sys().Backend();
    gyro::BackendEvent event;
    if (pBackend && pBackend->WaitEvent(dwTimeout, event)) {
        DeliverBackendEvent(event);
        return true;
    }
    // Sleeps at most 10 ms a round; GetMessageA comes back here until the timer is due.
    if (!pBackend && dwTimeout != gyro::kWaitForever)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(dwTimeout, 10)));
    MSG msg;
    // True means only that another Take is worthwhile. Without a timer an unfiltered peek decides,
    // and it leaves what it finds in place.
    return dwTimeout != gyro::kWaitForever || Take(&msg, HWND(), 0, 0, false);
}

void CharForKey(const MSG& msg) {
    UINT uVk = static_cast<UINT>(msg.wParam);
    bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    // Zero stands for no character; none of the codes below is zero. Ctrl+C, for example, gives
    // 'C' - 'A' + 1 = 3.
    WPARAM ch = 0;
    if (uVk == VK_RETURN)
        ch = '\r';
    else if (uVk == VK_ESCAPE)
        ch = 0x1B;
    else if (uVk == VK_BACK)
        ch = 0x08;
    else if (uVk == VK_TAB)
        ch = '\t';
    else if (bCtrl && uVk >= 'A' && uVk <= 'Z')
        ch = uVk - 'A' + 1;
    // Put at the front, so the character is retrieved before messages that were already waiting
    // behind its key.
    if (ch)
        Sys().queue.push_front(MakeMessage(msg.hwnd, WM_CHAR, ch, msg.lParam));
}

bool SysCharForKey(const MSG& msg) {
    UINT uVk = static_cast<UINT>(msg.wParam);
    bool bLetter = uVk >= 'A' && uVk <= 'Z';
    if (!bLetter && !(uVk >= '0' && uVk <= '9'))
        return false;
    // Letters come out in lower case whatever the Shift state: Alt+F gives 'f'. Digits keep their
    // key code.
    WPARAM ch = bLetter ? uVk - 'A' + 'a' : uVk;
    Sys().queue.push_front(MakeMessage(msg.hwnd, WM_SYSCHAR, ch, msg.lParam));
    return true;
}

} // namespace

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow ? Send(*pWindow, Msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // A null window skips the lookup, as it marks a message of the thread.
    if (hWnd && !Sys().Lookup(hWnd))
        return FALSE;
    Sys().queue.push_back(MakeMessage(hWnd, Msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(INT nExitCode) {
    Sys().bQuitPosted = true;
    Sys().iQuitCode = nExitCode;
}

BOOL PeekMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg)
        return FALSE;
    return Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE
                                                                                          : FALSE;
}

BOOL GetMessageA(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg)
        return FALSE;
    // Set only when the WM_QUIT below is made up for lack of any source, which tells it apart from
    // a posted one.
    Sys().bBackendStarved = false;
    while (!Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
        if (!WaitForMore()) {
            Sys().bBackendStarved = true;
            *lpMsg = MakeMessage(HWND(), WM_QUIT, 0, 0);
            return FALSE;
        }
    }
    // The record is filled in for WM_QUIT as well, with the exit code in wParam.
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg)
        return FALSE;
    if (lpMsg->message == WM_SYSKEYDOWN)
        return SysCharForKey(*lpMsg) ? TRUE : FALSE;
    if (lpMsg->message != WM_KEYDOWN)
        return FALSE;
    // CharForKey returns nothing, so a grown queue is the sign that it posted a character.
    std::size_t before = Sys().queue.size();
    CharForKey(*lpMsg);
    return Sys().queue.size() != before ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // A forged or stale procedure address is never called.
        auto pfnProc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        // Window, id and procedure are checked together, since the timer may have been stopped
        // after its message was retrieved.
        if (RunsProcedure(lpMsg->hwnd, static_cast<UINT_PTR>(lpMsg->wParam), pfnProc))
            pfnProc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    if (!lpMsg->hwnd)
        return 0;
    if (lpMsg->message == WM_PAINT)
        return DispatchPaint(lpMsg->hwnd);
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG GetMessageTime() {
    // Turns negative once the clock passes 2^31 ms, about 24.9 days.
    return static_cast<LONG>(Sys().lastMessage.time);
}

DWORD GetMessagePos() {
    const POINT& pt = Sys().lastMessage.pt;
    return static_cast<DWORD>(MAKELPARAM(pt.x, pt.y));
}

namespace gyro {

bool PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The peek has cleared the flag, so quit is posted again with its code for the loop
            // outside.
            PostQuitMessage(static_cast<INT>(msg.wParam));
            PresentDirtySurfaces();
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    PresentDirtySurfaces();
    return true;
}

std::optional<ULONGLONG> NextTimerDueTime() {
    return NextTimerDue();
}

void ResetWindowSystem() {
    // Walks a copy, because destroying windows may change the list.
    for (HWND hTop : std::vector<HWND>(Sys().topLevels))
        DestroyWindow(hTop);
    // Cleared after the windows are gone, so that messages, timers or a quit their handlers left
    // behind are dropped as well.
    Sys().queue.clear();
    Sys().timers.clear();
    Sys().input = InteractionState{};
    Sys().bQuitPosted = false;
}

} // namespace gyro
