// Camera navigation through the engine interface, at the origin and a million units
// away from it.
#include "TestView.h"

#include "host/engine/Orbit.h"
#include "host/engine/ViewMapping.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace gyro::test {
namespace {

// Each test runs twice, with the unit cube at the origin and a million units out, and expects the
// same geometry from both. Place sets a camera relative to the cube's centre, the test calls the
// engine interface, and Rel takes the centre away again before the comparison. Where a result is
// seen on screen, the tests project points back to pixels instead. The tolerance for positions is
// absolute; at 1e6 it still covers several hundred steps between neighbouring doubles.
constexpr double kTol = 1e-7;

class NavigationTest : public ::testing::TestWithParam<double> {
protected:
    // The signs differ between the axes, so a mix-up of components does not cancel out.
    Vec3d Origin() const { return {GetParam(), -GetParam(), GetParam()}; }

    // Places the camera relative to the cube's centre.
    void Place(Vec3d eye, Vec3d target = {}, Vec3d up = {0, 1, 0}) {
        Camera c;
        c.eye = Origin() + eye;
        c.target = Origin() + target;
        c.up = up;
        c.aspect = 800.0 / 600.0;
        engine.pCpp->SetViewCamera(c);
    }
    const Camera& Cam() const { return engine.pCpp->ViewCamera(); }
    Vec3d Rel(Vec3d p) const { return p - Origin(); }
    double Elevation(Vec3d axis) const {
        // Angle of the view direction above the plane across the axis, in degrees. It is negative
        // when the camera looks down from above. The axis must have unit length.
        return std::asin(Dot(Cam().ViewDir(), axis)) * 180 / std::numbers::pi;
    }

