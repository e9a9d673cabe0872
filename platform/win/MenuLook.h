// Layout and classic-style drawing of menu bars and pop-up menus (internal).
#pragma once

#include "MenuData.h"
#include "platform/gfx/GdiTypes.h"

namespace gyro::win {

inline constexpr INT kMenuBarHeight = 19;

// Item rectangles of a pop-up's client area, and the client size they need.
std::vector<RECT> LayoutPopup(const MenuData& menu, SIZE* pSize);
// Item rectangles of a bar whose strip starts at rcBar (left to right on one row).
std::vector<RECT> LayoutBar(const MenuData& menu, const RECT& rcBar);

void DrawPopupItem(HDC hdc, const MenuItem& item, const RECT& rc, bool bSelected);
enum class BarItemLook : BYTE { Plain, Hot, Open };
void DrawBarItem(HDC hdc, const MenuItem& item, const RECT& rc, BarItemLook look);

} // namespace gyro::win
