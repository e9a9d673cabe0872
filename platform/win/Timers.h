// The timer table inside the window system.
#pragma once

#include "WindowSystem.h"

namespace gyro::win {

// The due timer (at ullNow) that comes first, for hFilter (null: any window).
Timer* FindDueTimer(ULONGLONG ullNow, HWND hFilter);
void Rearm(Timer& timer, ULONGLONG ullNow);
// The earliest time any timer is due; none without timers.
std::optional<ULONGLONG> NextTimerDue();
void KillWindowTimers(HWND hWnd);
// A timer of the window with that id runs that procedure.
bool RunsProcedure(HWND hWnd, UINT_PTR id, TIMERPROC pfnProc);

} // namespace gyro::win
