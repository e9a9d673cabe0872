/*
 * Checks how locking the up direction acts on the fake camera and view. A test picks an axis by
 * number, switches the lock on, and reads the log and the camera state. The object compares the
 * view direction with the axis, turns the camera away if they nearly coincide, then sets the up
 * direction, passes the lock to the view and redraws. The axis must be chosen first, because
 * setting it alone triggers nothing.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UpVectorTest = GyrospectTest;

TEST_F(UpVectorTest, ViewAlongTheAxisIsTurnedAwayBeforeTheUpDirectionIsSet) {
    Attach();
    host.View3D().SetViewVector({0.0f, 0.0f, -5.0f});
    host.Camera().SetEyePosition({1.0f, 2.0f, 10.0f});
    settings->SetUpVector(4);
    EXPECT_EQ(settings->SetLockUpVectorEnabled(1), S_OK);
    // The order matters: an up direction parallel to the view direction defines no orientation, so
    // the camera is turned first. The view vector (0, 0, -5) is shifted to (0, -5, 0) and
    // subtracted from the eye (1, 2, 10), which gives (1, 7, 10).
    EXPECT_THAT(host.Log().Strings(),
                ElementsAre("view3D.GetCamera()", "view3D.GetViewVector()",
                            "camera.GetEyePosition()", "camera.SetLookAtPoint(1, 7, 10)",
                            "camera.SetUpDirection(0, 0, 1)", "view3D.SetLockUpVector(1)",
                            "viewObjects.Redraw()"));
    LONG enabled = 0;
    settings->GetLockUpVectorEnabled(&enabled);
    EXPECT_EQ(enabled, 1);
}

TEST_F(UpVectorTest, ParallelWithinTheToleranceEitherWay) {
    struct Case {
        INT iAxis;
        fakes::Vec3 view;
        bool parallel;
        fakes::Vec3 up;
    };
    // Axes 0 to 5 stand for +x, -x, +y, -y, +z and -z, and other numbers give a zero vector. The
    // limit lies between the two close cases: a sideways part of 0.04 has a cosine of about 0.9992
    // and counts as parallel, 0.05 has about 0.9988 and does not. Opposite directions count as
    // parallel too, while a zero view vector never does.
    const Case cases[] = {
        {2, {0.0001f, 1.0f, 0.0f}, true, {0, 1, 0}},
        {3, {0.0f, 3.0f, 0.0f}, true, {0, -1, 0}},
        {1, {-2.0f, 0.0f, 0.0f}, true, {-1, 0, 0}},
        {0, {0.0f, 0.0f, 1.0f}, false, {1, 0, 0}},
        {2, {0.04f, 1.0f, 0.0f}, true, {0, 1, 0}},
        {2, {0.05f, 1.0f, 0.0f}, false, {0, 1, 0}},
        {5, {0.0f, 0.0f, 0.0f}, false, {0, 0, -1}},
        {9, {0.0f, 0.0f, 1.0f}, false, {0, 0, 0}},
        {-1, {1.0f, 0.0f, 0.0f}, false, {0, 0, 0}},
        // A view vector of any nonzero length: its squared length leaves the float range.
        {4, {0.0f, 0.0f, -1e20f}, true, {0, 0, 1}},
        {2, {0.0f, 1e-25f, 0.0f}, true, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.iAxis);
        Attach();
        host.View3D().SetViewVector(c.view);
        settings->SetUpVector(c.iAxis);
        settings->SetLockUpVectorEnabled(1);
        EXPECT_EQ(Count("camera.SetLookAtPoint"), c.parallel ? 1u : 0u);
        EXPECT_EQ(host.Camera().UpDirection(), c.up);
        if (c.parallel) {
            fakes::Vec3 eye{0.0f, 0.0f, 10.0f};
            // Moving each component one place round keeps the length but leaves the axis. The view
            // (-2, 0, 0) becomes (0, 0, -2), so the camera at (0, 0, 10) looks at (0, 0, 12).
            fakes::Vec3 w{c.view.y, c.view.z, c.view.x};
            EXPECT_EQ(host.Camera().LookAtPoint(),
                      (fakes::Vec3{eye.x - w.x, eye.y - w.y, eye.z - w.z}));
        }
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(UpVectorTest, SwitchingOffTouchesNoCamera) {
    Attach();
    EXPECT_EQ(settings->SetLockUpVectorEnabled(0), S_OK);
    // Unlocking keeps the camera as it is, so the object does not even ask the view for it.
    EXPECT_THAT(host.Log().Strings(),
                ElementsAre("view3D.SetLockUpVector(0)", "viewObjects.Redraw()"));
}

TEST_F(UpVectorTest, FailingCameraIsReturnedAndKeepsTheSetting) {
    // The second pass returns a failure together with a camera pointer. The object must release
    // that reference and still report the error.
    for (bool bHandOut : {false, true}) {
        Attach();
        host.View3D().SetResult("GetCamera", E_ACCESSDENIED);
        host.View3D().HandOutCameraOnFailure(bHandOut);
        EXPECT_EQ(settings->SetLockUpVectorEnabled(1), E_ACCESSDENIED);
        // Starting from 1 shows that the getter wrote the 0.
        LONG enabled = 1;
        settings->GetLockUpVectorEnabled(&enabled);
        EXPECT_EQ(enabled, 0);
        EXPECT_EQ(Count("view3D.SetLockUpVector"), 0u);
        EXPECT_EQ(host.Camera().RefCount(), 0u) << "a camera handed out anyway is released";
        // The fake host is reused by the next pass, so the forced failure has to be taken back.
        host.View3D().SetResult("GetCamera", S_OK);
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(UpVectorTest, AHostWithoutACameraStillGetsTheLock) {
    Attach();
    // Success with a null camera is not an error: the camera steps fall away, and the lock still
    // goes to the view.
    host.View3D().SetCamera(nullptr);
    EXPECT_EQ(settings->SetLockUpVectorEnabled(1), S_OK);
    EXPECT_EQ(Count("view3D.SetLockUpVector"), 1u);
}

TEST_F(UpVectorTest, WithoutAViewTheLockIsStoredAndAppliedOnAttachment) {
    Create();
    ClearLog();
    settings->SetUpVector(2);
    EXPECT_EQ(settings->SetLockUpVectorEnabled(1), S_OK);
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
    // Attaching the view applies the stored pair, axis 2 as (0, 1, 0) and the lock as 1, without
    // another call to the settings.
    site->SetView3DObjectInterface(host.ViewObjectsUnknown());
    EXPECT_EQ(host.Camera().UpDirection(), (fakes::Vec3{0, 1, 0}));
    EXPECT_EQ(host.Log().Find("view3D.SetLockUpVector")->Int(0), 1);
}

TEST_F(UpVectorTest, TheAxisAloneNeverReachesTheHost) {
    Attach();
    EXPECT_EQ(settings->SetUpVector(7), S_OK);
    INT axis = 0;
    EXPECT_EQ(settings->GetUpVector(&axis), S_OK);
    // The number is stored unchecked, so 7 comes back although it names no axis.
    EXPECT_EQ(axis, 7);
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
    EXPECT_EQ(settings->GetUpVector(nullptr), E_INVALIDARG);
    EXPECT_EQ(settings->GetLockUpVectorEnabled(nullptr), E_INVALIDARG);
}

} // namespace
} // namespace gyro::test