    TestView view{Origin()};
    AttachedEngine engine{view};
};

INSTANTIATE_TEST_SUITE_P(Origins, NavigationTest, ::testing::Values(0.0, 1e6));

TEST_P(NavigationTest, TrackballTurnsTheSceneWithThePointerAndKeepsTheDistance) {
    Place({0, 0, 5});
    engine.pEngine->Rotate(0.1f, 0, 0);
    double angle = 0.1f * kRadiansPerViewUnit;
    // The camera swings left, so the scene's front turns right with the pointer.
    ExpectNear(Rel(Cam().eye), {-5 * std::sin(angle), 0, 5 * std::cos(angle)}, kTol);
    ExpectNear(Rel(Cam().target), {}, kTol);

    engine.pEngine->Rotate(0, 0.2f, 0);
    EXPECT_LT(Rel(Cam().eye).y, 0); // dragging up shows the scene's top: the eye goes down
    EXPECT_NEAR(Length(Rel(Cam().eye)), 5, kTol);
    EXPECT_NEAR(Dot(Cam().Frame().up, Cam().ViewDir()), 0, 1e-12);
}

TEST_P(NavigationTest, ALongDragKeepsTheCameraFrameOrthonormal) {
    Place({0, 0, 5});
    // Each step adds a little rounding, so a frame that was only ever multiplied on would drift
    // away from right angles over 100000 of them.
    for (int i = 0; i < 100000; ++i)
        engine.pEngine->Rotate(0.003f, 0.002f, 0.0f);
    Mat4d v = engine.pCpp->ViewMatrix();
    // Dot products of the rows of the rotation part: 1 for a row with itself and 0 for two
    // different rows, which is what i == j converts to.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(v(i, 0) * v(j, 0) + v(i, 1) * v(j, 1) + v(i, 2) * v(j, 2), i == j, 1e-12);
    EXPECT_NEAR(Length(Rel(Cam().eye)), 5, kTol);
    ExpectNear(v.TransformPoint(Cam().target), {0, 0, -Cam().Distance()}, kTol);
}

TEST_P(NavigationTest, TurntableKeepsTheCameraUprightAndStopsShortOfThePoles) {
    view.m_lockedAxis = Vec3d{0, 0, 1};
    Place({5, 0, 0}, {}, {0, 0, 1});
    for (int i = 0; i < 20; ++i) {
        // Steps of -0.3 push the eye up until it meets the limit well within the loop; the
        // remaining steps must then only turn it about the axis.
        engine.pEngine->Rotate(0.05f, -0.3f, 0);
        EXPECT_EQ(Cam().up, (Vec3d{0, 0, 1}));
        EXPECT_GT(Dot(Cam().Frame().up, {0, 0, 1}), 0) << "flipped at step " << i;
        EXPECT_GE(Elevation({0, 0, 1}), -kMaxElevationDegrees - 1e-9);
        EXPECT_NEAR(Length(Rel(Cam().eye)), 5, kTol);
    }
    EXPECT_NEAR(Elevation({0, 0, 1}), -kMaxElevationDegrees, 1e-9);
    // From one limit, a step this large would carry the eye over the other pole and turn the
    // picture upside down, so it has to stop at the opposite limit.
    engine.pEngine->Rotate(0, 3.0f, 0); // all the way over the other pole
    EXPECT_NEAR(Elevation({0, 0, 1}), kMaxElevationDegrees, 1e-9);
    EXPECT_GT(Dot(Cam().Frame().up, {0, 0, 1}), 0);

    // Turning about the axis keeps the height of the eye.
    double height = Rel(Cam().eye).z;
    engine.pEngine->Rotate(0.7f, 0, 0);
    EXPECT_NEAR(Rel(Cam().eye).z, height, kTol);
}

TEST_P(NavigationTest, TurntableRecoversFromLookingStraightAlongTheAxis) {
    view.m_lockedAxis = Vec3d{0, 0, 1};
    // The view is parallel to the locked axis here, so the two span no plane and give no sideways
    // direction to turn about. The first rotation has to bring the camera away from the pole by
    // itself.
    Place({0, 0, 5}, {}, {0, 1, 0}); // looking straight down
    engine.pEngine->Rotate(0.1f, 0.1f, 0);
    EXPECT_LE(std::abs(Elevation({0, 0, 1})), kMaxElevationDegrees + 1e-9);
    EXPECT_EQ(Cam().up, (Vec3d{0, 0, 1}));
    EXPECT_GT(Length(Cross(Cam().ViewDir(), {0, 0, 1})), 0.01);
}

TEST_P(NavigationTest, ZoomIsExponentialInTheStepAndNeverPassesTheTarget) {
    Place({0, 0, 5});
    engine.pEngine->Zoom(0.5f);
    EXPECT_NEAR(Cam().Distance(), 5 * std::exp(-0.6), kTol);
    engine.pEngine->Zoom(0.25f);
    engine.pEngine->Zoom(0.25f);
    EXPECT_NEAR(Cam().Distance(), 5 * std::exp(-1.2), kTol);
    // The steps add up in the exponent: 0.5 + 0.25 + 0.25 - 1 is 0, so the camera is back at the
    // distance it started from.
    engine.pEngine->Zoom(-1.0f);
    EXPECT_NEAR(Cam().Distance(), 5, kTol);

    // exp(-1200) is zero in a double, so without a lower limit the very first of these steps would
    // put the eye on the target.
    for (int i = 0; i < 50; ++i)
        engine.pEngine->Zoom(1000.0f);
    EXPECT_GT(Cam().Distance(), 0);
    EXPECT_NEAR(Dot(Cam().ViewDir(), {0, 0, -1}), 1, 1e-9); // still in front of the target
    ExpectNear(Rel(Cam().target), {}, kTol);
}

TEST_P(NavigationTest, PanKeepsThePointUnderThePointerUnderThePointer) {
    Place({1, 2, 6}, {0.2, 0, 0});
    // Panning moves everything at the target's depth by the same amount on screen, so the grabbed
    // point has to be taken at that depth to follow the pointer exactly.
    Vec3d grabbed = PointAtTargetDepth(Cam(), 300, 200, view.m_viewport);
    FLOAT x0, y0, x1, y1;
    engine.pEngine->PixelToView(300, 200, &x0, &y0);
    engine.pEngine->PixelToView(420, 150, &x1, &y1);
    Vec3d target = Cam().target;
    engine.pEngine->Pan(x1 - x0, y1 - y0);

    Vec2d shown = ProjectToPixel(Cam(), grabbed, view.m_viewport);
    // A thousandth of a pixel, because the pan step passes through floats.
    EXPECT_NEAR(shown.x, 420, 1e-3);
    EXPECT_NEAR(shown.y, 150, 1e-3);
    EXPECT_GT(Length(Cam().target - target), 0.1);
    // Eye and target move together, so the distance stays that of (1, 2, 6) from (0.2, 0, 0).
    EXPECT_NEAR(Cam().Distance(), Length(Vec3d{0.8, 2, 6}), kTol);
}

struct SeekCase {
    const char* name;
    // The share of the distance to cover; 0 turns the camera to the point without moving closer.
    float fPercentage;
    BOOL bAlign;
};

TEST_P(NavigationTest, SeekMovesTowardThePickedPointAsAsked) {
    const SeekCase cases[] = {{"percentage", 0.4f, FALSE},
                              {"look at", 0.0f, FALSE},
                              {"align", 0.0f, TRUE},
                              {"align with percentage", 0.4f, TRUE}};
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place({3, 2, 5}, {0.1, 0, 0});
        Vec3d eye = Cam().eye;
        EXPECT_EQ(engine.pEngine->Seek(400, 300, c.fPercentage, c.bAlign, 0), S_OK);
        // The centre pixel's ray enters the cube through its front face.
        Vec3d hit = Cam().target;
        EXPECT_NEAR(Rel(hit).z, 0.5, kTol);
        double before = Length(eye - hit);
        // With 0.4 the camera keeps 0.6 of its distance. Aligning alone keeps all of it.
        double expected = c.fPercentage > 0 ? (1.0 - c.fPercentage) * before : before;
        EXPECT_NEAR(Cam().Distance(), expected, kTol);
        // Aligned, the eye stands on the normal of the face that was hit, which is +Z for the
        // front face.
        if (c.bAlign)
            ExpectNear(Cam().eye, hit + Vec3d{0, 0, 1} * expected, kTol);
        else if (c.fPercentage > 0)
            EXPECT_NEAR(Length(Cross(Normalize(Cam().eye - hit), Normalize(eye - hit))), 0, 1e-9);
        else
            ExpectNear(Cam().eye, eye, kTol);
        EXPECT_EQ(engine.pCpp->RotationCenter(), hit);
    }
}

