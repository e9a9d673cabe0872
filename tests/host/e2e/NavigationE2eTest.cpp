// Gestures and commands through the real component and engine, checked on the camera.
#include "E2eFixture.h"

#include "host/engine/ViewMapping.h"

#include <cmath>
#include <numbers>

namespace gyro::test {
namespace {

// Runs short scripts of commands and gestures on a viewer and compares the camera with one saved
// earlier or with points worked out through the view mapping functions. Most tests start with the
// eye at (0, 0, 10) looking down -z at a box whose faces lie at 1 and -1. Within a test the mode,
// settings and saved views carry over from one Run to the next, so the order of scripts matters.
// Rays for picked points are built before the script, because the gesture moves the camera. The
// angle helper clamps the cosine, since rounding may push it past 1, where acos gives NaN.
double AngleDegrees(Vec3d a, Vec3d b) {
    return std::acos(std::clamp(Dot(Normalize(a), Normalize(b)), -1.0, 1.0)) * 180 /
           std::numbers::pi;
}

class NavigationTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
};

TEST_F(NavigationTest, RotateTurnsTheViewDirectionAboutTheTarget) {
    Camera before = Cam();
    Run("command rotate\n"
        "drag left 200 150 260 150 6\n");
    // The turn has only a lower bound, but the distance and target are held tightly: the eye must
    // stay on a sphere of radius 10 round the target.
    EXPECT_GT(AngleDegrees(Cam().ViewDir(), before.ViewDir()), 5);
    EXPECT_NEAR(Cam().Distance(), 10, 1e-9);
    ExpectNear(Cam().target, {0, 0, 0}, 1e-9);
}

TEST_F(NavigationTest, ZoomChangesOnlyTheDistanceUpCloserDownFarther) {
    Run("command zoom\n"
        "drag left 200 150 200 100 5\n");
    double dCloser = Cam().Distance();
    EXPECT_LT(dCloser, 9.5);
    EXPECT_GT(dCloser, 0);
    ExpectNear(Cam().ViewDir(), {0, 0, -1}, 1e-12);
    Run("drag left 200 100 200 200 5\n");
    EXPECT_GT(Cam().Distance(), dCloser);
}

TEST_F(NavigationTest, PanMovesTheTargetWithThePointUnderThePointer) {
    Camera before = Cam();
    Run("command pan\n"
        "drag left 200 150 240 170 4\n");
    EXPECT_GT(Length(Cam().target - before.target), 0.3);
    ExpectNear(Cam().ViewDir(), before.ViewDir(), 1e-12);
    // The point under the pointer at the start, in the plane through the target. After the drag it
    // must project to the pixel where the pointer ended.
    Vec3d grabbed = before.target + ViewStepAtTarget(before, PixelToView(200, 150, kView));
    Vec2d now = ProjectToPixel(Cam(), grabbed, kView);
    EXPECT_NEAR(now.x, 240, 0.5);
    EXPECT_NEAR(now.y, 170, 0.5);
}

TEST_F(NavigationTest, SeekEndsThePercentageOfTheWayToThePickedPointAndReturnsToTheMode) {
    Camera before = Cam();
    Ray ray = ViewRay(before, PixelToView(215, 140, kView));
    // The eye is at z = 10, so moving 9 / -direction.z along the ray lowers z by 9, to 1. A ray
    // straight ahead has direction.z = -1 and travels 9.
    Vec3d hit = ray.At((10 - 1) / -ray.direction.z); // the box's front face, z = 1
    Run("command rotate\n"
        "set seek-percentage-on 1\n"
        "set seek-percentage 0.4\n"
        "command seek\n"
        "click left 215 140\n");
    ExpectNear(Cam().target, hit, 1e-6, "the camera aims at the picked point");
    // With 0.4 of the way covered, 0.6 is left: from 9 units away the eye would stop at 5.4.
    EXPECT_NEAR(Length(Cam().eye - hit), 0.6 * Length(hit - before.eye), 1e-6);
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ROTATE));
}

