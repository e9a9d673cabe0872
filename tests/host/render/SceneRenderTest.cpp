/*
 * Checks that drawn meshes appear where the engine's picking says they are, with the right colour,
 * lighting and depth order. The main tool is ExpectImageMatchesPicks, which casts a ray through
 * each inner pixel and compares the mesh hit with the hue in the image. Hues are compared instead
 * of exact colours because lighting changes brightness. Most tests pass a scene for a single
 * frame, while the last keeps one set on the renderer to see that changes are followed.
 */
#include "RenderFixture.h"

#include "host/engine/ViewMapping.h"

#include <cmath>
#include <numbers>

namespace gyro::host::test {
namespace {

enum class Hue { Neutral, Red, Green, Blue, Other };

// A channel must lead both others by more than 60, so a moderately dimmed colour keeps its hue.
// Blends along edges may land in Other, and near-equal channels count as background.
Hue HueOf(std::uint32_t px) {
    Rgb c = RgbOf(px);
    if (std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12)
        return Hue::Neutral;
    if (c.r > c.g + 60 && c.r > c.b + 60)
        return Hue::Red;
    if (c.g > c.r + 60 && c.g > c.b + 60)
        return Hue::Green;
    if (c.b > c.r + 60 && c.b > c.g + 60)
        return Hue::Blue;
    return Hue::Other;
}

Hue HueOf(Color3f color) {
    return HueOf(PixelOf(color));
}

// The mesh a pick through the pixel's centre hits, or -1; the engine maps pixels to
// rays the same way, so this is where the camera says each mesh is.
int PickOwner(const Scene& scene, const Camera& camera, SIZE sz, INT x, INT y) {
    Ray ray = ViewRay(WithViewportAspect(camera, sz), PixelToView(x, y, sz));
    std::optional<Hit> hit = scene.Pick(ray);
    return hit ? static_cast<int>(hit->mesh) : -1;
}

// Every pixel whose four neighbours pick the same as it does shows the hue of what it
// picks: a mesh's colour, else the neutral background. Returns the pixels checked.
int ExpectImageMatchesPicks(const FrameImage& image, const Scene& scene, const Camera& camera) {
    // The size comes from the image, so the check still holds after the view is resized.
    SIZE sz{image.cx, image.cy};
    int cChecked = 0;
    for (INT y = 1; y + 1 < image.cy; ++y) {
        for (INT x = 1; x + 1 < image.cx; ++x) {
            int iOwner = PickOwner(scene, camera, sz, x, y);
            // On an outline the rasterizer and the ray may differ by rounding, so only pixels well
            // inside one mesh or the background are compared.
            if (PickOwner(scene, camera, sz, x - 1, y) != iOwner ||
                PickOwner(scene, camera, sz, x + 1, y) != iOwner ||
                PickOwner(scene, camera, sz, x, y - 1) != iOwner ||
                PickOwner(scene, camera, sz, x, y + 1) != iOwner)
                continue;
            Hue expected = iOwner < 0 ? Hue::Neutral : HueOf(scene.GetMesh(iOwner).color);
            ++cChecked;
            if (HueOf(image.At(x, y)) != expected) {
                ADD_FAILURE() << "pixel " << x << ", " << y << " shows " << std::hex
                              << image.At(x, y) << " where the pick finds mesh " << iOwner;
                // Stops at the first mismatch, since a misplaced mesh would otherwise report
                // thousands of pixels.
                return cChecked;
            }
        }
    }
    return cChecked;
}

// A red quad up right, a blue one down left and a green one overlapping the red one
// in front of it.
Scene ThreeQuads() {
    Scene scene;
    scene.AddMesh(MakeQuad({0.2, 0.1, 0}, {1.2, 0, 0}, {0, 0.9, 0}, kRed));
    scene.AddMesh(MakeQuad({-1.4, -1.0, 0}, {1.0, 0, 0}, {0, 0.8, 0}, kBlue));
    // Lies at z = 0.5 and covers the red quad for x from 0.6 to 1.1 and y from 0.1 to 0.4, so the
    // order in depth matters from both the front and the back.
    scene.AddMesh(MakeQuad({0.6, -0.3, 0.5}, {0.5, 0, 0}, {0, 0.7, 0}, kGreen));
    return scene;
}

TEST_F(RenderTest, MeshesShowWhereTheCameraPicksThem) {
    Scene scene = ThreeQuads();
    struct Case {
        const char* pszName;
        Vec3d eye;
        Vec3d target;
        double fovY;
    };
    const Case rgCases[] = {
        {"frontal", {0, 0, 5}, {0, 0, 0}, 45},
        {"oblique and wide", {1.6, 1.1, 3.5}, {0.1, 0.1, 0}, 70},
        {"from behind, back faces", {-0.8, 0.3, -4.5}, {0, 0, 0}, 40},
    };
    for (const Case& c : rgCases) {
        SCOPED_TRACE(c.pszName);
        Camera camera = CameraAt(c.eye, c.target, c.fovY);
        // A 96 by 64 image has 94 * 62 = 5828 inner pixels. Requiring over 3000 keeps the test
        // from passing with almost nothing compared.
        EXPECT_GT(ExpectImageMatchesPicks(Render(scene, camera), scene, camera), 3000);
    }
}

TEST_F(RenderTest, ViewSizeChangesKeepTheImageWhereTheCameraSays) {
    Scene scene = ThreeQuads();
    Camera camera = CameraAt({1.2, 0.8, 4}, {0, 0, 0});
    // One wide and one tall view with an unchanged camera: only the viewport's aspect may alter
    // the picture.
    for (SIZE sz : {SIZE{160, 90}, SIZE{40, 80}}) {
        SCOPED_TRACE(std::to_string(sz.cx) + " x " + std::to_string(sz.cy));
        std::string strError;
        ASSERT_TRUE(m_pView->Resize(sz, strError)) << strError;
        FrameImage image = Render(scene, camera);
        ASSERT_EQ(image.cx, sz.cx);
        ASSERT_EQ(image.cy, sz.cy);
        EXPECT_GT(ExpectImageMatchesPicks(image, scene, camera), sz.cx * sz.cy / 2);
    }
}

TEST_F(RenderTest, HeadlightLightsBothSidesAndDimsGrazingFaces) {
    // Draws one quad and returns the red level at the middle of the view, which each quad here
    // covers.
    auto CentreRed = [&](Mesh quad, Vec3d eye) {
        Scene scene;
        scene.AddMesh(std::move(quad));
        return RgbOf(Render(scene, CameraAt(eye, {0, 0, 0})).At(kSize.cx / 2, kSize.cy / 2)).r;
    };
    Mesh facing = MakeQuad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}, kRed);
    double dAngle = 75 * std::numbers::pi / 180;
    // An edge of length 2 turned 75 degrees out of the image plane: about (0.52, 0, -1.93). From
    // the front the cosine to the normal is only 0.26.
    Vec3d u{2 * std::cos(dAngle), 0, -2 * std::sin(dAngle)};
    // Starting half an edge back and one unit down centres the quad on the origin, under the
    // probed pixel.
    Mesh grazing = MakeQuad(u * -0.5 + Vec3d{0, -1, 0}, u, {0, 2, 0}, kRed);
    int iFront = CentreRed(facing, {0, 0, 5});
    EXPECT_GT(iFront, 220);
    // Seen from behind, the normal points away from the eye, yet the brightness must be the same.
    EXPECT_NEAR(CentreRed(facing, {0, 0, -5}), iFront, 3);
    EXPECT_LT(CentreRed(grazing, {0, 0, 5}), iFront * 0.6);
}

