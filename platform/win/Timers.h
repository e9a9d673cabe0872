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

} // namespace gyro::win
