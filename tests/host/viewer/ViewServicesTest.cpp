// The view objects, the 3D view and the camera: references, the camera before and
// after an engine works on the view, and the up-vector lock as a navigation mode
// applies it.
#include "ViewerFixture.h"

#include "host/engine/ViewMapping.h"

namespace gyro::test {
namespace {

TEST_F(ViewerTest, GettersHandOutReferencesAndQueriesKeepEachObjectsIdentity) {
    ComPtr<IView3D> pView;
    ASSERT_EQ(pViewObjects->Get3DView(pView.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ICamera> pCamera, pAgain;
    ASSERT_EQ(pView->GetCamera(pCamera.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(pView->GetCamera(pAgain.ReleaseAndGetAddressOf()), S_OK);
    // Asking twice gives the same camera object, not a fresh wrapper for each call.
    EXPECT_EQ(pCamera, pAgain);

    ComPtr<I3DDisplayConfig> pConfig;
    ASSERT_EQ(pMeshwerk.As(&pConfig), S_OK);
    ComPtr<IMeshwerkView> pBack;
    ASSERT_EQ(pConfig.As(&pBack), S_OK);
    // The cast picks the interface to compare, since the address of one interface within an object
    // can differ from that of another.
    EXPECT_EQ(pBack.Get(), static_cast<IMeshwerkView*>(pMeshwerk.Get()));
    ComPtr<IUnknown> pUnknownA, pUnknownB;
    ASSERT_EQ(pConfig.As(&pUnknownA), S_OK);
    ASSERT_EQ(pMeshwerk.As(&pUnknownB), S_OK);
    // COM defines identity by IUnknown: whichever interface of an object is asked, the answer must
    // be the same pointer.
    EXPECT_EQ(pUnknownA, pUnknownB);

    ComPtr<IGyroViewContext> pContext;
    ASSERT_EQ(pViewObjects.As(&pContext), S_OK);
    EngineView* pEngineView = nullptr;
    ASSERT_EQ(pContext->GetEngineView(&pEngineView), S_OK);
    EXPECT_EQ(pEngineView, pState.get());
    ComPtr<INavManager> pNotHere;
    // A failed query has to leave the pointer empty as well as return the error.
    EXPECT_EQ(pViewObjects.As(&pNotHere), E_NOINTERFACE);
    EXPECT_FALSE(pNotHere);

    EXPECT_EQ(pViewObjects->Get3DView(nullptr), E_INVALIDARG);
    EXPECT_EQ(pView->GetCamera(nullptr), E_INVALIDARG);
    EXPECT_EQ(pView->GetViewVector(nullptr, nullptr, nullptr), E_INVALIDARG);
}

TEST_F(ViewerTest, TheViewsCameraPassesToTheEngineAndBackWhenItLetsGo) {
    // The camera is set before the engine is attached, so the engine can only have it from the
    // view.
    Place({1, 2, 9}, {1, 2, 0});
    AttachEngine();
    EXPECT_EQ(pState->Engine()->ViewCamera().eye, (Vec3d{1, 2, 9}));
    EXPECT_DOUBLE_EQ(Cam().aspect, 800.0 / 600.0);

    pEngine->Rotate(0.3f, 0.1f, 0);
    // The engine did the turning, yet the view's camera shows it: while attached, both speak of
    // the same camera.
    Camera moved = Cam();
    EXPECT_NE(moved.eye, (Vec3d{1, 2, 9}));
    Place(moved.eye + Vec3d{0, 0, 1}, moved.target); // through the engine while attached
    // Copied now, because the engine is gone after the detach and its last camera is what the view
    // must keep.
    Camera last = pState->Engine()->ViewCamera();

    int iBefore = iFrameRequests;
    DetachEngine();
    EXPECT_FALSE(pState->Engine());
    EXPECT_EQ(Cam().eye, last.eye);
    EXPECT_GT(iFrameRequests, iBefore);
}

TEST_F(ViewerTest, RedrawOnlyAsksForAFrame) {
    int iBefore = iFrameRequests;
    EXPECT_EQ(pViewObjects->Redraw(), S_OK);
    EXPECT_EQ(pViewObjects->Redraw(), S_OK);
    // Two calls make two requests; the view does not merge them.
    EXPECT_EQ(iFrameRequests, iBefore + 2);
}

TEST_F(ViewerTest, HostFitAllShowsTheWholeSceneWithoutAnEngine) {
    pState->SetScene(CubeScene({10, 0, 0}, 2));
    Place({0, 0, 50}, {0, 0, 0});
    pState->FitAll();
    ExpectNear(Cam().target, {10, 0, 0}, 1e-9);
    // Fitting moves the target and the distance but keeps the direction of view.
    EXPECT_EQ(Cam().ViewDir(), (Vec3d{0, 0, -1}));
    // The bounding sphere (radius sqrt(3)) fits the vertical field of view.
    EXPECT_LT(Cam().Distance(), 10);
    // Distance times the tangent of half the angle is half the height visible at the target. It
    // must reach sqrt(3), about 1.73, while the bound above keeps the camera from backing off
    // needlessly far.
    EXPECT_GE(Cam().Distance() * Cam().TanHalfFovY(), std::sqrt(3.0) - 1e-9);
}

// The navigation mode's lock: read the view vector and the eye, turn the view away from
// the axis by setting the look-at point relative to the eye, set the up direction,
// then lock.
class UpLockTest : public ViewerTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        pState->SetScene(CubeScene(Origin(), 1));
        AttachEngine();
        ASSERT_EQ(pViewObjects->Get3DView(pView.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(pView->GetCamera(pCamera.ReleaseAndGetAddressOf()), S_OK);
    }
    // With the parameter at 1e6 the whole scene sits far out on all three axes, where floats are
    // 0.0625 apart.
    Vec3d Origin() const { return {GetParam(), GetParam(), -GetParam()}; }

    void LockTo(Vec3d u) {
        FLOAT v[3], e[3];
        pView->GetViewVector(&v[0], &v[1], &v[2]);
        // The absolute cosine of the angle between the view and the axis. Both ways along the axis
        // count alike, and u is taken to have length 1.
        double c = std::abs(v[0] * u.x + v[1] * u.y + v[2] * u.z) /
                   std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A cosine within 0.001 of 1 means less than about 2.6 degrees off the axis, where the up
        // direction would be almost parallel to the view and could not define a level camera.
        if (std::abs(c - 1) <= 0.001) {
            pCamera->GetEyePosition(&e[0], &e[1], &e[2]);
            // Moves the view's components round by one place and negates them. For v = (0, 0,
            // -5.3) the offset becomes (0, 5.3, 0), at right angles to the old view and just as
            // long.
            pCamera->SetLookAtPoint(e[0] - v[1], e[1] - v[2], e[2] - v[0]);
        }
        // The up direction comes before the lock, which takes it as the axis to hold.
        pCamera->SetUpDirection(static_cast<FLOAT>(u.x), static_cast<FLOAT>(u.y),
                                static_cast<FLOAT>(u.z));
        pView->SetLockUpVector(TRUE);
    }

    ComPtr<IView3D> pView;
    ComPtr<ICamera> pCamera;
};

INSTANTIATE_TEST_SUITE_P(Origins, UpLockTest, ::testing::Values(0.0, 1e6));

TEST_P(UpLockTest, AViewAlongTheAxisTurnsAtRightAnglesToItKeepingTheEyeExactly) {
    Place(Origin() + Vec3d{0, 0, 5.3}, Origin(), {0, 1, 0}); // looking along -Z
    Vec3d eye = Cam().eye;
    LockTo({0, 0, 1});
    EXPECT_EQ(Cam().eye, eye);
    // The new look-at point is 5.3 along +Y from the eye, as near as the mode's floats
    // can say it (0.06 apart a million units out); the eye's own rounding is not added,
    // so the view stays exactly level.
    Vec3d offset = Cam().target - eye;
    // Exactly zero, not merely near it: a trace of z here would tilt the view off level.
    EXPECT_EQ(offset.x, 0);
    EXPECT_EQ(offset.z, 0);
    EXPECT_NEAR(offset.y, 5.3, std::max(1e-6, GetParam() * 6e-8));
    ExpectNear(Cam().up, {0, 0, 1}, 1e-12);
    ASSERT_TRUE(pState->LockedUpAxis());
    ExpectNear(*pState->LockedUpAxis(), {0, 0, 1}, 1e-12);
}

TEST_P(UpLockTest, WhileLockedRotationsKeepTheCameraUprightAndUnlockingFreesIt) {
    // The cosine to the Y axis is 1 / sqrt(26), about 0.2, so LockTo leaves the view alone and
    // only sets the axis and locks.
    Place(Origin() + Vec3d{3, 1, 4}, Origin(), {0, 1, 0});
    LockTo({0, 1, 0});
    for (int i = 0; i < 50; ++i)
        pEngine->Rotate(0.05f, 0.03f, 0);
    CameraFrame frame = Cam().Frame();
    // A right vector without a y part means a level horizon. The check on up then rules out a
    // camera that is level but upside down.
    EXPECT_NEAR(frame.right.y, 0, 1e-9) << "the camera rolled";
    EXPECT_GT(frame.up.y, 0);

    pView->SetLockUpVector(FALSE);
    EXPECT_FALSE(pState->LockedUpAxis());
}

TEST_F(ViewerTest, ALockWithAZeroAxisKeepsNothingUpright) {
    AttachEngine();
    ComPtr<IView3D> pView;
    ComPtr<ICamera> pCamera;
    pViewObjects->Get3DView(pView.ReleaseAndGetAddressOf());
    pView->GetCamera(pCamera.ReleaseAndGetAddressOf());
    Camera before = Cam();
    pCamera->SetUpDirection(0, 0, 0);
    pView->SetLockUpVector(TRUE);
    // The lock itself is on, but a zero vector gives no axis to hold, and the camera keeps the up
    // direction it had.
    EXPECT_TRUE(pState->IsUpLocked());
    EXPECT_FALSE(pState->LockedUpAxis());
    EXPECT_EQ(Cam().up, before.up);
}

TEST_F(ViewerTest, TheViewVectorPointsFromTheEyeToTheTarget) {
    // The up direction is Z because the view runs along -Y, and the two must not be parallel.
    Place({1, 2, 3}, {1, 0, 3}, {0, 0, 1});
    ComPtr<IView3D> pView;
    pViewObjects->Get3DView(pView.ReleaseAndGetAddressOf());
    FLOAT x = 9, y = 9, z = 9;
    ASSERT_EQ(pView->GetViewVector(&x, &y, &z), S_OK);
    EXPECT_EQ(x, 0.0f);
    // The vector is target minus eye at full length, here 2, and is not normalized.
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(ViewerTest, TheRenderingViewReportsItsSensorScaleAndDisplayModes) {
    SHORT sHas = 0;
    FLOAT fScale = 0;
    ASSERT_EQ(pMeshwerk->HasSensorScale(&sHas), S_OK);
    ASSERT_EQ(pMeshwerk->GetSensorScale(&fScale), S_OK);
    EXPECT_EQ(sHas, 1);
    EXPECT_EQ(fScale, 10.0f);
    // A scale of zero counts as having none.
    pState->SetSensorScale(0);
    pMeshwerk->HasSensorScale(&sHas);
    EXPECT_EQ(sHas, 0);

    // 7 is neither TRUE nor FALSE, so the checks show that the calls wrote their answers.
    BOOL bLayout = 7, bImmersive = 7;
    pMeshwerk->IsLayoutMode(&bLayout);
    pMeshwerk->IsImmersiveMode(&bImmersive);
    EXPECT_EQ(bLayout, FALSE);
    EXPECT_EQ(bImmersive, FALSE);
    pState->SetImmersiveMode(true);
    pMeshwerk->IsImmersiveMode(&bImmersive);
    EXPECT_EQ(bImmersive, TRUE);
    EXPECT_EQ(pMeshwerk->IsLayoutMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(pMeshwerk->HasSensorScale(nullptr), E_INVALIDARG);
}

} // namespace
} // namespace gyro::test
