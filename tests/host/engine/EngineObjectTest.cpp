// The engine as a COM object: creation, interfaces, attachment to a view, input it
// refuses, the overlays, and the viewer's camera accessors.
#include "TestView.h"

#include "host/engine/ViewMapping.h"
#include "include/gyrospect/Ids.h"
#include "platform/okucom/OKUComCreate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace gyro::test {
namespace {

// The tests drive the engine through its COM interfaces and through the C++ object behind them,
// with a TestView standing in for the window it is attached to. Each one makes calls and then
// reads the result code, the camera, the overlay state, or the attachment and redraw counters that
// the view keeps. The camera is the state that most calls share, so tests that need a known start
// put one back with SetViewCamera. The gesture and far-from-origin tests build their own views,
// because they need other scene positions and sizes.
TEST(EngineObjectTest, AnswersItsInterfacesWithOneIdentity) {
    ComPtr<INavEngine> pEngine;
    ASSERT_EQ(CreateNavEngine(IID_INavEngine, pEngine.ReleaseAndGetVoidAddress()), S_OK);
    ComPtr<IUnknown> a, b;
    ComPtr<IViewHistory> pHistory;
    EXPECT_EQ(pEngine.As(&a), S_OK);
    EXPECT_EQ(pEngine.As(&pHistory), S_OK);
    EXPECT_EQ(pHistory.As(&b), S_OK);
    // COM identity: asking for IUnknown must give the same pointer from whichever interface one
    // starts, since callers compare these pointers to tell whether two interfaces belong to one
    // object.
    EXPECT_EQ(a.Get(), b.Get());
    // Starts non-null, so the null check below proves that the failed query cleared the pointer.
    void* p = &a;
    EXPECT_EQ(pEngine->QueryInterface(IID_IClassFactory, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
}

TEST(EngineObjectTest, ClassObjectRefusesAggregationAndServesTheCreationLibrary) {
    ComPtr<IClassFactory> factory = CreateNavEngineClassFactory();
    ComPtr<INavEngine> pEngine;
    // Only serves as a non-null outer object; the cast selects which of its interfaces is passed
    // on as the IUnknown.
    TestView outer;
    EXPECT_EQ(factory->CreateInstance(static_cast<IGyroViewContext*>(&outer), IID_INavEngine,
                                      pEngine.ReleaseAndGetVoidAddress()),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_INavEngine, nullptr), E_POINTER);

    DWORD cookie = 0;
    // The class stays registered until it is revoked by its cookie, so the test ends with the
    // revocation and leaves nothing behind for later tests in the process. Without a registration
    // the rest would have nothing to create, hence the ASSERT.
    ASSERT_EQ(OKURegisterClassObject(CLSID_NavEngine, factory.Get(), &cookie), S_OK);
    EXPECT_EQ(OKUCoCreateInstance(CLSID_NavEngine, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_INavEngineServices, pEngine.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_TRUE(pEngine);
    EXPECT_EQ(OKURevokeClassObject(cookie), S_OK);
}

TEST(EngineObjectTest, AttachesToTheViewItIsHandedAndLetsGoWhenDestroyed) {
    // Both views are declared outside the block, so they outlive the engine and can be inspected
    // after its destructor has run.
    TestView first, second;
    {
        AttachedEngine engine(first);
        EXPECT_EQ(first.m_pAttached, engine.pCpp);
        EXPECT_GT(first.m_cRef, 0u);
        EXPECT_EQ(engine.pEngine->SetView3DObjects(nullptr), E_INVALIDARG);

        // Another engine is a valid COM object but no view, so the call has to fail on the missing
        // interface and not on a null pointer.
        ComPtr<INavEngine> foreign;
        CreateNavEngine(IID_INavEngine, foreign.ReleaseAndGetVoidAddress());
        EXPECT_EQ(engine.pEngine->SetView3DObjects(foreign.Get()), E_NOINTERFACE);
        EXPECT_EQ(first.m_pAttached, engine.pCpp); // still on its view

        // Moving to another view must clear the pointer the old view holds and give back every
        // reference to it; a count left above zero would be a leak.
        EXPECT_EQ(engine.pEngine->SetView3DObjects(static_cast<IGyroViewContext*>(&second)), S_OK);
        EXPECT_EQ(first.m_pAttached, nullptr);
        EXPECT_EQ(first.m_cRef, 0u);
        EXPECT_EQ(second.m_pAttached, engine.pCpp);
    }
    EXPECT_EQ(second.m_pAttached, nullptr);
    EXPECT_EQ(second.m_cRef, 0u);
}

class EngineTest : public ::testing::Test {
protected:
    // Returns a reference to the engine's current camera, so a test that wants the earlier state
    // has to copy it before the next call.
    const Camera& Cam() const { return engine.pCpp->ViewCamera(); }

    // The order of these two matters: the engine attaches to the view in its initializer, and
    // members are destroyed in reverse, so the engine lets go while the view still exists.
    TestView view;
    AttachedEngine engine{view};
};

TEST_F(EngineTest, NonFiniteStepsLeaveTheCameraAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Camera before = Cam();
    EXPECT_EQ(engine.pEngine->Rotate(nan, 0, 0), E_INVALIDARG);
    EXPECT_EQ(engine.pEngine->Rotate(0, 0, inf), E_INVALIDARG);
    EXPECT_EQ(engine.pEngine->Zoom(-inf), E_INVALIDARG);
    EXPECT_EQ(engine.pEngine->Pan(0, nan), E_INVALIDARG);
    EXPECT_EQ(engine.pEngine->ZoomArea(0, 0, nan, 1), E_INVALIDARG);
    engine.pEngine->SetAccelMultiplier(nan);
    engine.pEngine->SetCameraTransitionTime(nan);
    engine.pEngine->Seek(400, 300, nan, FALSE, 0); // a look at the point, not a NaN distance
    EXPECT_TRUE(IsFinite(Cam().eye));
    // The Seek above really moves the camera, so the starting camera is put back before the calls
    // that must leave it unchanged.
    engine.pCpp->SetViewCamera(before);
    engine.pCpp->SetLookAtPoint({nan, 0, 0});
    // Neither up vector gives a usable frame: the zero vector has no direction, and one parallel
    // to the line of sight leaves the sideways axis undefined. Both must be ignored.
    engine.pCpp->SetUpDirection({0, 0, 0});
    engine.pCpp->SetUpDirection(Cam().target - Cam().eye);
    engine.pCpp->ZoomAtPixel(nan, 1, 1);
    Camera broken = before;
    // A field of view of zero has no extent to map pixels onto, so the whole camera is refused and
    // not just this field.
    broken.fovYDegrees = 0;
    engine.pCpp->SetViewCamera(broken);
    EXPECT_EQ(Cam(), before);
}

// Gestures that brought the eye onto the target, where the next dolly divided zero
// by zero: each step must leave a camera that still looks somewhere.
TEST(UsableCameraTest, NoGestureBringsTheEyeOntoTheTarget) {
    using Gesture = std::function<void(AttachedEngine&)>;
    // One scene, given by the centre and edge of its cube, and the gestures performed on it in
    // turn. Each step starts from the camera the one before it left.
    struct Case {
        const char* name;
        Vec3d center;
        double edge;
        std::vector<Gesture> steps;
    };
    auto zoomIn = [](AttachedEngine& e) {
        // A step of 1 scales the distance by exp(-1.2), so 40 of them without a lower limit would
        // scale it by exp(-48), about 1e-21.
        for (int i = 0; i < 40; ++i)
            e.pEngine->Zoom(1.0f);
    };
    auto wheel = [](AttachedEngine& e) { e.pCpp->ZoomAtPixel(400, 300, 0.5); };
    auto rotate = [](AttachedEngine& e) {
        for (int i = 0; i < 50; ++i)
            e.pEngine->Rotate(0.1f, 0.05f, 0);
    };
    auto fit = [](AttachedEngine& e) { e.pEngine->FitAll(); };
    // At 1e8 neighbouring doubles lie about 1.5e-8 apart, so a cube with an edge of 1e-6 is only
    // some 67 of them wide. An eye that comes much closer than that rounds onto the target.
    const Case cases[] = {
        {"look at a point next to the eye",
         {},
         1,
         {[](AttachedEngine& e) {
              // The square of 1e-200 underflows to zero, so a length taken from squared components
              // is 0 even where the two points differ.
              e.pCpp->SetLookAtPoint(e.pCpp->ViewCamera().eye + Vec3d{1e-200, 0, 0});
          },
          wheel}},
        {"zoom all the way into a small model far out",
         {1e8, 1e8, 1e8},
         1e-6,
         {fit, zoomIn, rotate, wheel}},
        {"seek all the way onto a small model far out",
         {1e8, 1e8, 1e8},
         1e-6,
         {fit, [](AttachedEngine& e) { e.pEngine->Seek(400, 300, 1.0f, FALSE, 0); }, wheel}},
        {"zoom area onto a pixel of a small model far out",
         {1e8, 1e8, 1e8},
         1e-6,
         {fit,
          [](AttachedEngine& e) {
              // The view is 2 units high, so a rectangle 0.001 high asks for a 2000-fold
              // magnification each time, far more than the coordinates can resolve after a few
              // rounds.
              for (int i = 0; i < 10; ++i)
                  e.pEngine->ZoomArea(0, 0, 0.001f, 0.001f);
          },
          wheel}},
        {"pan far beyond the precision of the step",
         {},
         1,
         {[](AttachedEngine& e) { e.pEngine->Pan(1e30f, 0); }, zoomIn, wheel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView view(c.center, c.edge);
        AttachedEngine engine(view);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](engine);
            const Camera& cam = engine.pCpp->ViewCamera();
            // The direction between eye and target spans many units in the last place.
            double size = std::max(
                {std::abs(cam.target.x), std::abs(cam.target.y), std::abs(cam.target.z), 1e-300});
            // A NaN in any part makes its comparison false, so it counts as unusable too. With a
            // size of 1e8 the last condition asks for a distance above 1e-6.
            bool bUsable = IsFinite(cam.eye) && IsFinite(cam.target) &&
                           std::abs(Length(cam.ViewDir()) - 1) < 1e-9 &&
                           cam.Distance() / size > 1e-14;
            EXPECT_TRUE(bUsable) << "step " << i << ": distance " << cam.Distance() << " at "
                                 << size;
            // Later steps would start from a broken camera and only repeat the failure.
            if (!bUsable)
                break;
        }
    }
}

TEST_F(EngineTest, SeekPercentagesOutsideTheUsualRangeStayInFrontOfThePoint) {
    // A share p leaves (1 - p) of the distance, so 1 would end on the point and 7 would end behind
    // it, at -6 times the distance.
    for (float p : {1.0f, 7.0f, -0.5f}) {
        engine.pCpp->SetViewCamera(Camera{});
        engine.pEngine->Seek(400, 300, p, FALSE, 0);
        EXPECT_GT(Cam().Distance(), 0) << p;
        // Pixel (400, 300) lies half a pixel off the exact centre (399.5, 299.5), so the camera
        // turns very slightly and the tolerance allows for it.
        EXPECT_NEAR(Dot(Cam().ViewDir(), {0, 0, -1}), 1, 1e-5) << p;
        if (p < 0) { // no percentage: the camera looks at the point from where it is
            EXPECT_EQ(Cam().eye, Camera{}.eye);
        }
    }
}

TEST_F(EngineTest, PixelToViewIsIndependentOfTheWindowSize) {
    FLOAT x = 9, y = 9;
    engine.pEngine->PixelToView(399.5f, 299.5f, &x, &y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // Whole coordinates are pixel centres, so the corner lies half a pixel outside. View units
    // count half the window height as 1: 400 / 300 gives 4/3 across.
    engine.pEngine->PixelToView(-0.5f, -0.5f, &x, &y); // the top left corner
    EXPECT_NEAR(x, -4.0 / 3, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    // Both pixels lie an eighth of the way across: (100 - 400) / 300 and (200 - 800) / 600 are
    // both -1.
    FLOAT small = 0, large = 0;
    engine.pEngine->PixelToView(99.5f, 0, &small, &y);
    view.m_viewport = {1600, 1200};
    engine.pEngine->PixelToView(199.5f, 0, &large, &y);
    EXPECT_NEAR(small, large, 1e-6);

    EXPECT_EQ(engine.pEngine->PixelToView(0, 0, nullptr, &y), E_INVALIDARG);
    // Without a window area there is nothing to scale by. x still holds -4/3 here, so the zeros
    // below show that the failing call overwrites its outputs.
    view.m_viewport = {0, 0};
    EXPECT_EQ(engine.pEngine->PixelToView(10, 10, &x, &y), E_FAIL);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(EngineTest, OverlaysHoldWhatTheRendererDrawsAndOnlyChangesAskForFrames) {
    int redraws = view.m_redraws;
    // Both calls set what is already set, so neither may cost a frame.
    engine.pEngine->ShowCrosshairs(FALSE); // as every plain mouse move sends it
    engine.pEngine->SetCrosshairColor(0x00FFFFFF);
    EXPECT_EQ(view.m_redraws, redraws);

    engine.pEngine->ShowCrosshairs(TRUE);
    engine.pEngine->SetCrosshairColor(0x000000FF);
    engine.pEngine->SetCrosshairLineWidth(3);
    engine.pEngine->SetCrosshairPosition(120, 80);
    // Four setters, each with a new value, give one request each.
    EXPECT_EQ(view.m_redraws, redraws + 4);
    OverlayState o = engine.pCpp->Overlay();
    EXPECT_TRUE(o.crosshairs.bShown);
    EXPECT_EQ(o.crosshairs.crColor, 0x000000FFu);
    EXPECT_EQ(o.crosshairs.iLineWidth, 3);
    EXPECT_EQ(o.crosshairs.ptPosition, (POINT{120, 80}));

    // The rectangle spans the first and the last corner, (300, 200) and (250, 260). It is dragged
    // to the left, so the stored one has its sides swapped to keep left below right.
    engine.pEngine->DrawZoomRectangle(HWND{}, 300, 200, 300, 200, 250, 260);
    EXPECT_EQ(engine.pCpp->Overlay().zoomRectangle, (RECT{250, 200, 300, 260}));
    engine.pEngine->EraseZoomRectangle(HWND{}, 300, 200, 250, 260);
    EXPECT_FALSE(engine.pCpp->Overlay().zoomRectangle);
    redraws = view.m_redraws;
    // There is no rectangle left to erase, so no frame is requested.
    engine.pEngine->EraseZoomRectangle(HWND{}, 300, 200, 250, 260);
    EXPECT_EQ(view.m_redraws, redraws);
}

TEST_F(EngineTest, CameraChangesAndUpdateViewRequestFrames) {
    int redraws = view.m_redraws;
    engine.pEngine->Rotate(0.1f, 0, 0);
    engine.pEngine->Zoom(0.1f);
    engine.pEngine->Pan(0.1f, 0);
    engine.pEngine->UpdateView(TRUE, 0, TRUE);
    EXPECT_EQ(view.m_redraws, redraws + 4);
}

TEST_F(EngineTest, UpVectorLockSequenceOfTheViewerCamera) {
    // The lock on +Z while looking straight down -Z: the look-at point goes to the
    // eye minus w, with w the view vector's components turned, then up becomes +Z.
    Camera c;
    c.eye = {1, 2, 8};
    c.target = {1, 2, 3};
    engine.pCpp->SetViewCamera(c);
    Vec3d v = Cam().target - Cam().eye;
    Vec3d w{v.y, v.z, v.x};
    // Here v is (0, 0, -5) and w is (0, -5, 0), so the target becomes (1, 7, 8) and the view runs
    // along +Y at the same distance of 5. This has to come before the new up vector: +Z is still
    // parallel to the line of sight until then and would be ignored.
    engine.pCpp->SetLookAtPoint(Cam().eye - w);
    engine.pCpp->SetUpDirection({0, 0, 1});
    EXPECT_EQ(Cam().eye, c.eye);
    ExpectNear(Cam().ViewDir(), {0, 1, 0}, 1e-12);
    EXPECT_EQ(Cam().up, (Vec3d{0, 0, 1}));
    EXPECT_NEAR(Cam().Distance(), 5, 1e-12);
}

TEST_F(EngineTest, WheelZoomKeepsThePointUnderThePointer) {
    // The first pixel lies over the cube and the second beside it. With nothing under the pointer,
    // the point held in place is the one at the target's depth.
    for (bool bOnSurface : {true, false}) {
        engine.pCpp->SetViewCamera(Camera{});
        double px = bOnSurface ? 430 : 700, py = bOnSurface ? 280 : 100;
        Vec3d point = PointAtTargetDepth(Cam(), px, py, view.m_viewport);
        if (bOnSurface)
            point = view.Pick(ViewRay(Cam(), PixelToView(px, py, view.m_viewport)))->point;
        double distance = Cam().Distance();
        engine.pCpp->ZoomAtPixel(px, py, 0.5);
        Vec2d shown = ProjectToPixel(Cam(), point, view.m_viewport);
        EXPECT_NEAR(shown.x, px, 1e-6) << bOnSurface;
        EXPECT_NEAR(shown.y, py, 1e-6) << bOnSurface;
        // A step of 0.5 scales the distance by exp(-0.6), about 0.55, wherever the pointer is.
        EXPECT_NEAR(Cam().Distance(), distance * std::exp(-0.6), 1e-9);
    }
}

// A gesture of every kind, at the origin and a million units away: the camera
// relative to the scene ends the same.
Camera NavigateAround(Vec3d origin) {
    TestView view(origin);
    AttachedEngine engine(view);
    Camera c;
    // Off every axis and with the target beside the centre, so that an error in any one component
    // shows in the result.
    c.eye = origin + Vec3d{2, 1, 6};
    c.target = origin + Vec3d{0.1, 0, 0};
    engine.pCpp->SetViewCamera(c);
    engine.pEngine->Rotate(0.13f, -0.07f, 0);
    engine.pEngine->Zoom(0.31f);
    engine.pEngine->Pan(-0.05f, 0.02f);
    // Picks a point on the cube, so the next rotation turns about that point and not about the
    // target.
    engine.pEngine->SetRotationCenterAt(420, 310, 0);
    engine.pEngine->Rotate(-0.2f, 0.1f, 0);
    engine.pEngine->Seek(410, 290, 0.4f, FALSE, 0);
    engine.pEngine->ZoomArea(0.1f, -0.2f, -0.1f, 0.3f);
    engine.pCpp->ZoomAtPixel(380, 320, 0.4);
    Camera result = engine.pCpp->ViewCamera();
    // Taking the origin away again leaves the camera relative to the scene, which is what the two
    // runs can compare.
    result.eye -= origin;
    result.target -= origin;
    return result;
}

TEST(FarFromOriginTest, NavigationGivesTheSameCameraAMillionUnitsAway) {
    Camera near = NavigateAround({});
    Camera far = NavigateAround({1e6, -1e6, 1e6});
    // At 1e6 doubles are about 1.2e-10 apart, so 1e-8 of the distance leaves room for the rounding
    // of the whole gesture sequence but not for an error that grows with the coordinates.
    double scale = Length(near.eye - near.target);
    ExpectNear(far.eye, near.eye, 1e-8 * scale);
    ExpectNear(far.target, near.target, 1e-8 * scale);
    ExpectNear(Normalize(far.up), Normalize(near.up), 1e-8);
}

} // namespace
} // namespace gyro::test
