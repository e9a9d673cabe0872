/*
 * Works out where a device context draws and with what state: the pixel target, the shift from
 * logical to device coordinates, the clip, and a stack of saved states. Target() supplies the
 * bounds from which Clip() builds its cached region, so code that alters the program's clip
 * through State() must call ClipChanged() afterwards. Save() and Restore() copy whole DcState
 * values, whose shared pointers keep saved objects alive. A bitmap's m_uSelectedInto mark has to
 * outlast each state that refers to it, so Restore() tests References() before clearing it.
 */
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/ObjectTable.h"

namespace gyro::gfx {

HBITMAP StockMonoBitmap() {
    static HBITMAP hbm = [] {
        auto bitmap = Bitmap::Create(1, 1, true);
        bitmap->MarkStock();
        return AddObject<HBITMAP>(bitmap);
    }();
    return hbm;
}

void SelectDefaults(DcState& state) {
    state.hPen = HPEN(GetStockObject(BLACK_PEN));
    state.pen = GetShared<Pen>(state.hPen);
    state.hBrush = HBRUSH(GetStockObject(WHITE_BRUSH));
    state.brush = GetShared<Brush>(state.hBrush);
    state.hFont = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    state.font = GetShared<Font>(state.hFont);
    state.hPalette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
    state.palette = GetShared<Palette>(state.hPalette);
}

DeviceContext::DeviceContext(Surface* pSurface, POINT ptOrigin, Region systemClip)
    : GdiObject(kKind), m_pSurface(pSurface), m_ptOrigin(ptOrigin),
      m_systemClip(std::move(systemClip)) {
    SelectDefaults(m_state);
}

DeviceContext::DeviceContext() : GdiObject(kKind) {
    SelectDefaults(m_state);
    m_state.hBitmap = StockMonoBitmap();
    m_state.bitmap = GetShared<Bitmap>(m_state.hBitmap);
}

PixelTarget DeviceContext::Target() const {
    if (m_pSurface) {
        PixelTarget t;
        t.iWidth = m_pSurface->Width();
        t.iHeight = m_pSurface->Height();
        t.pPixels = m_pSurface->Pixels();
        t.iStride = m_pSurface->Stride();
        return t;
    }
    return m_state.bitmap ? m_state.bitmap->Target() : PixelTarget{};
}

RECT DeviceContext::ToDevice(const RECT& rc) const {
    return ToDevice(rc.left, rc.top, rc.right, rc.bottom);
}

// The sums are made in 64 bits before the cut: a right edge of 2147483647 with an origin of 10
// gives 2147483657, which becomes 1073741824 instead of wrapping.
RECT DeviceContext::ToDevice(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom) const {
    return RECT{CutToFar(left + m_ptOrigin.x), CutToFar(top + m_ptOrigin.y),
                CutToFar(right + m_ptOrigin.x), CutToFar(bottom + m_ptOrigin.y)};
}

POINT DeviceContext::ToDevice(INT x, INT y) const {
    return POINT{CutToFar(std::int64_t{x} + m_ptOrigin.x),
                 CutToFar(std::int64_t{y} + m_ptOrigin.y)};
}

const Region& DeviceContext::Clip() {
    PixelTarget target = Target();
    RECT bounds = target.IsValid() ? target.Bounds() : RECT{};
    // Comparing the bounds catches a target that changed size without ClipChanged(). An invalid
    // target yields an all-zero rectangle here.
    if (m_bClipDirty || bounds != m_rcClipTarget) {
        m_clip = Region(bounds);
        if (m_pSurface)
            m_clip.Intersect(m_systemClip);
        if (m_state.clip)
            m_clip.Intersect(*m_state.clip);
        m_rcClipTarget = bounds;
        m_bClipDirty = false;
    }
    return m_clip;
}

INT DeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<INT>(m_saved.size());
}

bool DeviceContext::Restore(INT nSavedDC) {
    INT depth = static_cast<INT>(m_saved.size());
    // With three saved states, -1 becomes level 3, the newest, and -3 becomes level 1. Zero and
    // anything outside 1 to depth fail with the state untouched.
    INT level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth)
        return false;
    // Held here because the assignment below may drop the last reference to the bitmap.
    std::shared_ptr<Bitmap> previous = m_state.bitmap;
    m_state = m_saved[level - 1];
    m_saved.resize(level - 1);
    m_bClipDirty = true;
    // Tested only after the stack is cut, so that the dropped levels no longer count as
    // references.
    if (previous && previous != m_state.bitmap && !References(previous.get()))
        previous->m_uSelectedInto = 0;
    return true;
}

bool DeviceContext::References(const Bitmap* pBitmap) const {
    if (m_state.bitmap.get() == pBitmap)
        return true;
    for (const DcState& s : m_saved) {
        if (s.bitmap.get() == pBitmap)
            return true;
    }
    return false;
}

void DeviceContext::ReleaseBitmaps(std::uint32_t uSelf) {
    auto release = [uSelf](const std::shared_ptr<Bitmap>& bitmap) {
        // A mark that names another device context is left alone.
        if (bitmap && bitmap->m_uSelectedInto == uSelf)
            bitmap->m_uSelectedInto = 0;
    };
    release(m_state.bitmap);
    for (const DcState& s : m_saved)
        release(s.bitmap);
}

std::optional<Pixel> DeviceContext::Resolve(COLORREF cr) const {
    // The top byte selects the form: 0x01000005 means palette entry 5, while 0x00 and 0x02 both
    // take the low 24 bits as the colour.
    switch (cr >> 24) {
    case 0x00:
    case 0x02:
        return ToPixel(cr & 0xFFFFFF);
    case 0x01: {
        std::size_t index = cr & 0xFFFF;
        if (!m_state.palette || index >= m_state.palette->m_entries.size())
            return std::nullopt;
        const PALETTEENTRY& e = m_state.palette->m_entries[index];
        return (Pixel{e.peRed} << 16) | (Pixel{e.peGreen} << 8) | e.peBlue;
    }
    default:
        return std::nullopt;
    }
}

} // namespace gyro::gfx
