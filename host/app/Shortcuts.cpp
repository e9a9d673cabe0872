/*
 * Keeps the viewer's keys in one constant table and searches it both ways: from a pressed key to
 * its command, and from a command to the text that menus show, so the two cannot disagree.
 */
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

// The first match wins in both searches. S appears twice, told apart by Ctrl: Ctrl+S saves the
// session, plain S seeks.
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

std::string KeyName(UINT uVirtualKey) {
    if (uVirtualKey == VK_BACK)
        return "Backspace";
    // F12 has code 0x7B, which the cast below would turn into '{'.
    if (uVirtualKey >= VK_F1 && uVirtualKey <= VK_F12)
        return "F" + std::to_string(uVirtualKey - VK_F1 + 1);
    // A letter's virtual key code is its uppercase ASCII code.
    return std::string(1, static_cast<char>(uVirtualKey));
}

std::string KeysText(const Shortcut& s, bool bShift) {
    return std::string(s.bControl ? "Ctrl+" : "") + (bShift ? "Shift+" : "") +
           KeyName(s.uVirtualKey);
}

} // namespace

UINT ShortcutCommand(UINT uVirtualKey, bool bShift, bool bControl) {
    for (const Shortcut& s : kShortcuts)
        if (s.uVirtualKey == uVirtualKey && s.bControl == bControl)
            return bShift && s.uShiftCommand ? s.uShiftCommand : s.uCommand;
    return 0;
}

std::string ShortcutText(UINT uCommand) {
    // Entries without a Shift command hold 0 there, so a search for 0 would match the first entry
    // and give "Ctrl+Shift+O".
    if (uCommand == 0)
        return "";
    for (const Shortcut& s : kShortcuts) {
        if (s.uCommand == uCommand)
            return KeysText(s, false);
        if (s.uShiftCommand == uCommand)
            return KeysText(s, true);
    }
    return "";
}

std::string MenuTextWithShortcut(const std::string& strText, UINT uCommand) {
    std::string strKeys = ShortcutText(uCommand);
    if (strKeys.empty() || strText.find('\t') != std::string::npos)
        return strText;
    return strText + "\t" + strKeys;
}

} // namespace gyro::app
