// The system colours: a classic grey scheme that a program may change, and a way for
// the window system to hear of the change (it then sends WM_SYSCOLORCHANGE to every
// window, once each, and has them paint again).
#pragma once

#include "platform/gfx/GdiTypes.h"

#include <functional>

inline constexpr INT COLOR_SCROLLBAR = 0;
inline constexpr INT COLOR_BACKGROUND = 1;
inline constexpr INT COLOR_DESKTOP = COLOR_BACKGROUND;
inline constexpr INT COLOR_ACTIVECAPTION = 2;
inline constexpr INT COLOR_INACTIVECAPTION = 3;
inline constexpr INT COLOR_MENU = 4;
inline constexpr INT COLOR_WINDOW = 5;
inline constexpr INT COLOR_WINDOWFRAME = 6;
inline constexpr INT COLOR_MENUTEXT = 7;
inline constexpr INT COLOR_WINDOWTEXT = 8;
inline constexpr INT COLOR_CAPTIONTEXT = 9;
inline constexpr INT COLOR_ACTIVEBORDER = 10;
inline constexpr INT COLOR_INACTIVEBORDER = 11;
inline constexpr INT COLOR_APPWORKSPACE = 12;
inline constexpr INT COLOR_HIGHLIGHT = 13;
inline constexpr INT COLOR_HIGHLIGHTTEXT = 14;
inline constexpr INT COLOR_BTNFACE = 15;
inline constexpr INT COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr INT COLOR_BTNSHADOW = 16;
inline constexpr INT COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr INT COLOR_GRAYTEXT = 17;
inline constexpr INT COLOR_BTNTEXT = 18;
inline constexpr INT COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr INT COLOR_BTNHIGHLIGHT = 20;
inline constexpr INT COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr INT COLOR_3DDKSHADOW = 21;
inline constexpr INT COLOR_3DLIGHT = 22;
inline constexpr INT COLOR_INFOTEXT = 23;
inline constexpr INT COLOR_INFOBK = 24;
inline constexpr INT COLOR_HOTLIGHT = 26;
inline constexpr INT COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr INT COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr INT COLOR_MENUHILIGHT = 29;
inline constexpr INT COLOR_MENUBAR = 30;
inline constexpr INT COLOR_COUNT = 31;

// The colour of index nIndex; 0 for an index outside 0 .. COLOR_COUNT - 1.
DWORD GetSysColor(INT nIndex);
// A solid brush of that colour, owned by the system (DeleteObject ignores it); it
// follows later scheme changes. Null for an index outside the scheme.
HBRUSH GetSysColorBrush(INT nIndex);
// Changes cElements colours at once, then tells every listener. FALSE, changing nothing,
// when an index lies outside the scheme or a colour is not an RGB value.
BOOL SetSysColors(INT cElements, const INT* lpaElements, const COLORREF* lpaRgbValues);

namespace gyro::gfx {

// Called after every successful SetSysColors; returns an id for RemoveSysColorListener.
// Listeners may add or remove listeners while being called.
INT AddSysColorListener(std::function<void()> listener);
void RemoveSysColorListener(INT id);
// Restores the classic scheme (without notifying), for tests.
void ResetSysColors();

} // namespace gyro::gfx
