/*
 * Checks the host's view mathematics: model-view matrices relative to the eye, points projected to
 * client pixels, and near and far planes fitted around bounds. CameraAt sets only the eye and the
 * target, so other camera settings keep their defaults unless a test changes them. The depth tests
 * hand boxes to a DepthFit with Add and then read the planes from Range.
 */
#include "host/render/DepthFit.h"
#include "host/render/ViewTransform.h"

#include <gtest/gtest.h>

namespace gyro::host {
namespace {

Camera CameraAt(Vec3d eye, Vec3d target) {
    Camera camera;
    camera.eye = eye;
    camera.target = target;
    return camera;
}

// A million units out, the float translation is the small offset of the mesh from the
// eye, not the difference of two large floats.
TEST(ViewTransform, ModelViewKeepsFarOffsetsExact) {
    const Vec3d offset{1e6 + 0.123, -2e6 + 0.456, 3e6 + 0.789};
    Camera camera = CameraAt(offset + Vec3d{0.3, 0.2, 2.0}, offset + Vec3d{0.01, 0, 0});
    CameraFrame frame = camera.Frame();
    Mat4f mv = EyeRelativeModelView(frame, camera.eye, offset + Vec3d{0.05, -0.02, 0.01});
    // The same view near the origin gives the expected matrix: in both, the mesh lies (-0.25,
    // -0.22, -1.99) from the eye. Floats a million out are 0.0625 apart, so subtracting there in
    // float would miss the 1e-6 tolerance.
    Camera local = CameraAt({0.3, 0.2, 2.0}, {0.01, 0, 0});
    Mat4f expected = EyeRelativeModelView(local.Frame(), local.eye, {0.05, -0.02, 0.01});
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(mv.m[i], expected.m[i], 1e-6) << i;
}

TEST(ViewTransform, ProjectsToClientPixelsYDown) {
    Camera camera = CameraAt({0, 0, 1}, {0, 0, 0});
    camera.fovYDegrees = 90;
    SIZE sz{200, 100};
    std::optional<Vec2d> centre = ProjectToPixel(camera, sz, {0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 100, 1e-9);
    EXPECT_NEAR(centre->y, 50, 1e-9);
    // At 90 degrees and distance 1, half the height is 1 unit or 50 pixels, so 0.5 moves 25 pixels
    // right, to 125, and 25 up, to 25.
    std::optional<Vec2d> upRight = ProjectToPixel(camera, sz, {0.5, 0.5, 0});
    ASSERT_TRUE(upRight);
    EXPECT_NEAR(upRight->x, 125, 1e-9);
    EXPECT_NEAR(upRight->y, 25, 1e-9);
    EXPECT_FALSE(ProjectToPixel(camera, sz, {0, 0, 2}));
}

TEST(DepthFit, PlanesHugTheSceneAtAnyScale) {
    for (double s : {1e-3, 1.0, 1e3, 1e6}) {
        Camera camera = CameraAt(Vec3d{0, 0, 5} * s, {0, 0, 0});
        DepthFit fit(camera);
        fit.Add(Bounds::Of(Vec3d{-1, -1, -1} * s, Vec3d{1, 1, 1} * s));
        DepthRange range = fit.Range();
        EXPECT_LE(range.zNear, 4 * s) << s;
        EXPECT_GT(range.zNear, 3.9 * s) << s;
        EXPECT_GE(range.zFar, 6 * s) << s;
        EXPECT_LT(range.zFar, 6.1 * s) << s;
    }
}

// Inside the scene the near plane follows the distance to the target, kept between a
// ten-thousandth and a hundredth of the far plane.
TEST(DepthFit, EyeInsideTheSceneFollowsTheTarget) {
    struct Case {
        double dTargetDistance;
        double dNear;
    };
    const double dFar = 500 * 1.001;
    Bounds site = Bounds::Of({-500, -10, -500}, {500, 10, 500});
    // A hundredth of 20 is 0.2, inside the limits of 0.05005 and 5.005; the targets at 0.001 and
    // 10000 run into the lower and the upper limit.
    for (Case c : {Case{20, 0.2}, Case{1e-3, dFar * 1e-4}, Case{1e4, dFar * 1e-2}}) {
        DepthFit fit(CameraAt({0, 0, 0}, {0, 0, -c.dTargetDistance}));
        fit.Add(site);
        DepthRange range = fit.Range();
        EXPECT_NEAR(range.zFar, dFar, 1e-9);
        EXPECT_NEAR(range.zNear, c.dNear, 1e-9) << c.dTargetDistance;
    }
}

TEST(DepthFit, NothingInFrontFallsBackToTheDistance) {
    Camera camera = CameraAt({0, 0, 10}, {0, 0, 0});
    DepthFit empty(camera);
    DepthFit behind(camera);
    // The eye at z = 10 looks towards z = 0, so this box lies wholly behind it.
    behind.Add(Bounds::Of({-1, -1, 20}, {1, 1, 30}));
    for (const DepthFit* pFit : {&empty, &behind}) {
        DepthRange range = pFit->Range();
        EXPECT_GT(range.zNear, 0);
        EXPECT_GT(range.zFar, 10);
        EXPECT_LT(range.zNear, range.zFar);
    }
}

} // namespace
} // namespace gyro::host