TEST_P(NavigationTest, SeekOrCentrePickOnNothingMovesNothing) {
    Place({3, 2, 5});
    Camera before = Cam();
    int redraws = view.m_redraws;
    // The ray through the corner pixel passes the cube, which is reported as S_FALSE and not as an
    // error.
    EXPECT_EQ(engine.pEngine->Seek(0, 0, 0.4f, TRUE, 0), S_FALSE);
    EXPECT_EQ(engine.pEngine->SetRotationCenterAt(0, 0, 0), S_FALSE);
    EXPECT_EQ(Cam(), before);
    // With no centre picked, rotation turns about the target.
    EXPECT_EQ(engine.pCpp->RotationCenter(), before.target);
    EXPECT_EQ(view.m_redraws, redraws);
}

TEST_P(NavigationTest, PickedCentreIsWhatRotationTurnsAboutAndCarriesTheMarker) {
    Place({0, 0, 5}, {0, 0, 0});
    // 60 pixels right of the middle, so the centre lies off the line of sight and rotating about
    // it differs from rotating about the target.
    EXPECT_EQ(engine.pEngine->SetRotationCenterAt(460, 300, 0), S_OK);
    Vec3d center = engine.pCpp->RotationCenter();
    EXPECT_NEAR(Rel(center).z, 0.5, kTol);
    EXPECT_GT(Rel(center).x, 0.1);
    // The centre is in use already, but its marker appears only once it is enabled.
    EXPECT_FALSE(engine.pCpp->Overlay().rotationCenterMarker);
    engine.pEngine->SetCenterRotatePointEnabled(TRUE);
    EXPECT_EQ(engine.pCpp->Overlay().rotationCenterMarker, center);

    double toCenter = Length(Cam().eye - center);
    Vec2d pixel = ProjectToPixel(Cam(), center, view.m_viewport);
    engine.pEngine->Rotate(0.3f, 0.2f, 0);
    EXPECT_NEAR(Length(Cam().eye - center), toCenter, kTol);
    EXPECT_EQ(engine.pCpp->RotationCenter(), center);
    // Turning about the centre leaves it where it shows.
    EXPECT_NEAR(ProjectToPixel(Cam(), center, view.m_viewport).x, pixel.x, 1e-6);
    EXPECT_NEAR(ProjectToPixel(Cam(), center, view.m_viewport).y, pixel.y, 1e-6);
}

