// Changes of the interaction state inside the window system.
#pragma once

#include "WindowObject.h"

namespace gyro::win {

// Moves the focus, the capture, the pointer's window and activation away from the
// window and everything below it (it is being hidden, disabled or destroyed).
void LeaveInteraction(Window& window, bool bTopLevelGoing);
// Activates the best remaining top-level window other than hGoing: its owner when
// that can be active, else the topmost shown, enabled window that can.
void ActivateNext(HWND hGoing);
bool CanActivate(const Window& window);
void ApplyCursor(HCURSOR hCursor);
void UpdateBackendGrab();

} // namespace gyro::win
