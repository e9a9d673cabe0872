// A frame read back from the GPU: 32-bit pixels 0xAARRGGBB, top row first.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gyro::host {

struct FrameImage {
    INT cx = 0;
    INT cy = 0;
    std::vector<std::uint32_t> pixels;

    // 0 outside the image.
    std::uint32_t At(INT x, INT y) const {
        return x >= 0 && y >= 0 && x < cx && y < cy
                   ? pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(cx) +
                            static_cast<std::size_t>(x)]
                   : 0;
    }
};

// Writes the image as an 8-bit RGB PNG file; false with one line in strError when the
// image is empty or the file cannot be written (no partial file stays behind).
bool WritePng(const FrameImage& image, const std::string& strPath, std::string& strError);

} // namespace gyro::host
