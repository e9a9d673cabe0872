#include "OverlayShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace gyro::host {

namespace {

constexpr Color3f kBandLight{1, 1, 1};
constexpr Color3f kBandDark{0, 0, 0};
constexpr Color3f kMarkerColor{1.0f, 0.78f, 0.1f};
constexpr Color3f kMarkerOutline{0.05f, 0.05f, 0.05f};
constexpr LONG kMarkerArm = 6;

// Keeps a coordinate just outside the view, so wide or far-off shapes never overflow.
LONG Clamp(std::int64_t iValue, LONG iSize) {
    return static_cast<LONG>(std::clamp<std::int64_t>(iValue, -1, std::int64_t{iSize} + 1));
}

RECT CrossBar(LONG x, LONG y, LONG iHalfLength, LONG iHalfWidth, bool bHorizontal) {
    LONG dx = bHorizontal ? iHalfLength : iHalfWidth;
    LONG dy = bHorizontal ? iHalfWidth : iHalfLength;
    return {x - dx, y - dy, x + dx + 1, y + dy + 1};
}

} // namespace

void OverlayShapes::Build(const OverlayState& overlay, SIZE szView, std::optional<Vec2d> marker) {
    Clear();
    if (overlay.crosshairs.bShown)
        AddCrosshairs(overlay.crosshairs, szView);
    if (overlay.zoomRectangle)
        AddRubberBand(*overlay.zoomRectangle, szView);
    if (marker)
        AddMarker(*marker, szView);
}

void OverlayShapes::Add(const OverlayShape& shape) {
    if (m_cShapes < kCapacity)
        m_rgShapes[m_cShapes++] = shape;
}

// Bars across the whole view, iLineWidth pixels wide and centred on the position (the
// extra pixel of an even width goes up and left).
void OverlayShapes::AddCrosshairs(const CrosshairOverlay& crosshairs, SIZE szView) {
    std::int64_t iWidth = std::max<std::int64_t>(crosshairs.iLineWidth, 1);
    std::int64_t x0 = std::int64_t{crosshairs.ptPosition.x} - iWidth / 2;
    std::int64_t y0 = std::int64_t{crosshairs.ptPosition.y} - iWidth / 2;
    Color3f color = ColorOf(crosshairs.crColor);
    Add({{0, Clamp(y0, szView.cy), szView.cx, Clamp(y0 + iWidth, szView.cy)}, color});
    Add({{Clamp(x0, szView.cx), 0, Clamp(x0 + iWidth, szView.cx), szView.cy}, color});
}

// A one-pixel outline through both corner pixels, dashed light and dark so that it
// shows on any background.
void OverlayShapes::AddRubberBand(const RECT& rcBand, SIZE szView) {
    LONG l = Clamp(std::min(rcBand.left, rcBand.right), szView.cx);
    LONG r = Clamp(std::max(rcBand.left, rcBand.right), szView.cx);
    LONG t = Clamp(std::min(rcBand.top, rcBand.bottom), szView.cy);
    LONG b = Clamp(std::max(rcBand.top, rcBand.bottom), szView.cy);
    const RECT rgEdges[4] = {
        {l, t, r + 1, t + 1}, {l, b, r + 1, b + 1}, {l, t, l + 1, b + 1}, {r, t, r + 1, b + 1}};
    for (const RECT& rc : rgEdges)
        Add({rc, kBandLight, true, kBandDark});
}

void OverlayShapes::AddMarker(Vec2d pt, SIZE szView) {
    double dMargin = kMarkerArm + 2;
    if (!(pt.x > -dMargin && pt.y > -dMargin && pt.x < szView.cx + dMargin &&
          pt.y < szView.cy + dMargin))
        return;
    auto x = static_cast<LONG>(std::floor(pt.x));
    auto y = static_cast<LONG>(std::floor(pt.y));
    for (bool bHorizontal : {true, false})
        Add({CrossBar(x, y, kMarkerArm + 1, 2, bHorizontal), kMarkerOutline});
    for (bool bHorizontal : {true, false})
        Add({CrossBar(x, y, kMarkerArm, 1, bHorizontal), kMarkerColor});
}

} // namespace gyro::host
