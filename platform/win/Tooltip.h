// The small pop-up that shows a tooltip (internal).
#pragma once

#include "WinDefs.h"

#include <string>

namespace gyro::win {

// Shows the text below the screen point, creating the tooltip window on first use
// (hTooltip null); returns the window.
HWND ShowTooltip(HWND hTooltip, HWND hOwner, const std::string& strText, POINT ptScreen);
void HideTooltip(HWND hTooltip);

} // namespace gyro::win
