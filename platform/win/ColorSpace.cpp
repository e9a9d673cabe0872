/*
 * Converts colours between red, green and blue and the hue, saturation and luminosity of the
 * colour dialog. Both directions calculate in floating point and round the results to whole steps.
 * The 240-step scale has fewer combinations than 24-bit colour, so some colours come back slightly
 * changed from a trip through it.
 */
#include "ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace gyro::win {

namespace {

INT Round(double value) {
    return static_cast<INT>(std::lround(value));
}

BYTE Channel(double value) {
    return static_cast<BYTE>(std::clamp(Round(value * 255.0), 0, 255));
}

} // namespace

Hsl RgbToHsl(COLORREF cr) {
    INT r = GetRValue(cr), g = GetGValue(cr), b = GetBValue(cr);
    INT iMax = std::max({r, g, b}), iMin = std::min({r, g, b});
    Hsl hsl;
    hsl.iLum = Round((iMax + iMin) * double(kHslMax) / 510.0);
    // A grey leaves here, before the divisions by d, which would be zero.
    if (iMax == iMin)
        return hsl;
    double d = iMax - iMin;
    double span = iMax + iMin <= 255 ? iMax + iMin : 510 - iMax - iMin;
    hsl.iSat = Round(d / span * kHslMax);
    double sextant = iMax == r ? (g - b) / d : iMax == g ? (b - r) / d + 2 : (r - g) / d + 4;
    // Reds leaning to blue come out negative: RGB(255, 0, 128) gives -20, which the next line
    // turns into 220.
    INT iHue = Round(sextant * kHueSteps / 6.0) % kHueSteps;
    hsl.iHue = iHue < 0 ? iHue + kHueSteps : iHue;
    return hsl;
}

COLORREF HslToRgb(Hsl hsl) {
    // The second remainder makes negative hues positive: -10 becomes 230.
    INT iHue = ((hsl.iHue % kHueSteps) + kHueSteps) % kHueSteps;
    double s = std::clamp(hsl.iSat, 0, kHslMax) / double(kHslMax);
    double l = std::clamp(hsl.iLum, 0, kHslMax) / double(kHslMax);
    double c = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
    double h = iHue * 6.0 / kHueSteps;
    double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<INT>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    double m = l - c / 2.0;
    return RGB(Channel(r + m), Channel(g + m), Channel(b + m));
}

} // namespace gyro::win
