// A device context: where it draws (a window surface with an origin and the window
// system's clip, or the bitmap selected into a memory device context) and the state
// that drawing uses, with a stack of saved states.
#pragma once

#include "platform/gfx/ObjectTable.h"
#include "platform/gfx/Objects.h"

#include <optional>
#include <vector>

namespace gyro::gfx {

inline constexpr std::int64_t kFarDevice = std::int64_t{1} << 30;

constexpr LONG CutToFar(std::int64_t value) {
    return static_cast<LONG>(value < -kFarDevice  ? -kFarDevice
                             : value > kFarDevice ? kFarDevice
                                                  : value);
}

struct DcState {
    HBITMAP hBitmap;
    std::shared_ptr<Bitmap> bitmap;
    HPEN hPen;
    std::shared_ptr<Pen> pen;
    HBRUSH hBrush;
    std::shared_ptr<Brush> brush;
    HFONT hFont;
    std::shared_ptr<Font> font;
    HPALETTE hPalette;
    std::shared_ptr<Palette> palette;
    bool bPaletteBackground = false;
    COLORREF crBk = 0xFFFFFF;
    COLORREF crText = 0;
    INT iBkMode = OPAQUE;
    INT iPolyFillMode = ALTERNATE;
    POINT ptPosition;
    // The program's clip in device coordinates; none means everything.
    std::optional<Region> clip;
};

class DeviceContext : public GdiObject {
public:
    static constexpr ObjectKind kKind = ObjectKind::Dc;

    // A device context on a surface.
    DeviceContext(Surface* pSurface, POINT ptOrigin, Region systemClip);
    // A memory device context, with the stock 1 × 1 monochrome bitmap.
    DeviceContext();

    bool IsMemory() const { return m_pSurface == nullptr; }
    Surface* WindowSurface() const { return m_pSurface; }
    PixelTarget Target() const;
    // Logical to device coordinates. Rectangles and points are cut to kFarDevice, far
    // beyond any surface, so that no sum overflows and what is visible stays exact.
    POINT Origin() const { return m_ptOrigin; }
    RECT ToDevice(const RECT& rc) const;
    RECT ToDevice(std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom) const;
    POINT ToDevice(INT x, INT y) const;
    // Where drawing may go, in device coordinates: target ∩ system clip ∩ program clip.
    const Region& Clip();
    void ClipChanged() { m_bClipDirty = true; }

    DcState& State() { return m_state; }
    const DcState& State() const { return m_state; }
    INT Save();
    bool Restore(INT nSavedDC);
    // Every bitmap referenced by the current or a saved state.
    bool References(const Bitmap* pBitmap) const;
    void ReleaseBitmaps(std::uint32_t uSelf);

    // A colour as a pixel, PALETTEINDEX resolved through the selected palette;
    // none for an index beyond it or a value that is not a colour.
    std::optional<Pixel> Resolve(COLORREF cr) const;

private:
    void InitState();

    Surface* m_pSurface = nullptr;
    POINT m_ptOrigin;
    Region m_systemClip;
    DcState m_state;
    std::vector<DcState> m_saved;
    Region m_clip;
    bool m_bClipDirty = true;
    RECT m_rcClipTarget;
};

inline DeviceContext* GetDc(HDC hdc) {
    return Get<DeviceContext>(hdc);
}

// The stock objects a device context starts with.
HBITMAP StockMonoBitmap();
void SelectDefaults(DcState& state);

} // namespace gyro::gfx
