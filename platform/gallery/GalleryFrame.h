// The gallery's frame: a menu bar, a toolbar, a status bar and the canvas child that
// paints every drawing call.
#pragma once

#include "platform/win/Win.h"

namespace gyro::gallery {

inline constexpr UINT ID_FILE_OPEN = 100;
inline constexpr UINT ID_FILE_EXIT = 101;
inline constexpr UINT ID_VIEW_TOOLBAR = 200;
inline constexpr UINT ID_VIEW_STATUS_BAR = 201;
inline constexpr UINT ID_VIEW_CELL_FRAMES = 202;
inline constexpr UINT ID_HELP_ABOUT = 300;

inline constexpr UINT ID_CANVAS = 1;
inline constexpr UINT ID_TOOLBAR = 2;
inline constexpr UINT ID_STATUS_BAR = 3;
// The toolbar resource and its bitmap strip in the gallery's module.
inline constexpr UINT IDR_TOOLBAR = 211;

inline constexpr SIZE kFrameSize{660, 440};
inline constexpr const char* kReadyText = "Ready";
inline constexpr const char* kAboutText =
    "Fills, bevels, lines, polygons, blits, palettes, focus rectangles and text";

// Creates and shows the frame at the screen point; null when the window system refuses.
HWND CreateGalleryFrame(POINT ptOrigin);
HWND GetGalleryCanvas(HWND hFrame);
HWND GetGalleryToolbar(HWND hFrame);
HWND GetGalleryStatusBar(HWND hFrame);
// The module that carries the gallery's resources.
HMODULE GetGalleryModule();

} // namespace gyro::gallery
