// The viewer's own command ids, apart from the navigation mode's (32xxx).
#pragma once

#include "platform/com/Types.h"

namespace gyro::app {

// Numbers the viewer's commands and tells them from lower ids by one bound, so a new id must not
// fall below kFirstAppCommand.
inline constexpr UINT ID_APP_OPEN = 40001;
inline constexpr UINT ID_APP_SAVE_SESSION = 40002;
inline constexpr UINT ID_APP_RESTORE_SESSION = 40003;
inline constexpr UINT ID_APP_SCREENSHOT = 40004;
inline constexpr UINT ID_APP_EXIT = 40005;
inline constexpr UINT ID_APP_EDGES = 40010;
inline constexpr UINT ID_APP_LAYOUT_MODE = 40011;
inline constexpr UINT ID_APP_IMMERSIVE_MODE = 40012;
inline constexpr UINT ID_APP_KEEP_CAMERA = 40013;
inline constexpr UINT ID_APP_PICK_CENTER = 40014;

inline constexpr UINT kFirstAppCommand = 40000;

// There is no upper bound: 40000 and everything above it pass, 32771 does not.
constexpr bool IsAppCommand(UINT uId) {
    return uId >= kFirstAppCommand;
}

} // namespace gyro::app