TEST_F(RenderTest, NearerMeshHidesFartherInEitherOrder) {
    Mesh nearer = MakeQuad({-0.5, -0.5, 0.3}, {1, 0, 0}, {0, 1, 0}, kGreen);
    Mesh farther = MakeQuad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}, kRed);
    // Without a depth test the mesh drawn last would win, so one of the two orders would show red.
    for (bool bNearFirst : {true, false}) {
        Scene scene;
        scene.AddMesh(bNearFirst ? nearer : farther);
        scene.AddMesh(bNearFirst ? farther : nearer);
        FrameImage image = Render(scene, CameraAt({0, 0, 4}, {0, 0, 0}));
        EXPECT_EQ(HueOf(image.At(kSize.cx / 2, kSize.cy / 2)), Hue::Green) << bNearFirst;
    }
}

// A face a thousandth of the object's size in front of another covers it completely,
// for a millimetre part, a kilometre object, and a small part on a kilometre site.
TEST_F(RenderTest, DepthHoldsAtEveryScale) {
    struct Case {
        const char* pszName;
        double dScale;
        bool bSite;
    };
    for (Case c : {Case{"1 mm part", 1e-3, false}, Case{"1 km object", 1e3, false},
                   Case{"1 m part on a 1 km site", 1, true}}) {
        SCOPED_TRACE(c.pszName);
        double s = c.dScale;
        Scene scene;
        scene.AddMesh(
            MakeQuad(Vec3d{-0.5, -0.5, 0} * s, Vec3d{1, 0, 0} * s, Vec3d{0, 1, 0} * s, kRed));
        // The gap is 0.001 * s, so it shrinks and grows with the object while the camera moves in
        // proportion.
        scene.AddMesh(
            MakeQuad(Vec3d{-0.5, -0.5, 1e-3} * s, Vec3d{1, 0, 0} * s, Vec3d{0, 1, 0} * s, kGreen));
        // The ground is 1000 units wide and stretches the scene's depth range enormously, while
        // the gap that must still be resolved stays at 0.001.
        if (c.bSite)
            scene.AddMesh(MakeQuad({-500, -0.6, -500}, {0, 0, 1000}, {1000, 0, 0}, kBlue));
        Camera camera = CameraAt(Vec3d{0.3, 0.4, 3} * s, {0, 0, 0});
        FrameImage image = Render(scene, camera);
        SIZE sz{image.cx, image.cy};
        int cFront = 0;
        for (INT y = 0; y < image.cy; ++y) {
            for (INT x = 0; x < image.cx; ++x) {
                // Mesh 1 is the second one added, the green face in front. Where the pick finds
                // it, no red may show through.
                if (PickOwner(scene, camera, sz, x, y) != 1)
                    continue;
                ++cFront;
                ASSERT_EQ(HueOf(image.At(x, y)), Hue::Green) << x << ", " << y;
            }
        }
        // Guards against passing because the front face was hardly in view.
        EXPECT_GT(cFront, 500);
    }
}

