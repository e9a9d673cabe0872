// The parent, owner and z-order links inside the window system.
#pragma once

#include "WindowObject.h"

namespace gyro::win {

// The sibling list the window sits in: its parent's children or the top-level list.
std::vector<HWND>& SiblingsOf(Window& window);
void LinkOnTop(Window& window);
void Unlink(Window& window);
// Moves the window within its siblings: HWND_TOP, HWND_BOTTOM or below hAfter. A
// top-level window takes its owned windows along above itself.
void Restack(Window& window, HWND hAfter);
// The top-level windows owned by the window, directly.
std::vector<HWND> OwnedWindows(const Window& window);
// hWnd is the window itself or lies below it.
bool IsDescendant(const Window& ancestor, HWND hWnd);
void TellBackendStacking();

} // namespace gyro::win
