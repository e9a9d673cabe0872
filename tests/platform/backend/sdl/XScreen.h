// What the X server shows, read from its root window: the pixels a person sees, after
// every buffer, swap and copy of the program and the libraries it draws through.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>
#include <vector>

namespace gyro::test {

struct ScreenImage {
    LONG x = 0; // where the image lies on the screen
    LONG y = 0;
    INT cx = 0;
    INT cy = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top row first

    // A pixel at screen coordinates inside the image.
    std::uint32_t At(LONG xScreen, LONG yScreen) const {
        return pixels[static_cast<std::size_t>(yScreen - y) * cx + (xScreen - x)];
    }
};

// The screen inside rc (screen coordinates) on the display DISPLAY names; false when
// it cannot be read.
bool ReadScreen(const RECT& rc, ScreenImage& image);

} // namespace gyro::test
