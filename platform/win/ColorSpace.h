// Colours as hue, saturation and luminosity on the scale of the colour dialog: hue
// 0 to 239 (a full turn is 240, red at 0, green at 80, blue at 160), saturation and
// luminosity 0 to 240 (luminosity 120 is the pure colour, 240 white).
#pragma once

#include "platform/gfx/GdiTypes.h"

namespace gyro::win {

inline constexpr INT kHueSteps = 240; // hue runs 0 .. kHueSteps - 1
inline constexpr INT kHslMax = 240;   // saturation and luminosity run 0 .. kHslMax

struct Hsl {
    INT iHue = 0;
    INT iSat = 0;
    INT iLum = 0;
    friend bool operator==(const Hsl&, const Hsl&) = default;
};

// Rounded to the nearest step; a grey (red, green and blue equal) has hue 0 and
// saturation 0.
Hsl RgbToHsl(COLORREF cr);
// Values outside the scale are clamped (the hue wraps).
COLORREF HslToRgb(Hsl hsl);

} // namespace gyro::win
