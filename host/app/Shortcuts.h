// The viewer's keyboard shortcuts: which command a key gives with the modifiers held.
#pragma once

#include "platform/com/Types.h"

#include <string>

namespace gyro::app {

// The command of the key, or 0 when the key is no shortcut.
UINT ShortcutCommand(UINT uVirtualKey, bool bShift, bool bControl);
// The keys of the command as menus show them ("R", "Ctrl+O", "Shift+Backspace"), or
// empty when the command has no shortcut.
std::string ShortcutText(UINT uCommand);
// A menu item's text with the keys of its command after a tab, as the viewer's menus
// show it; a text that names keys already, or a command without keys, stays.
std::string MenuTextWithShortcut(const std::string& strText, UINT uCommand);

} // namespace gyro::app
