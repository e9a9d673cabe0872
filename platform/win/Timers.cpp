/*
 * Keeps the window system's timers in one table, Sys().timers, where a window handle and an id
 * together name an entry. SetTimer adds an entry or resets it with an absolute due time,
 * FindDueTimer picks the one to fire next, and Rearm moves it on by its interval. The pointers
 * handed out point into the table itself, so they must not be used once their entry is erased.
 */
#include "Timers.h"

#include "MessageLoop.h"
#include "Window.h"
#include "platform/module/Module.h"

#include <algorithm>

using namespace gyro::win;

namespace {

Timer* FindTimer(HWND hWnd, UINT_PTR id) {
    auto& timers = Sys().timers;
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; });
    return it == timers.end() ? nullptr : &*it;
}

bool Earlier(const Timer& a, const Timer& b) {
    // Timers due at the same moment go by ullOrder, so the one set first wins.
    return a.ullDue != b.ullDue ? a.ullDue < b.ullDue : a.ullOrder < b.ullOrder;
}

} // namespace

namespace gyro::win {

Timer* FindDueTimer(ULONGLONG ullNow, HWND hFilter) {
    Timer* pBest = nullptr;
    for (Timer& timer : Sys().timers) {
        if (timer.ullDue > ullNow ||
            (hFilter && timer.hWnd != hFilter && !IsChild(hFilter, timer.hWnd)))
            continue;
        if (!pBest || Earlier(timer, *pBest))
            pBest = &timer;
    }
    return pBest;
}

void Rearm(Timer& timer, ULONGLONG ullNow) {
    // Keeps a steady rhythm but drops missed ticks: due 100, interval 50 and now 120 gives 150;
    // with now 400, 150 is already past, so the next is 450.
    timer.ullDue += timer.uElapse;
    if (timer.ullDue <= ullNow)
        timer.ullDue = ullNow + timer.uElapse;
}

std::optional<ULONGLONG> NextTimerDue() {
    std::optional<ULONGLONG> next;
    for (const Timer& timer : Sys().timers)
        if (!next || timer.ullDue < *next)
            next = timer.ullDue;
    return next;
}

void KillWindowTimers(HWND hWnd) {
    std::erase_if(Sys().timers, [&](const Timer& t) { return t.hWnd == hWnd; });
}

bool RunsProcedure(HWND hWnd, UINT_PTR id, TIMERPROC pfnProc) {
    const Timer* pTimer = FindTimer(hWnd, id);
    return pTimer && pTimer->pfnProc == pfnProc;
}

} // namespace gyro::win

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd && !Sys().Lookup(hWnd))
        return 0;
    // Without a window, an unknown id is replaced by a fresh number, so the caller must keep the
    // returned id for KillTimer.
    if (!hWnd && !FindTimer(hWnd, nIDEvent))
        nIDEvent = Sys().nextThreadTimerId++;
    uElapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, 0x7FFFFFFFu);
    Timer* pTimer = FindTimer(hWnd, nIDEvent);
    if (!pTimer) {
        Sys().timers.push_back(Timer{hWnd, nIDEvent});
        pTimer = &Sys().timers.back();
    }
    pTimer->uElapse = uElapse;
    pTimer->pfnProc = lpTimerFunc;
    pTimer->ullDue = Sys().Now() + uElapse;
    pTimer->ullOrder = ++Sys().ullTimerOrder;
    return nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    auto& timers = Sys().timers;
    auto before = timers.size();
    std::erase_if(timers, [&](const Timer& t) { return t.hWnd == hWnd && t.id == uIDEvent; });
    return timers.size() != before ? TRUE : FALSE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(Sys().Now());
}

ULONGLONG GetTickCount64() {
    return Sys().Now();
}
