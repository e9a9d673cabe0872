// Clipped pixel writes shared by the drawing calls; rectangles and points are in
// device coordinates.
#pragma once

#include "platform/gfx/DeviceContext.h"

#include <algorithm>

namespace gyro::gfx {

// Calls f(rect) for each part of rc inside the device context's clip.
template <class F> void ForEachClipped(DeviceContext& dc, const RECT& rc, F f) {
    for (const RECT& clip : dc.Clip().Rects()) {
        RECT part{std::max(rc.left, clip.left), std::max(rc.top, clip.top),
                  std::min(rc.right, clip.right), std::min(rc.bottom, clip.bottom)};
        if (part.left < part.right && part.top < part.bottom)
            f(part);
    }
}

// Writes a device value (DeviceValue) over the clipped rectangle.
void FillDevice(DeviceContext& dc, const RECT& rc, std::uint32_t value);
// Inverts every clipped pixel of the rectangle.
void InvertDevice(DeviceContext& dc, const RECT& rc);
// One pixel, if it lies inside the clip.
void PlotDevice(DeviceContext& dc, INT x, INT y, std::uint32_t value);

// The colours a drawing call needs, as device values of the device context's target;
// none when a palette index cannot be resolved.
std::optional<std::uint32_t> DeviceColor(DeviceContext& dc, COLORREF cr);
// The current pen, none for a null pen; a failed resolution sets *pbFailed.
std::optional<std::uint32_t> PenValue(DeviceContext& dc, bool* pbFailed);
std::optional<std::uint32_t> BrushValue(DeviceContext& dc, const Brush* pBrush, bool* pbFailed);

} // namespace gyro::gfx
