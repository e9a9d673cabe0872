/*
 * Turns the bytes of a bitmap resource into a BitmapResource and looks up its pixels. Parsing
 * reads size, depth and palette first, since these give the length of the packed rows that follow,
 * and then checks indexed pixels against the palette. Colour lookup goes through the palette for
 * depths up to 8 bits and reads the colour bytes directly for deeper ones.
 */
#include "platform/module/ResourceFormat.h"
#include "platform/module/ResourceParsers.h"
#include "platform/module/TypedResource.h"

namespace {

using gyro::res::ByteReader;

bool IsIndexed(WORD bitsPerPixel) {
    return bitsPerPixel <= 8;
}

bool IsValidDepth(WORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

bool ReadHeader(ByteReader& reader, BitmapResource* pBitmap) {
    pBitmap->width = reader.U16();
    pBitmap->height = reader.U16();
    pBitmap->bitsPerPixel = reader.U16();
    const std::uint16_t nColors = reader.U16();
    if (!reader.Ok() || pBitmap->width == 0 || pBitmap->height == 0 ||
        pBitmap->width > gyro::res::MAX_BITMAP_SIDE ||
        pBitmap->height > gyro::res::MAX_BITMAP_SIDE || !IsValidDepth(pBitmap->bitsPerPixel))
        return false;
    const bool bIndexed = IsIndexed(pBitmap->bitsPerPixel);
    // The depth is already validated, so the shift stays in range. A 4-bit bitmap needs 1 to 16
    // colours; 24 and 32 bits must declare none.
    if (bIndexed ? (nColors == 0 || nColors > (1u << pBitmap->bitsPerPixel)) : nColors != 0)
        return false;
    pBitmap->palette.resize(nColors);
    for (COLORREF& color : pBitmap->palette)
        color = reader.U32() & 0x00FFFFFF;
    // Rows are padded to whole bytes only: 5 pixels of 4 bits take (20 + 7) / 8 = 3 bytes.
    pBitmap->stride = (static_cast<UINT>(pBitmap->width) * pBitmap->bitsPerPixel + 7) / 8;
    return reader.Ok();
}

// Needs the rows in place: PixelIndex returns 0 when bits is too short, which would pass as a
// valid index.
bool IndicesInPalette(const BitmapResource& bitmap) {
    for (INT y = 0; y < bitmap.height; ++y) {
        for (INT x = 0; x < bitmap.width; ++x) {
            if (bitmap.PixelIndex(x, y) >= bitmap.palette.size())
                return false;
        }
    }
    return true;
}

} // namespace

UINT BitmapResource::PixelIndex(INT x, INT y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !IsIndexed(bitsPerPixel) ||
        bits.size() < stride * static_cast<std::size_t>(height))
        return 0;
    const std::size_t nBit = static_cast<std::size_t>(x) * bitsPerPixel;
    const BYTE byte = bits[static_cast<std::size_t>(y) * stride + nBit / 8];
    // The leftmost pixel sits in the highest bits. For x = 3 at 4 bits, nBit is 12, so byte 1 is
    // shifted by 0 and gives its low half.
    const unsigned shift = 8 - bitsPerPixel - nBit % 8;
    return (byte >> shift) & ((1u << bitsPerPixel) - 1);
}

COLORREF BitmapResource::PixelColor(INT x, INT y) const {
    if (x < 0 || y < 0 || x >= width || y >= height ||
        bits.size() < stride * static_cast<std::size_t>(height))
        return 0;
    if (IsIndexed(bitsPerPixel)) {
        const UINT index = PixelIndex(x, y);
        return index < palette.size() ? palette[index] : 0;
    }
    const BYTE* pPixel = &bits[static_cast<std::size_t>(y) * stride +
                               static_cast<std::size_t>(x) * bitsPerPixel / 8];
    // Bytes are stored red, green, blue; at 32 bits the fourth is ignored.
    return RGB(pPixel[0], pPixel[1], pPixel[2]);
}

bool gyro::res::ParseBitmapResource(std::span<const BYTE> data, BitmapResource* pBitmap) {
    return ParseWhole(data, pBitmap, [](ByteReader& reader, BitmapResource* pRead) {
        if (!ReadHeader(reader, pRead))
            return false;
        std::span<const BYTE> rows =
            reader.Bytes(pRead->stride * static_cast<std::size_t>(pRead->height));
        pRead->bits.assign(rows.begin(), rows.end());
        // Ok comes first, as a short read leaves the rows empty.
        return reader.Ok() && (!IsIndexed(pRead->bitsPerPixel) || IndicesInPalette(*pRead));
    });
}

bool LoadBitmapResource(HMODULE hModule, UINT id, BitmapResource* pBitmap) {
    return gyro::res::LoadTyped(hModule, RT_BITMAP, id, gyro::res::ParseBitmapResource, pBitmap);
}
