// Classic-style drawing of toolbar buttons and tooltips (internal).
#pragma once

#include "platform/gfx/GdiTypes.h"

namespace gyro::win {

inline constexpr INT kToolbarImageSize = 16;

// bPushed: the mouse holds the button down. Checked buttons look pushed on a dithered
// face; disabled ones show their image embossed.
void DrawToolbarButton(HDC hdc, const RECT& rc, HBITMAP hStrip, INT iImage, UINT uState,
                       bool bPushed);
void DrawToolbarSeparator(HDC hdc, const RECT& rc);

} // namespace gyro::win
