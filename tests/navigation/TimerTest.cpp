/*
 * Checks accelerated navigation, where timer ticks move the view and mouse moves only track the
 * pointer. A press registers the object as a timer sink with the fake host, each tick applies the
 * current offset from the anchor, and the final release removes the sink again. Ticks also read
 * the modifier keys, so an operation can change without a mouse message. The tests call the tick
 * by hand, which makes the number of steps exact.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimerTest : public GyrospectTest {
protected:
    void AttachAccelerated(SHORT nMode) {
        Attach(nMode);
        // One pixel counts as one view unit, so the steps in the log equal the pointer's offset
        // from the anchor.
        host.Engine().SetPixelToView([](FLOAT x, FLOAT y) { return std::pair(x, y); });
        settings->SetAccelDefaultMode(1);
        ClearLog();
    }
    void Tick(FLOAT fFramerate = 60.0f) { EXPECT_EQ(timer->NavTimer(fFramerate), S_OK); }
};

TEST_F(TimerTest, TicksMoveByTheOffsetFromTheAnchorLikeAJoystick) {
    AttachAccelerated(NAV_ROTATE);
    LeftDown(100, 100);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 1u);
    EXPECT_EQ(LeftDrag(120, 100), 1);
    EXPECT_EQ(Count("engine.Rotate"), 0u) << "moves only track the pointer";
    ClearLog();
    Tick();
    Tick();
    Tick();
    // The same 20 is applied on each tick, although the pointer no longer moves. BeginRotation
    // comes only with the second tick and is not repeated on the third.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Rotate(20, 0, 0)", "engine.UpdateView(0, 0, 0)",
                                           "engine.BeginRotation(0)", "engine.Rotate(20, 0, 0)",
                                           "engine.UpdateView(0, 0, 0)", "engine.Rotate(20, 0, 0)",
                                           "engine.UpdateView(0, 0, 0)"));
    EXPECT_EQ(Count("manager.GetModifierKeys"), 3u);
    LeftDrag(100, 100);
    ClearLog();
    Tick();
    // Back at the anchor the offset is zero: the engine still gets the step, but no view update
    // follows.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Rotate(0, 0, 0)"));
    LeftDrag(100, 90);
    Tick();
    ClearLog();
    EXPECT_EQ(LeftUp(100, 90), 1);
    // The sink is removed between saving the view and the closing update.
    EXPECT_THAT(MotionCalls(), ElementsAre("history.SaveView()", "services.RemoveTimerSink(<ptr>)",
                                           "engine.UpdateView(1, 0, 1)"));
}

TEST_F(TimerTest, AnyFrameRateMovesTheSame) {
    AttachAccelerated(NAV_PAN);
    LeftDown(100, 100);
    LeftDrag(90, 130);
    std::vector<std::vector<std::string>> perRate;
    // A rate of 0 is included because a step scaled by the rate, or divided by it, would show up
    // here. Pan suits the comparison, since it has no BeginRotation to make ticks differ.
    for (FLOAT fRate : {0.0f, 60.0f, 1000.0f}) {
        ClearLog();
        Tick(fRate);
        perRate.push_back(MotionCalls());
    }
    // The offset from (100, 100) to (90, 130) is (-10, 30).
    EXPECT_THAT(perRate[0], ElementsAre("engine.Pan(-10, 30)", "engine.UpdateView(0, 0, 0)"));
    EXPECT_EQ(perRate[1], perRate[0]);
    EXPECT_EQ(perRate[2], perRate[0]);
}

TEST_F(TimerTest, TheSinkLivesFromPressToTheReleaseThatEndsTheInteraction) {
    AttachAccelerated(NAV_ROTATE);
    LeftDown(100, 100);
    Mouse(WM_MBUTTONDOWN, 100, 100, MK_LBUTTON | MK_MBUTTON);
    Mouse(WM_MBUTTONUP, 100, 100, MK_LBUTTON);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 1u);
    LeftUp(100, 100);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 0u);
    LeftDown(100, 100);
    // The middle button's press and release add no calls here: the sink is tied to the whole
    // interaction, not to a single button.
    EXPECT_THAT(CallsTo("services"),
                ElementsAre("services.AddTimerSink(<ptr>)", "services.RemoveTimerSink(<ptr>)",
                            "services.AddTimerSink(<ptr>)"));
    ComPtr<INavTimerSink> pSink;
    ASSERT_EQ(unknown.As(&pSink), S_OK);
    // Comparing with the object's own INavTimerSink pointer proves that the registered sink is
    // this object and not just some sink.
    EXPECT_TRUE(host.Engine().HasTimerSink(pSink.Get()));
}

TEST_F(TimerTest, SwitchingAccelerationOffMidDragFallsBackToAPlainDrag) {
    AttachAccelerated(NAV_PAN);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    settings->SetAccelDefaultMode(0);
    ClearLog();
    Tick();
    EXPECT_THAT(MotionCalls(), IsEmpty()) << "the tick only reads the modifier flags";
    LeftDrag(115, 100);
    // The step is taken from the last tracked point, 115 - 110 = 5, and not from the anchor, which
    // would give 15. Moves made under acceleration still have to keep that point current.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Pan(5, 0)"));
    // The sink outlives the setting, and the release must remove it even though acceleration is
    // off by then.
    EXPECT_EQ(host.Engine().TimerSinkCount(), 1u);
    LeftUp(115, 100);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 0u);
}

TEST_F(TimerTest, AKeyEventRegistersTheSinkWithoutAButton) {
    AttachAccelerated(NAV_ROTATE);
    tagMSG key = fakes::MakeMsg(WM_KEYDOWN, 0, 0);
    LONG consumed = 1;
    events->NavKeyboardEvent(&consumed, &key, NAVKEY_SHIFT);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 1u);
    ClearLog();
    Tick();
    // With no button down, a tick has no operation to carry out and only polls the keys.
    EXPECT_THAT(host.Log().Strings(), ElementsAre("manager.GetModifierKeys()"));
}

TEST_F(TimerTest, ChangedModifierFlagsReselectTheOperationAtATick) {
    AttachAccelerated(NAV_ROTATE);
    LeftDown(100, 100);
    LeftDrag(100, 140);
    host.Manager().SetModifierKeys(NAVKEY_CONTROL);
    ClearLog();
    Tick();
    // The changed flag restarts the operation at (100, 140). Keeping the old anchor would zoom by
    // 40 at once.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Zoom(0)"))
        << "the zoom starts at the pointer, so its first step is zero";
    // The move carries the same flag as the manager reports, so the zoom goes on and the next
    // offset is 150 - 140 = 10.
    LeftDrag(100, 150, NAVKEY_CONTROL);
    ClearLog();
    Tick();
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Zoom(10)", "engine.UpdateView(0, 0, 0)"));
}

TEST_F(TimerTest, ZoomAreaTicksReplaceTheRectangleOfTheTickBefore) {
    AttachAccelerated(NAV_ROTATE);
    commands->UICommandHandler(ID_ZOOM_AREA);
    LeftDown(100, 100);
    LeftDrag(150, 130);
    Tick();
    LeftDrag(160, 140);
    Tick();
    EXPECT_THAT(
        host.Log().StringsTo("engine"),
        testing::IsSupersetOf({"engine.DrawZoomRectangle(1, 100, 100, 100, 100, 150, 130)",
                               "engine.DrawZoomRectangle(1, 100, 100, 150, 130, 160, 140)"}));
    // One draw per tick: the moves themselves draw nothing, and the old corner (150, 130) is the
    // one the previous tick left.
    EXPECT_EQ(Count("engine.DrawZoomRectangle"), 2u);
    EXPECT_EQ(Count("engine.UpdateView"), 0u);
    LeftUp(160, 140);
    EXPECT_EQ(host.Log().Find("engine.EraseZoomRectangle")->ToString(),
              "engine.EraseZoomRectangle(1, 100, 100, 160, 140)");
}

TEST_F(TimerTest, TicksDoNothingWhileInactive) {
    AttachAccelerated(NAV_ROTATE);
    LeftDown(100, 100);
    LeftDrag(120, 100);
    site->SetActiveStatus(0);
    ClearLog();
    Tick();
    // An inactive object does not even read the modifier keys, although the sink was registered
    // before.
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
}

} // namespace
} // namespace gyro::test
