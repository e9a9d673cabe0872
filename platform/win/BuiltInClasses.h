// The classes the window system registers itself, once, when it starts (internal).
// Each unit of a built-in class describes its class; the registration lists them.
#pragma once

#include "WindowObject.h"

#include <string>
#include <unordered_map>

namespace gyro::win {

using ClassTable = std::unordered_map<std::string, std::shared_ptr<WindowClass>>;

WNDCLASSA ButtonWindowClass();
WNDCLASSA StaticWindowClass();
WNDCLASSA EditWindowClass();
WNDCLASSA TrackbarWindowClass();
WNDCLASSA TabStripWindowClass();
WNDCLASSA ProgressBarWindowClass();
WNDCLASSA ComboBoxWindowClass();
WNDCLASSA ComboListWindowClass();
WNDCLASSA ListBoxWindowClass();
WNDCLASSA ToolbarWindowClass();
WNDCLASSA StatusBarWindowClass();
WNDCLASSA TooltipWindowClass();
WNDCLASSA MenuPopupWindowClass();
// The colour dialog's grid, hue-saturation field and luminosity bar.
WNDCLASSA ColorGridWindowClass();
WNDCLASSA HueSatFieldWindowClass();
WNDCLASSA LumBarWindowClass();

// The key of a class name in the table (names compare without case).
std::string ClassKey(LPCSTR pszName);
std::shared_ptr<WindowClass> MakeWindowClass(const WNDCLASSA& wc);
void RegisterBuiltInClasses(ClassTable& classes);

} // namespace gyro::win
