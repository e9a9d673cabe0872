// Software pixel surfaces and the device contexts that draw into them. The window
// system keeps one surface per top-level window and hands out device contexts for
// the window and its children, each with an origin and a clip region.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Region.h"

#include <cstdint>
#include <memory>

namespace gyro::gfx {

// Pixels are std::uint32_t values 0x00RRGGBB (in memory the bytes B, G, R, 0), rows
// from the top, Stride() pixels apart. Drawing keeps the top byte 0.
using Pixel = std::uint32_t;

constexpr Pixel ToPixel(COLORREF cr) {
    return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(Pixel px) {
    return ((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF);
}

// Largest side and area of a surface or bitmap; larger requests fail.
inline constexpr INT kMaxSurfaceSide = 32767;
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 26;

class Surface {
public:
    Surface() = default;
    // An owning surface filled with black; empty (0 × 0) when the size is invalid.
    Surface(INT iWidth, INT iHeight);
    // A view over pixels the caller owns and keeps alive; iStride in pixels.
    Surface(Pixel* pPixels, INT iWidth, INT iHeight, INT iStride);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    INT Width() const { return m_iWidth; }
    INT Height() const { return m_iHeight; }
    INT Stride() const { return m_iStride; }
    bool IsEmpty() const { return m_iWidth == 0 || m_iHeight == 0; }
    RECT Bounds() const { return RECT{0, 0, m_iWidth, m_iHeight}; }

    Pixel* Pixels() { return m_pPixels; }
    const Pixel* Pixels() const { return m_pPixels; }
    Pixel* Row(INT y) { return m_pPixels + std::ptrdiff_t{y} * m_iStride; }
    const Pixel* Row(INT y) const { return m_pPixels + std::ptrdiff_t{y} * m_iStride; }
    // 0 outside the surface.
    Pixel GetPixel(INT x, INT y) const;
    void SetPixel(INT x, INT y, Pixel px);
    void Fill(Pixel px);
    void FillRect(const RECT& rc, Pixel px);

    // Gives an owning surface a new size; the overlapping part keeps its pixels and
    // the rest is black. False for a view or an invalid size.
    bool Resize(INT iWidth, INT iHeight);

private:
    std::unique_ptr<Pixel[]> m_owned;
    Pixel* m_pPixels = nullptr;
    INT m_iWidth = 0;
    INT m_iHeight = 0;
    INT m_iStride = 0;
};

// Copies rcSource of the source to ptDest of the destination, both clipped to their
// surfaces; the two may be the same surface and overlap.
void CopySurface(Surface& dest, POINT ptDest, const Surface& source, const RECT& rcSource);

// A device context that draws into the surface: logical (0, 0) lies at ptOrigin of the
// surface and nothing outside the clip (surface coordinates, cut to the surface) is
// touched. The surface must outlive the device context; it may be resized meanwhile.
// Null for a null surface. Release with ReleaseSurfaceDC (or DeleteDC).
HDC CreateSurfaceDC(Surface* pSurface, POINT ptOrigin, const Region& clip);
HDC CreateSurfaceDC(Surface* pSurface, POINT ptOrigin, const RECT& rcClip);
BOOL ReleaseSurfaceDC(HDC hdc);

// The 32-bit pixels a device context draws into: its surface, or the 32-bit bitmap
// selected into a memory device context. Null otherwise (a monochrome bitmap, a
// deleted device context).
Surface* GetDCSurface(HDC hdc);
// The pixels of a 32-bit bitmap; null for a monochrome bitmap or a bad handle.
Surface* GetBitmapSurface(HBITMAP hbm);

// A region object made from a Region, and the Region behind a region handle (null for
// a bad handle; valid until the region changes or is deleted).
HRGN CreateRegionObject(const Region& region);
const Region* GetRegionData(HRGN hrgn);

} // namespace gyro::gfx
