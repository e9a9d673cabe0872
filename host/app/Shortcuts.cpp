#include "Shortcuts.h"

#include "AppCommands.h"
#include "include/gyrospect/Ids.h"
#include "platform/win/WinDefs.h"

#include <array>

namespace gyro::app {

namespace {

// Shift changes only the keys that have a Shift command of their own.
struct Shortcut {
    UINT uVirtualKey;
    bool bControl;
    UINT uCommand;
    UINT uShiftCommand = 0;
};

constexpr std::array kShortcuts = {
    Shortcut{'O', true, ID_APP_OPEN},
    Shortcut{'S', true, ID_APP_SAVE_SESSION},
    Shortcut{'L', true, ID_APP_RESTORE_SESSION},
    Shortcut{'R', false, ID_ROTATE},
    Shortcut{'P', false, ID_PAN},
    Shortcut{'Z', false, ID_ZOOM},
    Shortcut{'S', false, ID_SEEK},
    Shortcut{'A', false, ID_ZOOM_AREA},
    Shortcut{'F', false, ID_FIT_ALL},
    Shortcut{'C', false, ID_APP_PICK_CENTER},
    Shortcut{'E', false, ID_EXAMINE_MODE},
    Shortcut{VK_BACK, false, ID_VIEW_PREVIOUS, ID_VIEW_NEXT},
    Shortcut{VK_F12, false, ID_APP_SCREENSHOT},
};

} // namespace

UINT ShortcutCommand(UINT uVirtualKey, bool bShift, bool bControl) {
    for (const Shortcut& s : kShortcuts)
        if (s.uVirtualKey == uVirtualKey && s.bControl == bControl)
            return bShift && s.uShiftCommand ? s.uShiftCommand : s.uCommand;
    return 0;
}

} // namespace gyro::app
