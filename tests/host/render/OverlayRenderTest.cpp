/*
 * Renders the background and the overlays offscreen and compares pixels with the colours and
 * positions asked for. Each test fills an OverlayState or a RenderStyle, draws one frame through
 * the fixture and probes the image. Crosshairs and the zoom rectangle are placed in pixels, so
 * they are matched exactly. The rotation centre is a world point, so the expected pixel is worked
 * out from the camera.
 */
#include "RenderFixture.h"

#include <algorithm>

namespace gyro::host::test {
namespace {

// Pixels are 0xAARRGGBB with full alpha.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

TEST_F(RenderTest, BackgroundFadesFromTopColourToBottomColour) {
    RenderStyle style;
    style.backgroundTop = {0.8f, 0.3f, 0.1f};
    style.backgroundBottom = {0.1f, 0.2f, 0.7f};
    m_pView->GetRenderer().SetStyle(style);
    FrameImage image = Render(Scene{}, CameraAt({0, 0, 5}, {0, 0, 0}));
    for (INT x : {0, kSize.cx / 2, kSize.cx - 1}) {
        EXPECT_LE(ChannelDistance(image.At(x, 0), PixelOf(style.backgroundTop)), 4) << x;
        EXPECT_LE(ChannelDistance(image.At(x, kSize.cy - 1), PixelOf(style.backgroundBottom)), 4)
            << x;
        // The middle is the average of both ends, such as (0.8 + 0.1) / 2 = 0.45 for red. Red
        // falls by about 2.8 levels a row, so the tolerance of 4 covers the half row between this
        // row's centre and the exact middle.
        EXPECT_LE(ChannelDistance(image.At(x, kSize.cy / 2), PixelOf({0.45f, 0.25f, 0.4f})), 4)
            << x;
    }
    // Red is higher at the top, so it may never rise on the way down. This catches banding or a
    // reversed stretch that the three sampled rows would miss.
    for (INT y = 1; y < kSize.cy; ++y)
        ASSERT_LE(RgbOf(image.At(10, y)).r, RgbOf(image.At(10, y - 1)).r) << y;
}

// Bars of exactly the given width cross at the position, over the whole view.
TEST_F(RenderTest, CrosshairsHaveTheirColourWidthAndPosition) {
    struct Case {
        INT iWidth;
        POINT pt;
        INT iFirst; // first row and column of the bars, relative to the position
    };
    // A bar starts half its width, rounded down, before the position. Width 4 at (0, 63) covers
    // columns -2 to 1 and rows 61 to 64, which also tests clipping at two edges. Width 0 draws
    // like width 1.
    const Case rgCases[] = {
        {1, {20, 10}, 0}, {2, {48, 33}, -1}, {3, {70, 50}, -1}, {4, {0, 63}, -2}, {0, {30, 30}, 0}};
    Scene scene;
    // The quad fills only the middle of the view, so the bars are checked over both a mesh and the
    // background.
    scene.AddMesh(MakeQuad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}, kBlue));
    // COLORREF keeps red in the lowest byte and the image keeps blue there, so the same colour has
    // its bytes reversed in pxColor.
    const COLORREF crColor = 0x002080F0; // red F0, green 80, blue 20
    const std::uint32_t pxColor = 0xFFF08020;
    for (const Case& c : rgCases) {
        SCOPED_TRACE(c.iWidth);
        OverlayState overlay;
        overlay.crosshairs = {true, crColor, c.iWidth, c.pt};
        FrameImage image = Render(scene, CameraAt({0, 0, 3}, {0, 0, 0}), overlay);
        INT iWidth = std::max(c.iWidth, 1);
        auto Colored = [&](INT x, INT y) { return image.At(x, y) == pxColor; };
        // Columns along a row away from the horizontal bar, rows along a column away
        // from the vertical one.
        INT yProbe = c.pt.y > 32 ? 5 : 60;
        INT xProbe = c.pt.x > 48 ? 5 : 90;
        // Goes three pixels past both sides of the bar, so one that is too wide or shifted fails
        // as well as one that is too thin.
        for (INT d = -3; d < iWidth + 3; ++d) {
            bool bInside = d >= 0 && d < iWidth;
            INT x = c.pt.x + c.iFirst + d, y = c.pt.y + c.iFirst + d;
            if (x >= 0 && x < kSize.cx) {
                EXPECT_EQ(Colored(x, yProbe), bInside) << "column " << x;
            }
            if (y >= 0 && y < kSize.cy) {
                EXPECT_EQ(Colored(xProbe, y), bInside) << "row " << y;
            }
        }
        // Both bars must reach the opposite edges of the view.
        EXPECT_TRUE(Colored(0, c.pt.y) && Colored(kSize.cx - 1, c.pt.y));
        EXPECT_TRUE(Colored(c.pt.x, 0) && Colored(c.pt.x, kSize.cy - 1));
    }
    OverlayState hidden;
    hidden.crosshairs = {false, crColor, 3, {40, 30}};
    FrameImage image = Render(scene, CameraAt({0, 0, 3}, {0, 0, 0}), hidden);
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), pxColor), 0);
}

