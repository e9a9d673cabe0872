// The graphics objects behind the handles.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/PixelTarget.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Surface.h"

#include <memory>
#include <vector>

namespace gyro::gfx {

enum class ObjectKind : BYTE { Bitmap, Pen, Brush, Palette, Font, Region, Dc };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind Kind() const { return m_kind; }
    // Stock and system objects survive DeleteObject.
    bool IsStock() const { return m_bStock; }
    void MarkStock() { m_bStock = true; }

private:
    ObjectKind m_kind;
    bool m_bStock = false;
};

class Bitmap : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    // Null for an invalid size.
    static std::shared_ptr<Bitmap> Create(INT iWidth, INT iHeight, bool bMono);

    Bitmap(INT iWidth, INT iHeight, bool bMono);
    bool IsMono() const { return m_bMono; }
    INT Width() const { return m_iWidth; }
    INT Height() const { return m_iHeight; }
    Surface* ColorSurface() { return m_bMono ? nullptr : &m_surface; }
    PixelTarget Target();
    // The row size of GetBitmapBits and CreateBitmap data.
    LONG WidthBytes() const;
    LONG GetBits(LONG cb, BYTE* pOut);
    LONG SetBits(LONG cb, const BYTE* pIn);

    // The memory device context it is selected into (a bitmap is in at most one).
    std::uint32_t m_uSelectedInto = 0;

private:
    bool m_bMono;
    INT m_iWidth;
    INT m_iHeight;
    Surface m_surface;
    std::vector<BYTE> m_bits;
    INT m_iBitStride = 0;
};

class Pen : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    Pen(INT iStyle, INT iWidth, COLORREF cr)
        : GdiObject(kKind), m_iStyle(iStyle), m_iWidth(iWidth), m_cr(cr) {}
    bool IsNull() const { return m_iStyle == PS_NULL; }

    INT m_iStyle;
    INT m_iWidth;
    COLORREF m_cr;
};

class Brush : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    Brush(UINT uStyle, COLORREF cr) : GdiObject(kKind), m_uStyle(uStyle), m_cr(cr) {}
    bool IsNull() const { return m_uStyle == BS_NULL; }

    UINT m_uStyle;
    COLORREF m_cr; // system colour brushes change it with the scheme
};

class Palette : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Palette;
    explicit Palette(std::vector<PALETTEENTRY> entries)
        : GdiObject(kKind), m_entries(std::move(entries)) {}

    std::vector<PALETTEENTRY> m_entries;
};

class RealFont;

class Font : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Font;
    explicit Font(const LOGFONTA& lf) : GdiObject(kKind), m_lf(lf) {}

    LOGFONTA m_lf;
    // Filled on first use from the font engine's cache, which outlives every font.
    RealFont* m_pReal = nullptr;
};

class RegionObject : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Region;
    explicit RegionObject(Region region) : GdiObject(kKind), m_region(std::move(region)) {}

    Region m_region;
};

} // namespace gyro::gfx
