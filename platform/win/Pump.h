// Retrieval of messages inside the window system: backend input, paints, timers and
// presenting pixels.
#pragma once

#include "WindowSystem.h"

namespace gyro::win {

// Turns a backend event into messages (queued, or sent where the platform sends).
void DeliverBackendEvent(const BackendEvent& event);
// Turns the backend's next ready event into messages; false when none is ready.
bool DeliverNextBackendEvent();
// The next window, top-level windows first and parents before children, that needs
// WM_PAINT; null when none (or none below hFilter).
Window* NextWindowToPaint(HWND hFilter);
// Sends WM_PAINT; an update region the window procedure left as it was is validated,
// so a window that paints without validating is not asked again for ever.
LRESULT DispatchPaint(HWND hWnd);
// Paints the window and its descendants that need it, at once.
void PaintTreeNow(HWND hWnd);
// Shows the changed pixels of every top-level window through the backend.
void PresentDirtySurfaces();

} // namespace gyro::win