// A one-pixel outline through both corners, in dashes of white and black.
TEST_F(RenderTest, RubberBandIsADashedOutlineThroughItsCorners) {
    // The same rectangle with its corners in either order, as when dragging towards the top left,
    // must give the same outline.
    for (RECT rc : {RECT{10, 8, 60, 40}, RECT{60, 40, 10, 8}}) {
        OverlayState overlay;
        overlay.zoomRectangle = rc;
        FrameImage image = Render(Scene{}, CameraAt({0, 0, 5}, {0, 0, 0}), overlay);
        // The fixture's background is mid grey, so pure white or black can come only from the
        // band.
        auto OnBand = [&](INT x, INT y) {
            return image.At(x, y) == kWhite || image.At(x, y) == kBlack;
        };
        int cWhite = 0, cBlack = 0;
        for (INT x = 10; x <= 60; ++x) {
            // Both corners belong to the outline, so rows 8 and 40 are drawn, while their
            // neighbours on either side stay clear.
            for (INT y : {8, 40}) {
                ASSERT_TRUE(OnBand(x, y)) << x << ", " << y;
                cWhite += image.At(x, y) == kWhite;
                cBlack += image.At(x, y) == kBlack;
            }
            EXPECT_FALSE(OnBand(x, 7) || OnBand(x, 41)) << x;
            // At the end columns rows 9 and 39 belong to the vertical sides, so the inner check
            // leaves them out.
            if (x > 10 && x < 60) {
                EXPECT_FALSE(OnBand(x, 9) || OnBand(x, 39)) << x;
            }
        }
        for (INT y = 8; y <= 40; ++y) {
            ASSERT_TRUE(OnBand(10, y) && OnBand(60, y)) << y;
            EXPECT_FALSE(OnBand(9, y) || OnBand(61, y)) << y;
            if (y > 8 && y < 40) {
                EXPECT_FALSE(OnBand(11, y) || OnBand(59, y)) << y;
            }
        }
        // The two horizontal sides have 102 pixels. More than 20 of each colour shows that the
        // dashes really alternate.
        EXPECT_GT(cWhite, 20);
        EXPECT_GT(cBlack, 20);
    }
}

TEST_F(RenderTest, RotationCentreMarkerShowsAtItsPointOverTheScene) {
    Scene scene;
    scene.AddMesh(MakeQuad({-2, -2, 0}, {4, 0, 0}, {0, 4, 0}, kBlue));
    // With a 90 degree field of view one unit at distance one spans half the height.
    Camera camera = CameraAt({0, 0, 1}, {0, 0, 0}, 90);
    auto MarkerAt = [&](const FrameImage& image, INT x, INT y) {
        Rgb c = RgbOf(image.At(x, y));
        return c.r > 200 && c.g > 150 && c.b < 80;
    };
    OverlayState overlay;
    overlay.rotationCenterMarker = Vec3d{0.5, 0.5, 0};
    FrameImage image = Render(scene, camera, overlay);
    // Half the height, 32 pixels, spans one unit, so 0.5 is 16 pixels: the marker belongs at (48 +
    // 16, 32 - 16) = (64, 16).
    INT x = kSize.cx / 2 + kSize.cy / 4, y = kSize.cy / 4;
    EXPECT_TRUE(MarkerAt(image, x, y));
    // The arms reach 4 pixels sideways and upwards, but the diagonal is empty: the marker is a
    // cross, not a disc or square.
    EXPECT_TRUE(MarkerAt(image, x + 4, y) && MarkerAt(image, x, y - 4));
    EXPECT_FALSE(MarkerAt(image, x + 4, y + 4));
    EXPECT_FALSE(MarkerAt(image, kSize.cx / 2, kSize.cy / 2));

    // Dividing by the negative depth would put this point in the middle of the view, so it has to
    // be dropped before projection.
    overlay.rotationCenterMarker = Vec3d{0, 0, 3}; // behind the eye
    image = Render(scene, camera, overlay);
    EXPECT_EQ(std::count_if(image.pixels.begin(), image.pixels.end(),
                            [&](std::uint32_t px) {
                                Rgb c = RgbOf(px);
                                return c.r > 200 && c.g > 150 && c.b < 80;
                            }),
              0);
}

} // namespace
} // namespace gyro::host::test
