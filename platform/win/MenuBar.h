// The menu bar of a top-level window, drawn in its non-client strip (internal).
#pragma once

#include "WindowObject.h"
#include "platform/gfx/GdiTypes.h"

namespace gyro::win {

INT MenuBarHeight(const Window& window);
// The point is in window coordinates.
bool IsInMenuBar(const Window& window, POINT ptWindow);
// The menu bar's strip in window coordinates (empty without a menu bar).
RECT MenuBarRect(const Window& window);
void AttachMenuBar(Window& window);
void DestroyMenuBarOf(Window& window);
void PaintMenuBar(Window& window, HDC hdc);
// A press on the menu bar at the screen point packed in lParam: tracks the bar.
LRESULT TrackMenuBarAt(Window& window, LPARAM lParam);
// Alt, F10 and Alt with a mnemonic open the menu bar of the window's top-level window.
LRESULT HandleMenuKey(Window& window, UINT uMsg, WPARAM wParam);

} // namespace gyro::win
