/*
 * Manages a block of 32-bit pixels that a surface either owns or borrows from its caller. Both
 * constructors answer bad arguments by leaving the surface without setting pixels or size, so
 * callers must check the result. Drawing and copying clip to the surface and do nothing outside
 * it. Borrowed memory must outlive the surface, and it cannot be resized.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gyro::gfx {

namespace {

bool ValidSize(INT iWidth, INT iHeight) {
    // The product is taken in 64 bits so that it cannot overflow before the comparison.
    return iWidth >= 0 && iHeight >= 0 && iWidth <= kMaxSurfaceSide && iHeight <= kMaxSurfaceSide &&
           std::int64_t{iWidth} * iHeight <= kMaxSurfacePixels;
}

} // namespace

Surface::Surface(INT iWidth, INT iHeight) {
    if (!ValidSize(iWidth, iHeight))
        return;
    std::size_t count = static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight);
    // A zero width or height is valid: the size is kept but there is no pixel memory.
    if (count)
        m_owned = std::make_unique<Pixel[]>(count);
    m_pPixels = m_owned.get();
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iStride = iWidth;
}

Surface::Surface(Pixel* pPixels, INT iWidth, INT iHeight, INT iStride) {
    // The stride counts pixels, not bytes, and may exceed the width when rows are padded.
    if (!pPixels || !ValidSize(iWidth, iHeight) || iStride < iWidth)
        return;
    m_pPixels = pPixels;
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_iStride = iStride;
}

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        // The heap block stays where it is, so the raw pointer taken next remains valid. For
        // borrowed pixels m_owned is null and just the pointer moves.
        m_owned = std::move(other.m_owned);
        m_pPixels = std::exchange(other.m_pPixels, nullptr);
        m_iWidth = std::exchange(other.m_iWidth, 0);
        m_iHeight = std::exchange(other.m_iHeight, 0);
        m_iStride = std::exchange(other.m_iStride, 0);
    }
    return *this;
}

Surface::~Surface() = default;

Pixel Surface::GetPixel(INT x, INT y) const {
    // Outside points read as 0, which cannot be told from a black pixel.
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return 0;
    return Row(y)[x];
}

void Surface::SetPixel(INT x, INT y, Pixel px) {
    if (x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight)
        Row(y)[x] = px & 0xFFFFFF;
}

void Surface::Fill(Pixel px) {
    FillRect(Bounds(), px);
}

void Surface::FillRect(const RECT& rc, Pixel px) {
    INT left = std::max<INT>(rc.left, 0);
    INT right = std::min<INT>(rc.right, m_iWidth);
    for (INT y = std::max<INT>(rc.top, 0); y < std::min<INT>(rc.bottom, m_iHeight); ++y) {
        if (left < right)
            std::fill(Row(y) + left, Row(y) + right, px & 0xFFFFFF);
    }
}

bool Surface::Resize(INT iWidth, INT iHeight) {
    // Pixels without an owned block are borrowed, and replacing them would cut the tie to the
    // caller's memory.
    if ((!m_owned && m_pPixels) || !ValidSize(iWidth, iHeight))
        return false;
    Surface resized(iWidth, iHeight);
    // The overlap keeps its place at the top left. Area gained is zero, because the new block
    // starts zero-filled.
    CopySurface(resized, POINT{0, 0}, *this, Bounds());
    *this = std::move(resized);
    return true;
}

void CopySurface(Surface& dest, POINT ptDest, const Surface& source, const RECT& rcSource) {
    RECT src{std::max<LONG>(rcSource.left, 0), std::max<LONG>(rcSource.top, 0),
             std::min<LONG>(rcSource.right, source.Width()),
             std::min<LONG>(rcSource.bottom, source.Height())};
    // The offset comes from the unclipped rectangle, so clipping the source does not shift the
    // picture: source left -3 to x 0 gives dx 3, and column 0 lands on 3.
    LONG dx = ptDest.x - rcSource.left;
    LONG dy = ptDest.y - rcSource.top;
    // Destination limits are applied in source coordinates: with dx -5, columns below 5 would land
    // left of 0 and are skipped.
    src.left = std::max<LONG>(src.left, -dx);
    src.top = std::max<LONG>(src.top, -dy);
    src.right = std::min<LONG>(src.right, dest.Width() - dx);
    src.bottom = std::min<LONG>(src.bottom, dest.Height() - dy);
    if (src.right <= src.left || src.bottom <= src.top)
        return;
    std::size_t bytes = static_cast<std::size_t>(src.right - src.left) * sizeof(Pixel);
    // Moving down within one surface must start at the last row, or rows would be overwritten
    // before they are read. memmove covers overlap within a row.
    bool upward = &dest == &source && dy > 0;
    for (LONG i = 0; i < src.bottom - src.top; ++i) {
        LONG y = upward ? src.bottom - 1 - i : src.top + i;
        std::memmove(dest.Row(y + dy) + src.left + dx, source.Row(y) + src.left, bytes);
    }
}

} // namespace gyro::gfx
