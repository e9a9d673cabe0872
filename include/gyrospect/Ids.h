// Class ids, navigation modes, command ids and UI flags exchanged with the host.
#pragma once

#include "platform/com/Guid.h"

inline constexpr CLSID CLSID_Gyrospect = MakeGuid("{02871491-5ED0-11D2-AEDB-00E02914DF89}");
inline constexpr GUID LIBID_GYROSPECTLib = MakeGuid("{02871483-5ED0-11D2-AEDB-00E02914DF89}");
inline constexpr CLSID CLSID_NavEngine = MakeGuid("{F9AA0D94-09F9-11D2-AEB8-00E02914DF89}");
inline constexpr CATID CATID_OKUNavigationObject =
    MakeGuid("{994B8D5F-5D71-11D2-AED9-00E02914DF89}");

// Navigation modes and operations (16-bit values).
inline constexpr SHORT NAV_NONE = 0;
inline constexpr SHORT NAV_ROTATE = 1;
inline constexpr SHORT NAV_ZOOM = 2;
inline constexpr SHORT NAV_PAN = 3;
inline constexpr SHORT NAV_SEEK = 4;
inline constexpr SHORT NAV_CENTER = 5;
inline constexpr SHORT NAV_ZOOMAREA = 6;

// Command ids.
inline constexpr UINT ID_VIEW_PREVIOUS = 32603;
inline constexpr UINT ID_VIEW_NEXT = 32604;
inline constexpr UINT ID_FIT_ALL = 32770;
inline constexpr UINT ID_ZOOM_AREA = 32772;
inline constexpr UINT ID_SEEK = 32883;
inline constexpr UINT ID_ROTATE = 32793;
inline constexpr UINT ID_PAN = 32790;
inline constexpr UINT ID_ZOOM = 32791;
inline constexpr UINT ID_PREFERENCES = 32794;
inline constexpr UINT ID_SEEK_CONTEXT = 32884;
inline constexpr UINT ID_EXAMINE_MODE = 32802;

// Resources the host loads from the component's resource module.
inline constexpr UINT IDR_NAVIGATION_MENU = 102;
inline constexpr UINT IDR_NAVIGATION_TOOLBAR = 211;

// UI flags of UpdateUIHandler.
inline constexpr INT UIF_ENABLED = 0x01;
inline constexpr INT UIF_CHECKED = 0x10;

// The session data size a navigation object asks for, and its field.
inline constexpr ULONG kGyrospectSessionDataSize = 128;
inline constexpr ULONG kGyrospectFieldSize = 64;
