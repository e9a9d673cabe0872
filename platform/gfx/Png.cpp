/*
 * Exports pixels by first copying them into a tightly packed byte buffer, three bytes a pixel for
 * colour or one for monochrome, and then passing that buffer to libpng's simplified write API.
 * Bitmaps and surfaces both go through a PixelTarget, so they share the row builders.
 */
#include "platform/gfx/Png.h"

#include "platform/gfx/ObjectTable.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace gyro::gfx {

namespace {

// data must hold exactly iWidth * iHeight pixels in the layout bGrey selects, with no padding
// between rows.
BOOL Write(LPCSTR pszPath, INT iWidth, INT iHeight, bool bGrey, const std::vector<BYTE>& data) {
    if (!pszPath || iWidth <= 0 || iHeight <= 0)
        return FALSE;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(iWidth);
    image.height = static_cast<png_uint_32>(iHeight);
    image.format = bGrey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    // The zero row stride tells libpng that the rows are packed; the other zero says the data is
    // already 8-bit.
    int ok = png_image_write_to_file(&image, pszPath, 0, data.data(), 0, nullptr);
    png_image_free(&image);
    if (!ok) {
        std::remove(pszPath);
        return FALSE;
    }
    return TRUE;
}

std::vector<BYTE> RgbRows(const PixelTarget& t) {
    std::vector<BYTE> data;
    data.reserve(static_cast<std::size_t>(t.iWidth) * t.iHeight * 3);
    for (INT y = 0; y < t.iHeight; ++y) {
        for (INT x = 0; x < t.iWidth; ++x) {
            // Shifts fix the byte order as red, green, blue whatever the machine's own: 0x112233
            // gives 11 22 33.
            Pixel px = t.Row(y)[x];
            data.insert(data.end(), {static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8),
                                     static_cast<BYTE>(px)});
        }
    }
    return data;
}

std::vector<BYTE> GreyRows(const PixelTarget& t) {
    std::vector<BYTE> data;
    data.reserve(static_cast<std::size_t>(t.iWidth) * t.iHeight);
    for (INT y = 0; y < t.iHeight; ++y) {
        for (INT x = 0; x < t.iWidth; ++x)
            data.push_back(t.GetBit(x, y) ? 255 : 0);
    }
    return data;
}

} // namespace

BOOL SaveBitmapPng(HBITMAP hbm, LPCSTR pszPath) {
    Bitmap* bitmap = Get<Bitmap>(hbm);
    if (!bitmap)
        return FALSE;
    PixelTarget t = bitmap->Target();
    return Write(pszPath, t.iWidth, t.iHeight, t.bMono, t.bMono ? GreyRows(t) : RgbRows(t));
}

BOOL SaveSurfacePng(const Surface& surface, LPCSTR pszPath) {
    PixelTarget t;
    t.iWidth = surface.Width();
    t.iHeight = surface.Height();
    // PixelTarget has no read-only form; the cast is sound because RgbRows just reads.
    t.pPixels = const_cast<Pixel*>(surface.Pixels());
    t.iStride = surface.Stride();
    return Write(pszPath, t.iWidth, t.iHeight, false, RgbRows(t));
}

} // namespace gyro::gfx