TEST_P(NavigationTest, ZoomAreaCentresTheRectangleAndFillsTheViewWithItsLargerExtent) {
    Place({1, 1, 8}, {0.3, 0.3, 0});
    Camera before = Cam();
    // 100 x 60 pixels: relatively wider (1/8) than high (1/10).
    Vec3d left = PointAtTargetDepth(before, 500, 230, view.m_viewport);
    Vec3d right = PointAtTargetDepth(before, 600, 290, view.m_viewport);
    FLOAT ax, ay, rx, ry;
    engine.pEngine->PixelToView(500, 230, &ax, &ay);
    engine.pEngine->PixelToView(600, 290, &rx, &ry);
    // The corners are passed with y before x.
    EXPECT_EQ(engine.pEngine->ZoomArea(ay, ax, ry, rx), S_OK);

    Vec2d a = ProjectToPixel(Cam(), left, view.m_viewport);
    Vec2d b = ProjectToPixel(Cam(), right, view.m_viewport);
    // The middle of the rectangle, (550, 260), has to land on the middle of the window, which is
    // 399.5 in pixel centres.
    EXPECT_NEAR((a.x + b.x) / 2, 399.5, 1e-3);
    EXPECT_NEAR((a.y + b.y) / 2, 299.5, 1e-3);
    // The wider extent decides: 800 / 100 is a factor of 8, which makes the height 480 and leaves
    // it inside the 600 of the window.
    EXPECT_NEAR(b.x - a.x, 800, 1e-3);
    EXPECT_LT(std::abs(b.y - a.y), 600);
    EXPECT_NEAR(Dot(Cam().ViewDir(), before.ViewDir()), 1, 1e-12);

    Camera zoomed = Cam();
    EXPECT_EQ(engine.pEngine->ZoomArea(ay, ax, ay, ax), S_FALSE); // an empty rectangle
    EXPECT_EQ(Cam(), zoomed);
}

TEST_P(NavigationTest, FitAllShowsEveryCornerOfTheScene) {
    // The second window is taller than wide, so there the width limits the fit. A fit that looked
    // only at the vertical field of view would cut off the sides.
    for (SIZE viewport : {SIZE{800, 600}, SIZE{300, 900}}) {
        view.m_viewport = viewport;
        Place({40, -30, 25}, {9, 9, 9});
        engine.pEngine->FitAll();
        ExpectNear(Rel(Cam().target), {}, kTol);
        Camera c = WithViewportAspect(Cam(), viewport);
        double widest = 0;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the signs: 5 is binary 101 and gives (0.5, -0.5, 0.5).
            Vec3d corner =
                Origin() + Vec3d{i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5};
            Vec3d ndc = c.Projection(0.01, 100).TransformPoint(c.View().TransformPoint(corner));
            EXPECT_LT(std::abs(ndc.x), 1) << i;
            EXPECT_LT(std::abs(ndc.y), 1) << i;
            // A point behind the eye can also project into the range from -1 to 1, so the depth is
            // checked separately.
            EXPECT_LT(c.View().TransformPoint(corner).z, 0) << i;
            widest = std::max({widest, std::abs(ndc.x), std::abs(ndc.y)});
        }
        EXPECT_GT(widest, 0.6); // and not from afar
    }
}

TEST_P(NavigationTest, FitAllOnAnEmptySceneChoosesAUsableCamera) {
    view.m_bEmpty = true;
    // Far from the origin and at a distance of exactly 1, so the check for more than 1 fails if
    // FitAll leaves the camera as it was.
    Place({1e3, 0, 0}, {1e3, 0, -1});
    engine.pEngine->FitAll();
    EXPECT_TRUE(IsFinite(Cam().eye));
    EXPECT_GT(Cam().Distance(), 1);
    EXPECT_LT(Cam().Distance(), 10);
}

} // namespace
} // namespace gyro::test
