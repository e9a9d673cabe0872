// The viewer's keyboard shortcuts: which command a key gives with the modifiers held.
#pragma once

#include "platform/com/Types.h"

namespace gyro::app {

// The command of the key, or 0 when the key is no shortcut.
UINT ShortcutCommand(UINT uVirtualKey, bool bShift, bool bControl);

} // namespace gyro::app
