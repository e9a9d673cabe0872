// The mode's strings and toolbar as the host receives them.
#pragma once

#include "gyrospect/Ids.h"

// String ids of the menu texts.
inline constexpr UINT IDS_MODE_MENU_ITEM = 32886;
inline constexpr UINT IDS_FIT_ALL_ITEM = 101;
inline constexpr UINT IDS_SEEK_ITEM = 102;

// The toolbar the host shows: Zoom Area and Seek, a separator (0), Rotate, Pan, Zoom.
inline constexpr UINT kToolbarButtons[] = {ID_ZOOM_AREA, ID_SEEK, 0, ID_ROTATE, ID_PAN, ID_ZOOM};

// The host passes no size with the menu-item buffer: the text copied into it,
// terminator included, is capped at this many characters.
inline constexpr INT kMenuItemTextLimit = 64;
