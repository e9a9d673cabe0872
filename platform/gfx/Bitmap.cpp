/*
 * Keeps a bitmap's pixels in one of two stores: packed bits for monochrome, or a Surface of 32-bit
 * pixels for colour. Target() hands the store in use to drawing code as raw pointers, so they must
 * not outlive the bitmap. GetBits and SetBits copy whole rows between the store and a caller's
 * buffer. Create checks the size first; the constructor takes it as given.
 */
#include "platform/gfx/Objects.h"

#include <algorithm>
#include <cstring>

namespace gyro::gfx {

namespace {

bool ValidBitmapSize(INT iWidth, INT iHeight) {
    return iWidth > 0 && iHeight > 0 && iWidth <= kMaxSurfaceSide && iHeight <= kMaxSurfaceSide &&
           std::int64_t{iWidth} * iHeight <= kMaxSurfacePixels;
}

} // namespace

std::shared_ptr<Bitmap> Bitmap::Create(INT iWidth, INT iHeight, bool bMono) {
    if (!ValidBitmapSize(iWidth, iHeight))
        return nullptr;
    return std::make_shared<Bitmap>(iWidth, iHeight, bMono);
}

Bitmap::Bitmap(INT iWidth, INT iHeight, bool bMono)
    : GdiObject(kKind), m_bMono(bMono), m_iWidth(iWidth), m_iHeight(iHeight) {
    if (bMono) {
        // Stored rows are padded to 32 bits: 33 pixels take 8 bytes.
        m_iBitStride = ((iWidth + 31) / 32) * 4;
        m_bits.assign(static_cast<std::size_t>(m_iBitStride) * iHeight, 0);
    } else {
        m_surface = Surface(iWidth, iHeight);
    }
}

PixelTarget Bitmap::Target() {
    PixelTarget t;
    t.bMono = m_bMono;
    t.iWidth = m_iWidth;
    t.iHeight = m_iHeight;
    if (m_bMono) {
        t.pBits = m_bits.data();
        t.iBitStride = m_iBitStride;
    } else {
        t.pPixels = m_surface.Pixels();
        t.iStride = m_surface.Stride();
    }
    return t;
}

LONG Bitmap::WidthBytes() const {
    // Monochrome rows in a caller's buffer are padded to 16 bits, not 32: 10 pixels take 2 bytes
    // here and 4 in the store, so rows are copied one by one.
    return m_bMono ? ((m_iWidth + 15) / 16) * 2 : m_iWidth * 4;
}

LONG Bitmap::GetBits(LONG cb, BYTE* pOut) {
    if (cb <= 0 || !pOut)
        return 0;
    LONG rowBytes = WidthBytes();
    // Only rows that fit whole are copied: at 40 bytes a row, cb = 100 gives 2 rows and returns
    // 80.
    LONG rows = std::min<LONG>(m_iHeight, cb / rowBytes);
    for (LONG y = 0; y < rows; ++y) {
        BYTE* dst = pOut + std::ptrdiff_t{y} * rowBytes;
        if (m_bMono) {
            std::memcpy(dst, &m_bits[static_cast<std::size_t>(y) * m_iBitStride], rowBytes);
        } else {
            std::memcpy(dst, m_surface.Row(y), rowBytes);
        }
    }
    return rows * rowBytes;
}

LONG Bitmap::SetBits(LONG cb, const BYTE* pIn) {
    if (cb <= 0 || !pIn)
        return 0;
    LONG rowBytes = WidthBytes();
    LONG rows = std::min<LONG>(m_iHeight, cb / rowBytes);
    for (LONG y = 0; y < rows; ++y) {
        const BYTE* src = pIn + std::ptrdiff_t{y} * rowBytes;
        if (m_bMono) {
            std::memcpy(&m_bits[static_cast<std::size_t>(y) * m_iBitStride], src, rowBytes);
        } else {
            Pixel* row = m_surface.Row(y);
            std::memcpy(row, src, rowBytes);
            // Clears the top byte, so that stored pixels hold just their 24 colour bits.
            for (INT x = 0; x < m_iWidth; ++x)
                row[x] &= 0xFFFFFF;
        }
    }
    return rows * rowBytes;
}

} // namespace gyro::gfx