// Far-off models shake when world coordinates reach the GPU as floats; drawn
// relative to the eye, a comb of thin bars a million units out looks as at the origin.
TEST_F(RenderTest, ModelFarFromOriginRendersAsAtOrigin) {
    std::vector<Vec3d> rgPositions;
    std::vector<uint32_t> rgIndices;
    for (int i = 0; i < 12; ++i) {
        double x = -0.6 + i * 0.1;
        // Each bar has its own four vertices, so its indices start where the previous bar's ended:
        // the third bar uses 8 to 11.
        auto iBase = static_cast<uint32_t>(rgPositions.size());
        for (Vec3d p : {Vec3d{x, -0.5, 0}, Vec3d{x + 0.03, -0.5, 0}, Vec3d{x + 0.03, 0.5, 0.02},
                        Vec3d{x, 0.5, 0.02}})
            rgPositions.push_back(p);
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            rgIndices.push_back(iBase + k);
    }
    Mesh comb = MakeMesh("comb", rgPositions, rgIndices);
    comb.color = kRed;
    Mesh plate = MakeQuad({-1, -1, -0.3}, {2, 0, 0}, {0, 2, 0}, kBlue);
    Camera camera = CameraAt({0.43, 0.31, 1.7}, {0.02, -0.01, 0}, 50);

    Scene atOrigin;
    atOrigin.AddMesh(comb);
    atOrigin.AddMesh(plate);
    FrameImage nearImage = Render(atOrigin, camera);

    // Floats near 1e6 are 0.0625 apart, twice the 0.03 width of a bar, so world positions rounded
    // to float would collapse or shift the bars.
    const Vec3d offset{1e6, -1e6, 1e6};
    Scene farOff;
    // Only the mesh's origin moves, so the vertex positions are the same numbers in both scenes.
    farOff.AddMesh(Offset(comb, offset));
    farOff.AddMesh(Offset(plate, offset));
    Camera farCamera = camera;
    farCamera.eye += offset;
    farCamera.target += offset;
    FrameImage farImage = Render(farOff, farCamera);

    int cDiffering = 0;
    for (std::size_t i = 0; i < nearImage.pixels.size(); ++i)
        cDiffering += ChannelDistance(nearImage.pixels[i], farImage.pixels[i]) > 24;
    // Allows 6144 / 200 = 30 pixels to differ by more than 24 levels, since edges may round
    // differently. Shaking bars would change far more.
    EXPECT_LE(cDiffering, static_cast<int>(nearImage.pixels.size() / 200));
    // Two equally wrong images would also match each other, so the far one is checked against the
    // picks too.
    EXPECT_GT(ExpectImageMatchesPicks(farImage, farOff, farCamera), 1000);
}

