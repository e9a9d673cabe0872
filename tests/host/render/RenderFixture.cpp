/*
 * Gives each pixel test its own offscreen view and the helpers to draw and measure. SetUp creates
 * the view or skips the test, then Render draws a camera and overlay, checks for OpenGL errors and
 * reads the pixels back. The free functions build quads and convert between colours and 0xAARRGGBB
 * pixels.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace gyro::host::test {

Rgb RgbOf(std::uint32_t px) {
    return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
            static_cast<int>(px & 0xFF)};
}

// Alpha is ignored.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    Rgb x = RgbOf(a), y = RgbOf(b);
    return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

std::uint32_t PixelOf(Color3f color) {
    // Adding a half rounds to the nearest level: 0.85 gives 216.75 and becomes 217. Channels must
    // lie in 0 to 1, as a larger value would spill into the next byte.
    auto Byte = [](float f) { return static_cast<std::uint32_t>(f * 255.0f + 0.5f); };
    return 0xFF000000u | Byte(color.r) << 16 | Byte(color.g) << 8 | Byte(color.b);
}

Mesh MakeQuad(Vec3d corner, Vec3d edgeU, Vec3d edgeV, Color3f color) {
    Mesh mesh = MakeMesh("quad", {corner, corner + edgeU, corner + edgeU + edgeV, corner + edgeV},
                         {0, 1, 2, 0, 2, 3});
    mesh.color = color;
    return mesh;
}

Mesh Offset(Mesh mesh, Vec3d offset) {
    // Only the origin moves. The positions stay small, so they keep their precision as floats
    // however far the offset goes.
    mesh.origin += offset;
    return mesh;
}

// Contexts are only probed here: a test skips when there is no OpenGL at all, but a
// renderer that fails on a working context fails the test.
void RenderTest::SetUp() {
    std::string strError;
    // The skip returns from here, so neither the rest of SetUp nor the test body runs.
    if (EglContext::Create(strError) == nullptr)
        GTEST_SKIP() << "no OpenGL 3.3 core context through EGL: " << strError;
    m_pView = OffscreenView::Create(kSize, strError);
    ASSERT_NE(m_pView, nullptr) << strError;
    m_pView->GetRenderer().SetStyle(GreyStyle());
}

RenderStyle RenderTest::GreyStyle() const {
    RenderStyle style;
    style.backgroundTop = {0.55f, 0.55f, 0.55f};
    style.backgroundBottom = {0.35f, 0.35f, 0.35f};
    return style;
}

Camera RenderTest::CameraAt(Vec3d eye, Vec3d target, double fovY) const {
    Camera camera;
    camera.eye = eye;
    camera.target = target;
    camera.fovYDegrees = fovY;
    return camera;
}

FrameImage RenderTest::Render(const Scene& scene, const Camera& camera,
                              const OverlayState& overlay) {
    m_pView->GetRenderer().SetScene(&scene);
    FrameImage image = Render(camera, overlay);
    // The renderer works from the scene's address, and callers may pass a temporary, so it must be
    // let go before returning.
    m_pView->GetRenderer().SetScene(nullptr);
    return image;
}

FrameImage RenderTest::Render(const Camera& camera, const OverlayState& overlay) {
    m_pView->Draw(camera, overlay);
    // Checked after each draw, so an OpenGL error is reported by the test that caused it.
    EXPECT_EQ(m_pView->Gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    FrameImage image;
    m_pView->Read(image);
    return image;
}

} // namespace gyro::host::test