TEST_F(NavigationTest, ACentrePickMakesThePickedPointTheOneRotationsTurnAbout) {
    Ray ray = ViewRay(Cam(), PixelToView(225, 165, kView));
    Vec3d hit = ray.At((10 - 1) / -ray.direction.z);
    Run("command rotate\n"
        "command center\n"
        "click left 225 165\n");
    ExpectNear(Engine().RotationCenter(), hit, 1e-6);
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ROTATE));
    Run("drag left 200 150 150 110 5\n");
    // A camera turning about a point keeps that point fixed in its own coordinates, so the point
    // stays on its pixel. A turn about the old target would shift it.
    Vec2d shown = ProjectToPixel(Cam(), hit, kView);
    EXPECT_NEAR(shown.x, 225, 1e-6);
    EXPECT_NEAR(shown.y, 165, 1e-6);
}

// A mode chosen, or restored with a session, while a centre pick waits replaces the
// pick: the next click does not bring back the mode from before the pick.
TEST_F(NavigationTest, AModeChosenWhileACentrePickWaitsStays) {
    Run("command rotate\n"
        "command center\n"
        "command pan\n"
        "drag left 200 150 240 170 4\n");
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_PAN));
    // Rotate is the mode before the pick and zoom the one in the session, so a pick that survived
    // the restore would show as rotate after the click.
    Run("command zoom\n"
        "save-session zoom.gyrosession\n"
        "command rotate\n"
        "command center\n"
        "restore-session zoom.gyrosession\n"
        "click left 200 150\n");
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ZOOM));
}

TEST_F(NavigationTest, ZoomAreaCentresTheRectangleAndFillsTheViewWithIt) {
    Camera before = Cam();
    Vec2d centre = (PixelToView(100, 75, kView) + PixelToView(200, 150, kView)) * 0.5;
    Run("command zoom-area\n"
        "drag left 100 75 200 150 4\n");
    // The rectangle reaches the engine in single precision.
    ExpectNear(Cam().target, before.target + ViewStepAtTarget(before, centre), 1e-6);
    EXPECT_NEAR(Cam().Distance(), 10 * 0.25, 1e-6); // a quarter of the view each way
    ExpectNear(Cam().ViewDir(), before.ViewDir(), 1e-12);
    EXPECT_EQ(m_pViewer->Navigation().NavMode(), static_cast<UINT>(NAV_ROTATE));
}

TEST_F(NavigationTest, FitAllShowsEveryCornerOfTheScene) {
    // Starts looking at a place far from the box, so the fit has to move the target as well as the
    // distance.
    Place({30, -20, 45}, {25, -18, 40});
    Run("command fit-all\n");
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs of x, y and z: i = 5 gives (1, -1, 1).
        Vec3d corner{i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0};
        Vec2d px = ProjectToPixel(Cam(), corner, kView);
        EXPECT_TRUE(px.x >= 0 && px.x <= kView.cx && px.y >= 0 && px.y <= kView.cy)
            << i << ": " << px.x << ", " << px.y;
    }
    ExpectNear(Cam().target, {0, 0, 0}, 1e-9);
}

TEST_F(NavigationTest, PreviousAndNextViewRestoreTheSavedCameras) {
    Camera c0 = Cam();
    Run("command rotate\n"
        "drag left 200 150 260 150 6\n");
    Camera c1 = Cam();
    Run("drag left 200 150 200 90 6\n");
    Camera c2 = Cam();
    // The views are c0, c1, c2 with c2 current. Two steps back reach c0 and two forward return to
    // c2, by key and by command over the same list.
    Run("key backspace\n");
    ExpectNear(Cam().eye, c1.eye, 1e-9, "previous");
    Run("key backspace\n");
    ExpectNear(Cam().eye, c0.eye, 1e-9, "previous again");
    Run("key shift+backspace\n");
    ExpectNear(Cam().eye, c1.eye, 1e-9, "next");
    Run("command next-view\n");
    ExpectNear(Cam().eye, c2.eye, 1e-9, "next again");
    ExpectNear(Cam().up, c2.up, 1e-9);
}