TEST_F(RenderTest, EdgesDrawOverFacesWhenSwitchedOn) {
    Scene scene;
    scene.AddMesh(MakeQuad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}, kRed));
    Camera camera = CameraAt({0, 0, 3}, {0, 0, 0});
    auto DarkPixels = [&](bool bEdges) {
        RenderStyle style = GreyStyle();
        style.bEdges = bEdges;
        style.edgeColor = {0, 0, 0};
        m_pView->GetRenderer().SetStyle(style);
        FrameImage image = Render(scene, camera);
        int cDark = 0;
        for (std::uint32_t px : image.pixels) {
            Rgb c = RgbOf(px);
            // The background's darkest level is about 89 and the quad's red is well above 40, so
            // only the black edges count.
            cDark += c.r < 40 && c.g < 40 && c.b < 40;
        }
        return cDark;
    };
    EXPECT_EQ(DarkPixels(false), 0);
    // The quad's outline and its diagonal, a pixel wide.
    EXPECT_GT(DarkPixels(true), 2 * kSize.cy);
}

TEST_F(RenderTest, FollowsTheScenesColoursVisibilityAndNewMeshes) {
    Renderer& renderer = m_pView->GetRenderer();
    Camera camera = CameraAt({0, 0, 4}, {0, 0, 0});
    // Uses the overload that leaves the scene alone, so each call draws whatever scene the
    // renderer currently holds.
    auto Centre = [&]() { return HueOf(Render(camera, {}).At(kSize.cx / 2, kSize.cy / 2)); };
    Scene scene;
    scene.AddMesh(MakeQuad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}, kRed));
    renderer.SetScene(&scene);
    EXPECT_EQ(Centre(), Hue::Red);
    // Changed through the scene after it was drawn. The renderer has to notice without another
    // SetScene, as it does for the visibility and the added mesh below.
    scene.SetColor(0, kBlue);
    EXPECT_EQ(Centre(), Hue::Blue);
    scene.SetVisible(0, false);
    EXPECT_EQ(Centre(), Hue::Neutral);
    scene.AddMesh(MakeQuad({-0.5, -0.5, 0.2}, {1, 0, 0}, {0, 1, 0}, kGreen));
    EXPECT_EQ(Centre(), Hue::Green);

    Scene other;
    // This quad lies away from the middle, so anything but background there would be left over
    // from the previous scene.
    other.AddMesh(MakeQuad({2, 2, 0}, {1, 0, 0}, {0, 1, 0}, kRed));
    renderer.SetScene(&other);
    EXPECT_EQ(Centre(), Hue::Neutral);
    // Without a scene only the background is drawn. This also lets go of the local scenes, which
    // are destroyed before the fixture's view.
    renderer.SetScene(nullptr);
    EXPECT_EQ(Centre(), Hue::Neutral);
}

} // namespace
} // namespace gyro::host::test
