// The view history, animated transitions and accelerated steps.
#include "TestView.h"

#include "host/engine/Orbit.h"
#include "include/gyrospect/NavigationMode.h"

#include <gtest/gtest.h>

namespace gyro::test {
namespace {

// The tests here run on a clock they set by hand: view.m_now gives the time at which a transition
// starts, and Tick passes the engine a later time. Cameras that differ only in x stand for
// different views, so a test can tell which one is shown by comparing Shown with At. The history
// tests move between saved cameras at once, the transition tests do the same with animation
// switched on, and the last group registers a timer sink that calls back into the engine during a
// tick.
class EngineFixture : public ::testing::Test {
protected:
    Camera Shown() const { return engine.pCpp->ViewCamera(); }
    Camera At(double x) const {
        Camera c;
        c.eye = {x, 0, 5};
        c.target = {x, 0, 0};
        // Matches the 800 x 600 view, so that a camera read back from the engine can be compared
        // with this one exactly.
        c.aspect = 800.0 / 600.0;
        return c;
    }
    void Show(double x) { engine.pCpp->SetViewCamera(At(x)); }
    LONG Count() {
        // Starts at a value that is no valid count, so a call that fails to write its output is
        // noticed. Index does the same.
        LONG n = -1;
        engine.pHistory->GetViewCount(&n);
        return n;
    }
    LONG Index() {
        LONG i = -1;
        engine.pHistory->GetCurrentViewIndex(&i);
        return i;
    }

    TestView view;
    AttachedEngine engine{view};
};

using HistoryTest = EngineFixture;

TEST_F(HistoryTest, PreviousAndNextRestoreSavedCamerasAndSavingDropsTheViewsAhead) {
    EXPECT_EQ(Count(), 0);
    // An empty history also reports index 0, so only the count tells it from a history with one
    // view.
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(engine.pHistory->PreviousView(), S_FALSE);
    for (double x : {1.0, 2.0, 3.0}) {
        Show(x);
        engine.pHistory->SaveView();
    }
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Index(), 2);

    EXPECT_EQ(engine.pHistory->PreviousView(), S_OK);
    EXPECT_EQ(Shown(), At(2));
    engine.pHistory->PreviousView();
    EXPECT_EQ(Shown(), At(1));
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(engine.pHistory->PreviousView(), S_FALSE);
    EXPECT_EQ(Shown(), At(1));

