// The overlays as plain rectangles in client pixels (y down, right and bottom
// exclusive): crosshair bars, the rubber band's dashed edges, the marker's cross.
#pragma once

#include "host/engine/NavEngine.h"
#include "host/scene/Vec3f.h"

#include <array>
#include <cstddef>
#include <optional>

namespace gyro::host {

struct OverlayShape {
    RECT rc;
    Color3f color;
    // Dashed shapes alternate color and altColor every few pixels along a diagonal.
    bool bDashed = false;
    Color3f altColor;
};

// A fixed number of shapes, so a frame allocates nothing.
class OverlayShapes {
public:
    static constexpr std::size_t kCapacity = 10;

    void Clear() { m_cShapes = 0; }
    const OverlayShape* begin() const { return m_rgShapes.data(); }
    const OverlayShape* end() const { return m_rgShapes.data() + m_cShapes; }
    std::size_t size() const { return m_cShapes; }

    // Replaces the shapes with those of the overlay on a view szView large; marker is
    // the pixel the rotation centre projects to, if it shows.
    void Build(const OverlayState& overlay, SIZE szView, std::optional<Vec2d> marker);

private:
    void Add(const OverlayShape& shape);
    void AddCrosshairs(const CrosshairOverlay& crosshairs, SIZE szView);
    void AddRubberBand(const RECT& rcBand, SIZE szView);
    void AddMarker(Vec2d pt, SIZE szView);

    std::array<OverlayShape, kCapacity> m_rgShapes{};
    std::size_t m_cShapes = 0;
};

// The colour of a COLORREF (0x00BBGGRR).
constexpr Color3f ColorOf(COLORREF cr) {
    return {static_cast<float>(cr & 0xFF) / 255.0f, static_cast<float>((cr >> 8) & 0xFF) / 255.0f,
            static_cast<float>((cr >> 16) & 0xFF) / 255.0f};
}

} // namespace gyro::host
