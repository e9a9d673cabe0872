/*
 * Turns colours into device values and writes those values through the device context's clip. A
 * drawing call first resolves its pen or brush colour, then passes the value on; the writers clip,
 * so callers may pass coordinates outside the target's visible part.
 */
#include "platform/gfx/Paint.h"

namespace gyro::gfx {

void FillDevice(DeviceContext& dc, const RECT& rc, std::uint32_t value) {
    PixelTarget target = dc.Target();
    ForEachClipped(dc, rc, [&](const RECT& part) {
        for (INT y = part.top; y < part.bottom; ++y) {
            if (!target.bMono) {
                std::fill(target.Row(y) + part.left, target.Row(y) + part.right, value);
                continue;
            }
            for (INT x = part.left; x < part.right; ++x)
                target.SetBit(x, y, value != 0);
        }
    });
}

void InvertDevice(DeviceContext& dc, const RECT& rc) {
    PixelTarget target = dc.Target();
    ForEachClipped(dc, rc, [&](const RECT& part) {
        for (INT y = part.top; y < part.bottom; ++y) {
            // On monochrome targets a read gives all ones or zero, so the complement flips the
            // bit. On colour targets the write masks off the top byte: 0xFF8000 becomes 0x007FFF.
            for (INT x = part.left; x < part.right; ++x)
                WriteValue(target, x, y, ~ReadValue(target, x, y));
        }
    });
}

void PlotDevice(DeviceContext& dc, INT x, INT y, std::uint32_t value) {
    if (dc.Clip().Contains(POINT{x, y}))
        WriteValue(dc.Target(), x, y, value);
}

std::optional<std::uint32_t> DeviceColor(DeviceContext& dc, COLORREF cr) {
    std::optional<Pixel> px = dc.Resolve(cr);
    if (!px)
        return std::nullopt;
    return DeviceValue(dc.Target(), *px);
}

// *pbFailed is left untouched for a missing or null pen, so the caller must set it to false first
// to tell "nothing to draw" from "colour not resolved".
std::optional<std::uint32_t> PenValue(DeviceContext& dc, bool* pbFailed) {
    const Pen* pen = dc.State().pen.get();
    if (!pen || pen->IsNull())
        return std::nullopt;
    std::optional<std::uint32_t> value = DeviceColor(dc, pen->m_cr);
    *pbFailed = !value;
    return value;
}

std::optional<std::uint32_t> BrushValue(DeviceContext& dc, const Brush* pBrush, bool* pbFailed) {
    if (!pBrush || pBrush->IsNull())
        return std::nullopt;
    std::optional<std::uint32_t> value = DeviceColor(dc, pBrush->m_cr);
    *pbFailed = !value;
    return value;
}

} // namespace gyro::gfx
