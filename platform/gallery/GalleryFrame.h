// The gallery's frame: a menu bar, a toolbar, a status bar and the canvas child that
// paints every drawing call.
#pragma once

#include "platform/win/Win.h"

namespace gyro::gallery {

inline constexpr UINT ID_FILE_OPEN = 100;
inline constexpr UINT ID_FILE_EXIT = 101;
inline constexpr UINT ID_VIEW_TOOLBAR = 200;
inline constexpr UINT ID_VIEW_STATUS_BAR = 201;
inline constexpr UINT ID_HELP_ABOUT = 300;
inline constexpr UINT ID_CANVAS = 1;

inline constexpr SIZE kFrameSize{660, 440};

// Creates and shows the frame at the screen point; null when the window system refuses.
HWND CreateGalleryFrame(POINT ptOrigin);
HWND GetGalleryCanvas(HWND hFrame);

} // namespace gyro::gallery
