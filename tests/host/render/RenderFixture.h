// An offscreen view for pixel tests, with small scenes made of flat quads.
#pragma once

#include "host/render/OffscreenView.h"

#include <gtest/gtest.h>

#include <memory>

namespace gyro::host::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb RgbOf(std::uint32_t px);
// The largest difference of one channel.
int ChannelDistance(std::uint32_t a, std::uint32_t b);
std::uint32_t PixelOf(Color3f color);

// A flat quad of two triangles through corner and the two edge vectors from it.
Mesh MakeQuad(Vec3d corner, Vec3d edgeU, Vec3d edgeV, Color3f color);
// The same quad with its origin placed at offset and positions relative to it.
Mesh Offset(Mesh mesh, Vec3d offset);

inline constexpr Color3f kRed{0.9f, 0.1f, 0.1f};
inline constexpr Color3f kBlue{0.1f, 0.2f, 0.9f};
inline constexpr Color3f kGreen{0.1f, 0.85f, 0.15f};

class RenderTest : public testing::Test {
protected:
    static constexpr SIZE kSize{96, 64};

    void SetUp() override;

    // Neutral grey, so coloured meshes and overlays stand apart from it.
    RenderStyle GreyStyle() const;
    Camera CameraAt(Vec3d eye, Vec3d target, double fovY = 45) const;
    FrameImage Render(const Scene& scene, const Camera& camera, const OverlayState& overlay = {});
    FrameImage Render(const Camera& camera, const OverlayState& overlay);

    std::unique_ptr<OffscreenView> m_pView;
};

} // namespace gyro::host::test
