// A non-owning view of the pixels a device context draws into: 32-bit colour pixels
// or a monochrome plane (leftmost pixel in the high bit of a byte, 1 is white).
#pragma once

#include "platform/gfx/Surface.h"

namespace gyro::gfx {

struct PixelTarget {
    bool bMono = false;
    INT iWidth = 0;
    INT iHeight = 0;
    Pixel* pPixels = nullptr; // colour
    INT iStride = 0;          // colour, pixels per row
    BYTE* pBits = nullptr;    // monochrome
    INT iBitStride = 0;       // monochrome, bytes per row

    bool IsValid() const { return pPixels || pBits; }
    RECT Bounds() const { return RECT{0, 0, iWidth, iHeight}; }
    Pixel* Row(INT y) const { return pPixels + std::ptrdiff_t{y} * iStride; }
    BYTE* BitRow(INT y) const { return pBits + std::ptrdiff_t{y} * iBitStride; }
    bool GetBit(INT x, INT y) const { return (BitRow(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void SetBit(INT x, INT y, bool bOn) const {
        BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
        BYTE& b = BitRow(y)[x >> 3];
        b = bOn ? (b | mask) : (b & ~mask);
    }
    // Both point into the same pixels.
    bool SharesPixels(const PixelTarget& other) const {
        return (pPixels && pPixels == other.pPixels) || (pBits && pBits == other.pBits);
    }
};

// The value a colour has on a target: the pixel itself on colour targets; all ones
// (white) or zero on monochrome ones, by the colour's brightness.
inline std::uint32_t DeviceValue(const PixelTarget& target, Pixel px) {
    if (!target.bMono)
        return px & 0xFFFFFF;
    std::uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return r * 299 + g * 587 + b * 114 >= 128 * 1000 ? 0xFFFFFFFFu : 0u;
}

// Device value back to a colour.
inline Pixel PixelOf(const PixelTarget& target, std::uint32_t value) {
    if (!target.bMono)
        return value & 0xFFFFFF;
    return value ? 0xFFFFFFu : 0u;
}

// Reads and writes one pixel as a device value; the point must lie on the target.
inline std::uint32_t ReadValue(const PixelTarget& target, INT x, INT y) {
    if (target.bMono)
        return target.GetBit(x, y) ? 0xFFFFFFFFu : 0u;
    return target.Row(y)[x] & 0xFFFFFF;
}
inline void WriteValue(const PixelTarget& target, INT x, INT y, std::uint32_t value) {
    if (target.bMono)
        target.SetBit(x, y, value != 0);
    else
        target.Row(y)[x] = value & 0xFFFFFF;
}

} // namespace gyro::gfx