    // The history is 1, 2, 3 with the index back at 1. Saving the view at 4 cuts off what lies
    // ahead and appends, which gives 1, 2, 4: still three views, with the index at 2.
    engine.pHistory->NextView();
    EXPECT_EQ(Shown(), At(2));
    Show(4);
    engine.pHistory->SaveView(); // the view at 3 is gone, as in a browser
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(engine.pHistory->NextView(), S_FALSE);
    engine.pHistory->PreviousView();
    EXPECT_EQ(Shown(), At(2));
}

TEST_F(HistoryTest, SavingTheViewShownAddsNothing) {
    Show(1);
    engine.pHistory->SaveView();
    engine.pHistory->SaveView();
    EXPECT_EQ(Count(), 1);
    Show(2);
    engine.pHistory->SaveView();
    engine.pHistory->PreviousView();
    engine.pHistory->SaveView(); // the restored view: the one ahead stays reachable
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(engine.pHistory->NextView(), S_OK);
}

TEST_F(HistoryTest, NullOutPointersAreRefused) {
    EXPECT_EQ(engine.pHistory->GetViewCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(engine.pHistory->GetCurrentViewIndex(nullptr), E_INVALIDARG);
}

class TransitionTest : public EngineFixture {
protected:
    void SetUp() override {
        engine.pEngine->SetCameraTransitionsEnabled(TRUE);
        engine.pEngine->SetCameraTransitionTime(0.5f);
        Show(0);
        // Transitions started from here on run from 10 to 10.5.
        view.m_now = 10;
    }
};

TEST_F(TransitionTest, FitAllReachesTheEndCameraAtTheSetTime) {
    Camera start = Shown();
    engine.pEngine->FitAll();
    // Starting a transition does not move the camera; the first tick does.
    EXPECT_EQ(Shown(), start);
    ASSERT_TRUE(engine.pCpp->IsTransitionRunning());

    engine.pCpp->Tick(10.25);
    double halfway = Shown().Distance();
    EXPECT_LT(halfway, start.Distance());
    // Exactly start plus duration: the end time itself already counts as finished.
    engine.pCpp->Tick(10.5);
    EXPECT_FALSE(engine.pCpp->IsTransitionRunning());
    Camera end = Shown();
    EXPECT_LT(end.Distance(), halfway);

    // The same move without transitions lands there at once.
    engine.pEngine->SetCameraTransitionsEnabled(FALSE);
    Show(0);
    engine.pEngine->FitAll();
    EXPECT_FALSE(engine.pCpp->IsTransitionRunning());
    ExpectNear(Shown().eye, end.eye, 1e-12);
}

TEST_F(TransitionTest, HistoryRestoresAnimateAndSavingMidwaySavesTheDestination) {
    engine.pHistory->SaveView();
    engine.pEngine->Seek(400, 300, 0.5f, FALSE, 0);
    engine.pCpp->Tick(10.1);
    // Saved at 10.1 while the camera is still on its way. The comparison at the end of the test
    // shows that the entry holds the camera the seek was heading for.
    engine.pHistory->SaveView();
    engine.pCpp->Tick(10.6);
    Camera sought = Shown();

    engine.pHistory->PreviousView();
    EXPECT_TRUE(engine.pCpp->IsTransitionRunning());
    engine.pCpp->Tick(11);
    EXPECT_EQ(Shown(), At(0));
    // Moves the clock on, so that the next transition starts at 11 and is over at 11.5.
    view.m_now = 11;
    engine.pHistory->NextView();
    engine.pCpp->Tick(11.5);
    EXPECT_EQ(Shown(), sought);
}

TEST_F(TransitionTest, ADragEndsTheTransitionAtItsDestinationAndNeverAnimates) {
    engine.pEngine->FitAll();
    engine.pEngine->Zoom(0.5f);
    EXPECT_FALSE(engine.pCpp->IsTransitionRunning());
    engine.pEngine->FitAll();
    engine.pCpp->Tick(10.5);
    double fitted = Shown().Distance();
    // The last two calls are the point: FitAll heads back to the fitted distance and the drag cuts
    // it short. Zooming from the destination gives fitted * exp(-0.6); zooming from the camera
    // shown at that moment would give fitted * exp(-1.2).
    engine.pEngine->Zoom(0.5f);
    engine.pEngine->FitAll();
    engine.pEngine->Zoom(0.5f);
    EXPECT_NEAR(Shown().Distance(), fitted * std::exp(-0.6), 1e-12);
}

TEST_F(TransitionTest, TurntableLockHoldsDuringTheTransition) {
    view.m_lockedAxis = Vec3d{0, 1, 0};
    Camera tilted = At(0);
    tilted.eye = {3, 4, 5};
    engine.pCpp->SetViewCamera(tilted);
    engine.pHistory->SaveView();
    Show(2);
    engine.pHistory->SaveView();
    engine.pHistory->PreviousView();
    // Ticks at 10.05 to 10.45, all before the end at 10.5, so each one checks a camera in between
    // and not the final one.
    for (double t = 10.05; t < 10.5; t += 0.1) {
        engine.pCpp->Tick(t);
        EXPECT_EQ(Shown().up, (Vec3d{0, 1, 0}));
    }
}

// A sink standing in for the component's accelerated drag: one step at each tick.
class StepSink final : public INavTimerSink {
public:
    // Keeps a plain pointer without a reference, so the engine has to outlive the sink.
    explicit StepSink(INavEngine* pEngine) : m_pEngine(pEngine) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are kept but nothing is deleted at zero, because the sinks live on the stack.
    // Each test therefore removes its sink before the sink goes out of scope.
    ULONG AddRef() override { return ++m_cRef; }
    ULONG Release() override { return --m_cRef; }
    // Calls back into the engine while it is inside Tick, which is how the engine can tell an
    // accelerated step from a plain one.
    HRESULT NavTimer(FLOAT) override { return m_pEngine->Rotate(0.2f, 0, 0); }

    ULONG m_cRef = 0;

private:
    INavEngine* m_pEngine;
};

using AccelTest = EngineFixture;

TEST_F(AccelTest, AcceleratedStepsMoveBySteadyScaledStepsAtEachTick) {
    Show(0);
    engine.pEngine->SetAccelDefaultMode(TRUE);
    engine.pEngine->SetAccelMultiplier(3.0f);
    StepSink sink(engine.pEngine.Get());
    engine.pServices->AddTimerSink(&sink);
    // 0.2 * 3 / 30 is 0.02 view units per tick, a tenth of the step the sink asks for.
    double perTick = 0.2f * 3.0 / 30 * kRadiansPerViewUnit;
    for (int i = 1; i <= 4; ++i) {
        engine.pCpp->Tick(i / 60.0);
        // A positive step swings the eye from +Z towards -X, so negating x gives the turned angle
        // as a positive number.
        double angle = std::atan2(-Shown().eye.x, Shown().eye.z);
        EXPECT_NEAR(angle, i * perTick, 1e-9) << "tick " << i;
    }
    engine.pServices->RemoveTimerSink(&sink);

    // Outside ticks, and with the default mode off, steps are taken as they come.
    Show(0);
    // The default mode is still on, but the call does not come from a tick, so the full 0.2
    // applies.
    engine.pEngine->Rotate(0.2f, 0, 0);
    EXPECT_NEAR(std::atan2(-Shown().eye.x, Shown().eye.z), 0.2f * kRadiansPerViewUnit, 1e-9);
    Show(0);
    engine.pEngine->SetAccelDefaultMode(FALSE);
    engine.pServices->AddTimerSink(&sink);
    engine.pCpp->Tick(1);
    EXPECT_NEAR(std::atan2(-Shown().eye.x, Shown().eye.z), 0.2f * kRadiansPerViewUnit, 1e-9);
    engine.pServices->RemoveTimerSink(&sink);
}

// The viewer ticks the engine only while it asks: a registered sink and a running
// transition ask, and an engine with neither needs no ticks.
TEST_F(AccelTest, TheEngineAsksForTicksOnlyWhileItHasWorkForThem) {
    Show(0);
    EXPECT_FALSE(engine.pCpp->NeedsTicks());
    StepSink sink(engine.pEngine.Get());
    // Counted from here because attaching and showing a camera may already have asked.
    int requests = view.m_tickRequests;
    engine.pServices->AddTimerSink(&sink);
    EXPECT_EQ(view.m_tickRequests, requests + 1);
    EXPECT_TRUE(engine.pCpp->NeedsTicks());
    engine.pServices->RemoveTimerSink(&sink);
    EXPECT_FALSE(engine.pCpp->NeedsTicks());

    engine.pEngine->SetCameraTransitionsEnabled(TRUE);
    engine.pEngine->SetCameraTransitionTime(0.5f);
    view.m_now = 10;
    requests = view.m_tickRequests;
    engine.pEngine->FitAll();
    EXPECT_EQ(view.m_tickRequests, requests + 1);
    EXPECT_TRUE(engine.pCpp->NeedsTicks());
    // One second is past the 0.5 second transition, so this single tick finishes it.
    engine.pCpp->Tick(view.m_now + 1.0);
    EXPECT_FALSE(engine.pCpp->NeedsTicks()) << "the transition is over";
}

} // namespace
} // namespace gyro::test
