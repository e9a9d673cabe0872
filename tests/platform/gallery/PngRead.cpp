/*
 * Decodes a PNG through libpng's simplified API into the packed pixels of a WindowImage.
 */
#include "PngRead.h"

#include <png.h>

namespace gyro::test {

bool ReadPng(const std::string& strPath, WindowImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, strPath.c_str()) == 0) {
        return false;
    }
    // BGRA bytes are 0xAARRGGBB values; the alpha byte is cleared after.
    png.format = PNG_FORMAT_BGRA;
    image.size = SIZE{static_cast<LONG>(png.width), static_cast<LONG>(png.height)};
    // libpng writes straight into this buffer, so it must have its full size first. The row stride
    // of 0 below means rows packed at the image's width.
    image.rgPixels.assign(static_cast<std::size_t>(png.width) * png.height, 0);
    if (png_image_finish_read(&png, nullptr, image.rgPixels.data(), 0, nullptr) == 0) {
        return false;
    }
    for (DWORD& px : image.rgPixels) {
        px &= 0x00FFFFFFu;
    }
    return true;
}

} // namespace gyro::test