TEST_F(NavigationTest, AcceleratedMotionKeepsMovingWhileThePointerIsHeldOffTheAnchor) {
    Run("set accel 1\n"
        "command rotate\n"
        "press left 200 150\n"
        "move 230 150\n"
        "wait 10\n");
    Camera held1 = Cam();
    EXPECT_GT(AngleDegrees(held1.ViewDir(), {0, 0, -1}), 0.5);
    Run("wait 10\n");
    Camera held2 = Cam();
    EXPECT_GT(AngleDegrees(held2.ViewDir(), held1.ViewDir()), 0.5) << "still turning";
    // Back on the anchor the motion must stop; the short wait lets that take effect before the
    // camera is saved for comparison.
    Run("move 200 150\n"
        "wait 1\n");
    Camera still = Cam();
    Run("wait 10\n");
    ExpectNear(Cam().eye, still.eye, 1e-12, "stopped on the anchor");
    Run("release left 200 150\n");
}

TEST_F(NavigationTest, TheUpVectorLockKeepsTheCameraUpright) {
    // Round a square: a trackball comes back turned about the view axis.
    const char* kLoop = "command rotate\n"
                        "drag left 100 150 300 150 20\n"
                        "drag left 200 250 200 50 20\n"
                        "drag left 300 150 100 150 20\n"
                        "drag left 200 50 200 250 20\n";
    // The free run comes first because the lock set below stays on.
    Run(kLoop);
    EXPECT_GT(std::abs(Cam().Frame().right.y), 0.05) << "a free trackball rolls";

    // The free loop left the camera rolled, so it is put upright again before the lock is tested.
    Place({0, 0, 10}, {0, 0, 0});
    Run("set up-axis +Y\n"
        "set up-lock 1\n");
    Run(kLoop);
    EXPECT_NEAR(Cam().Frame().right.y, 0, 1e-9);
    // An upside-down camera has a level right vector too, so the sign of up is checked as well.
    EXPECT_GT(Cam().Frame().up.y, 0);
}

TEST_F(NavigationTest, WheelZoomsTowardThePointUnderThePointer) {
    Ray ray = ViewRay(Cam(), PixelToView(220, 130, kView));
    Vec3d under = ray.At((10 - 1) / -ray.direction.z);
    Run("wheel 220 130 2\n");
    // The wheel must cover more than a tenth of the distance from the starting eye to the point.
    EXPECT_LT(Length(Cam().eye - under), Length(Vec3d{0, 0, 10} - under) * 0.9);
    Vec2d shown = ProjectToPixel(Cam(), under, kView);
    EXPECT_NEAR(shown.x, 220, 0.5);
    EXPECT_NEAR(shown.y, 130, 0.5);
}

// The same gestures on a box a million units from the origin give the same camera
// relative to the box.
Camera Relative(Camera c, Vec3d origin) {
    // Only positions are shifted; up is a direction and does not depend on the origin.
    c.eye = c.eye - origin;
    c.target = c.target - origin;
    return c;
}

class FarAwayTest : public ViewerTest {
protected:
    Camera Gestures(Vec3d origin) {
        // The old viewer is released before the display it was made on, so that StartOnBox builds
        // a fresh set for each origin.
        m_pRunner.reset();
        m_pViewer.reset();
        m_pDisplay.reset();
        StartOnBox(origin);
        Place(origin + Vec3d{0, 0, 10}, origin);
        Run("command rotate\n"
            "drag left 200 150 260 120 6\n"
            "command zoom\n"
            "drag left 200 150 200 110 4\n"
            "command pan\n"
            "drag left 200 150 230 160 3\n"
            "command rotate\n"
            "drag left 150 150 170 190 5\n");
        return Relative(Cam(), origin);
    }
};

TEST_F(FarAwayTest, AModelAMillionUnitsAwayNavigatesAsAtTheOrigin) {
    Camera atOrigin = Gestures({0, 0, 0});
    // Near 1e6 neighbouring floats are 0.0625 apart, so a position kept in single precision on the
    // way would miss the 1e-6 tolerance by far; doubles there are about 1e-10 apart.
    Camera farAway = Gestures({1e6, -1e6, 1e6});
    // Without this, two runs in which no gesture worked would agree and pass.
    EXPECT_GT(Length(atOrigin.eye - Vec3d{0, 0, 10}), 1) << "the gestures moved the camera";
    ExpectNear(farAway.eye, atOrigin.eye, 1e-6, "eye");
    ExpectNear(farAway.target, atOrigin.target, 1e-6, "target");
    ExpectNear(farAway.up, atOrigin.up, 1e-9, "up");
}

} // namespace
} // namespace gyro::test
