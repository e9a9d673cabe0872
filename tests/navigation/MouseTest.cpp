/*
 * Sends mouse messages to a navigation object attached to a fake host, then checks the consumed
 * value each message returns and the host calls left in the log. The usual path is attach in a
 * mode, press at an anchor point, drag, release: the press opens the interaction, moves issue
 * motion steps, and the release saves and updates the view. The log keeps growing through a test,
 * so ClearLog marks where the part under check begins. Tests that attach in a loop call
 * ReleaseObject and ClearLog before the next pass, so that no state carries over.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

#include <limits>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MouseTest : public GyrospectTest {
protected:
    // View coordinates equal to pixels, so steps read as whole numbers.
    void UsePixelsAsViewCoordinates() {
        // The identity replaces the fake's own mapping, in which 100 pixels make one view unit. A
        // drag of 4 pixels is then logged as 4 instead of 0.04.
        host.Engine().SetPixelToView([](FLOAT x, FLOAT y) { return std::pair(x, y); });
    }
};

TEST_F(MouseTest, PlainMoveOnlyHidesTheCrosshairs) {
    Attach();
    EXPECT_EQ(Move(10, 10, 0), 0);
    // ElementsAre matches the whole log, so the move may cause no other host call. That relies on
    // Attach leaving the log empty.
    EXPECT_THAT(host.Log().Strings(), ElementsAre("engine.ShowCrosshairs(0)"));
}

TEST_F(MouseTest, RotateDragWaitsForTheThresholdThenSavesTheView) {
    Attach(NAV_ROTATE);
    UsePixelsAsViewCoordinates();
    EXPECT_EQ(LeftDown(100, 100), 1);
    // The first SaveView happens because the history holds no view yet. Tests that call
    // SetViewCount(1) beforehand expect the same press without it.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Prepare()", "history.GetViewCount()",
                                           "history.SaveView()", "engine.BeginInteraction()"));
    ClearLog();
    EXPECT_EQ(LeftDrag(104, 100), 1);
    // Below the threshold the step already reaches the engine, but BeginRotation, UpdateView and
    // the rotate cursor are all held back.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Rotate(4, 0, 0)")) << "4 pixels are below";
    EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
    ClearLog();
    EXPECT_EQ(LeftDrag(104, 97), 1);
    EXPECT_EQ(LeftDrag(106, 97), 1);
    // Each step is measured from the previous pointer position, while the threshold looks at the
    // drag so far. From (104, 100) to (104, 97) the step is (0, -3), and from there to (106, 97)
    // it is (2, 0). BeginRotation comes once, before the first step past the threshold.
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.BeginRotation(0)", "engine.Rotate(0, -3, 0)",
                                           "engine.UpdateView(0, 0, 0)", "engine.Rotate(2, 0, 0)",
                                           "engine.UpdateView(0, 0, 0)"));
    EXPECT_EQ(host.Meshwerk().ShownCursor(), Cursor(205));
    ClearLog();
    EXPECT_EQ(LeftUp(106, 97), 1);
    // The view is saved before the closing update, whose arguments (1, 0, 1) differ from the (0,
    // 0, 0) used while dragging.
    EXPECT_THAT(MotionCalls(), ElementsAre("history.SaveView()", "engine.UpdateView(1, 0, 1)"));
    EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
}

TEST_F(MouseTest, ClickWithoutMovementSavesNothingAndUpdatesNothing) {
    Attach(NAV_ROTATE);
    // With one view in the history the press has no reason to save, so a SaveView in the log could
    // come only from the release.
    host.Engine().SetViewCount(1);
    EXPECT_EQ(LeftDown(100, 100), 1);
    // A release at the press point is not consumed, although the press was. Consumption of the
    // release depends on whether the drag moved.
    EXPECT_EQ(LeftUp(100, 100), 0);
    EXPECT_THAT(MotionCalls(), ElementsAre("engine.Prepare()", "history.GetViewCount()",
                                           "engine.BeginInteraction()"));
}

TEST_F(MouseTest, OperationFollowsButtonsModifiersAndMode) {
    struct Case {
        const char* name;
        SHORT nMode;
        UINT press;
        WPARAM buttons;
        INT keys;
        const char* motion; // the engine method of the first move, or null for none
    };
    // The rows show the precedence. Two buttons together override the mode, a middle button alone
    // rotates even in pan mode, and modifier bits override both mode and button: 1 pans, 2 zooms,
    // and 3 rotates again. The right button alone starts nothing.
    const Case cases[] = {
        {"left rotates in rotate mode", NAV_ROTATE, WM_LBUTTONDOWN, MK_LBUTTON, 0, "engine.Rotate"},
        {"left zooms in zoom mode", NAV_ZOOM, WM_LBUTTONDOWN, MK_LBUTTON, 0, "engine.Zoom"},
        {"left pans in pan mode", NAV_PAN, WM_LBUTTONDOWN, MK_LBUTTON, 0, "engine.Pan"},
        {"left does nothing without a mode", NAV_NONE, WM_LBUTTONDOWN, MK_LBUTTON, 0, nullptr},
        {"left and middle zoom", NAV_PAN, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, 0,
         "engine.Zoom"},
        {"middle alone rotates", NAV_PAN, WM_MBUTTONDOWN, MK_MBUTTON, 0, "engine.Rotate"},
        {"middle and right pan", NAV_ZOOM, WM_MBUTTONDOWN, MK_MBUTTON | MK_RBUTTON, 0,
         "engine.Pan"},
        {"both modifiers rotate", NAV_PAN, WM_LBUTTONDOWN, MK_LBUTTON, 3, "engine.Rotate"},
        {"modifier bit 1 zooms", NAV_ROTATE, WM_LBUTTONDOWN, MK_LBUTTON, 2, "engine.Zoom"},
        {"modifier bit 0 pans", NAV_ROTATE, WM_MBUTTONDOWN, MK_MBUTTON, 1, "engine.Pan"},
        {"right alone selects nothing", NAV_ROTATE, WM_RBUTTONDOWN, MK_RBUTTON, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(c.nMode);
        LONG consumed = Mouse(c.press, 100, 100, c.buttons, c.keys);
        // Clearing after the press leaves only the calls of the following move, which is what the
        // motion column describes.
        ClearLog();
        LONG moveConsumed = Move(110, 120, c.buttons, c.keys);
        std::vector<std::string> motions;
        // Collecting the names of all three motions, not just the expected one, also catches a
        // move that triggers a second operation.
        for (const char* method : {"engine.Rotate", "engine.Zoom", "engine.Pan"})
            if (Count(method) > 0)
                motions.push_back(method);
        if (c.motion) {
            EXPECT_EQ(consumed, 1);
            EXPECT_EQ(moveConsumed, 1);
            EXPECT_THAT(motions, ElementsAre(c.motion));
        } else {
            EXPECT_EQ(consumed, 0);
            EXPECT_EQ(moveConsumed, 0);
            EXPECT_THAT(motions, IsEmpty());
        }
        ReleaseObject();
        ClearLog();
    }
}

// The drag from (100, 100) to (103, 105) zooms by its vertical part, 5. Shift then switches to
// panning in mid-drag, and the step runs from the last point to (101, 104), giving (-2, -1). A pan
// measured from the press point would have been (1, 4).
TEST_F(MouseTest, ZoomTakesTheVerticalStepAndPanBoth) {
    Attach(NAV_ZOOM);
    UsePixelsAsViewCoordinates();
    LeftDown(100, 100);
    LeftDrag(103, 105);
    LeftDrag(101, 104, NAVKEY_SHIFT);
    EXPECT_THAT(MotionCalls(), testing::Contains("engine.Zoom(5)"));
    EXPECT_THAT(MotionCalls(), testing::Contains("engine.Pan(-2, -1)"));
}

TEST_F(MouseTest, MiddlePressDuringLeftDragZoomsFromTheCurrentPoint) {
    Attach(NAV_ROTATE);
    settings->SetCrosshairsEnabled(1);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    // Until the middle button goes down, the crosshairs mark the press point and not the current
    // pointer position.
    ASSERT_EQ(host.Log().FindLast("engine.SetCrosshairPosition")->ToString(),
              "engine.SetCrosshairPosition(100, 100)");
    ClearLog();
    // A second button that changes the operation also moves the anchor to the point of its press,
    // here (110, 120).
    EXPECT_EQ(Mouse(WM_MBUTTONDOWN, 110, 120, MK_LBUTTON | MK_MBUTTON), 1);
    EXPECT_THAT(host.Log().StringsTo("engine"),
                testing::Contains("engine.SetCrosshairPosition(110, 120)"));
    ClearLog();
    Move(110, 150, MK_LBUTTON | MK_MBUTTON);
    ASSERT_EQ(Count("engine.Zoom"), 1u);
    // The step is (150 - 120) / 100 = 0.3 in view units. Measuring from the last drag point, where
    // y was 100, would give 0.5.
    EXPECT_FLOAT_EQ(host.Log().Find("engine.Zoom")->Float(0), 0.3f)
        << "the zoom starts where the middle button went down";
}

TEST_F(MouseTest, ReleasingOneOfTwoButtonsContinuesTheDrag) {
    Attach(NAV_PAN);
    LeftDown(100, 100);
    Mouse(WM_MBUTTONDOWN, 100, 100, MK_LBUTTON | MK_MBUTTON);
    ClearLog();
    EXPECT_EQ(Mouse(WM_MBUTTONUP, 100, 100, MK_LBUTTON), 1);
    // Ending the two-button operation saves the view even though the pointer stood still. The
    // update carries (0, 0, 0) because the left button is still down and the interaction goes on.
    EXPECT_THAT(MotionCalls(), ElementsAre("history.SaveView()", "engine.UpdateView(0, 0, 0)"));
    ClearLog();
    LeftDrag(120, 100);
    EXPECT_EQ(Count("engine.Pan"), 1u) << "the left button alone pans again";
}

TEST_F(MouseTest, CrosshairsFollowTheAnchorDuringADrag) {
    Attach(NAV_ROTATE);
    settings->SetCrosshairsEnabled(1);
    LeftDown(100, 100);
    LeftDrag(130, 140);
    EXPECT_THAT(host.Log().StringsTo("engine"),
                testing::IsSupersetOf(
                    {"engine.ShowCrosshairs(1)", "engine.SetCrosshairPosition(100, 100)"}));
    ClearLog();
    LeftUp(130, 140);
    // Exactly one call with argument 0 shows that the release hides the crosshairs without showing
    // them again first.
    EXPECT_EQ(Count("engine.ShowCrosshairs"), 1u);
    EXPECT_EQ(host.Log().Find("engine.ShowCrosshairs")->Int(0), 0);
}

TEST_F(MouseTest, SeekClickSeeksReturnsToTheSavedModeAndSavesOnRelease) {
    struct Case {
        LONG percentageEnabled;
        LONG alignToFace;
        const char* seek;
    };
    // Seek gets the click in pixels, not view units. The third argument is 0 while the percentage
    // is disabled and 0.4 when enabled; the fourth follows the align setting.
    const Case cases[] = {
        {0, 0, "engine.Seek(200, 150, 0, 0, 0)"},
        {1, 1, "engine.Seek(200, 150, 0.4, 1, 0)"},
    };
    for (const Case& c : cases) {
        Attach(NAV_PAN);
        host.Engine().SetViewCount(1);
        settings->SetSeekPercentageEnabled(c.percentageEnabled);
        settings->SetSeekAlignToFaceEnabled(c.alignToFace);
        // Crosshairs are switched on so that the later check proves the seek itself suppresses
        // them, not the setting.
        settings->SetCrosshairsEnabled(1);
        commands->UICommandHandler(ID_SEEK);
        ASSERT_EQ(host.Meshwerk().ShownCursor(), Cursor(207));
        ClearLog();
        EXPECT_EQ(LeftDown(200, 150), 1);
        EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
        EXPECT_EQ(Count("engine.ShowCrosshairs"), 1u);
        EXPECT_EQ(host.Log().Find("engine.ShowCrosshairs")->Int(0), 0) << "no crosshairs in a seek";
        // Unlike a plain click, a seek click is consumed on release without any movement.
        EXPECT_EQ(LeftUp(200, 150), 1);
        EXPECT_THAT(MotionCalls(), ElementsAre("engine.Prepare()", "history.GetViewCount()",
                                               "engine.BeginInteraction()", c.seek,
                                               "history.SaveView()", "engine.UpdateView(1, 0, 1)"));
        UINT mode = 0;
        site->GetNavMode(&mode);
        // Choosing the seek command remembered the pan mode, and the finished click brings it
        // back.
        EXPECT_EQ(mode, static_cast<UINT>(NAV_PAN));
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(MouseTest, CenterClickSetsTheRotationCenterAndReturns) {
    Attach(NAV_ZOOM);
    host.Engine().SetViewCount(1);
    // Setting the mode through the site instead of a menu command stores no mode to return to,
    // which is why the test ends in NAV_NONE and not in NAV_ZOOM.
    site->SetNavMode(NAV_CENTER, 0);
    LeftDown(30, 40);
    LeftDrag(60, 40);
    LeftUp(60, 40);
    // The centre is taken once, at the press point (30, 40) in pixels. The drag to (60, 40)
    // neither moves it nor adds an engine call.
    EXPECT_THAT(MotionCalls(),
                ElementsAre("engine.Prepare()", "history.GetViewCount()",
                            "engine.BeginInteraction()", "engine.SetRotationCenterAt(30, 40, 0)",
                            "history.SaveView()", "engine.UpdateView(1, 0, 1)"));
    // Starting from 99 makes the check depend on GetNavMode really writing a value.
    UINT mode = 99;
    site->GetNavMode(&mode);
    EXPECT_EQ(mode, static_cast<UINT>(NAV_NONE)) << "the saved mode was never set";
}

TEST_F(MouseTest, ZoomAreaDrawsTheRubberRectangleAndZoomsOnRelease) {
    Attach(NAV_ROTATE);
    host.Engine().SetViewCount(1);
    commands->UICommandHandler(ID_ZOOM_AREA);
    ClearLog();
    LeftDown(100, 100);
    LeftDrag(150, 130);
    LeftDrag(160, 140);
    EXPECT_EQ(LeftUp(160, 140), 1);
    // Each draw passes the anchor, the corner drawn before and the new corner, so the old
    // rectangle can be replaced; on the first draw the old corner equals the anchor. The erase
    // needs the last corner, (160, 140). ZoomArea takes view units with the vertical value first:
    // y 140 becomes 1.4 and x 160 becomes 1.6.
    EXPECT_THAT(MotionCalls(),
                ElementsAre("engine.Prepare()", "history.GetViewCount()",
                            "engine.BeginInteraction()",
                            "engine.DrawZoomRectangle(1, 100, 100, 100, 100, 150, 130)",
                            "engine.DrawZoomRectangle(1, 100, 100, 150, 130, 160, 140)",
                            "engine.EraseZoomRectangle(1, 100, 100, 160, 140)",
                            "engine.ZoomArea(1, 1, 1.4, 1.6)", "history.SaveView()",
                            "engine.UpdateView(1, 0, 1)"));
    UINT mode = 0;
    site->GetNavMode(&mode);
    EXPECT_EQ(mode, static_cast<UINT>(NAV_ROTATE));
}

TEST_F(MouseTest, ZoomAreaClickInOneSpotZoomsNothingButReturns) {
    Attach(NAV_PAN);
    commands->UICommandHandler(ID_ZOOM_AREA);
    LeftDown(100, 100);
    LeftUp(100, 100);
    // No rectangle was ever drawn, so there is nothing to erase, and an area of no size is not
    // passed to the engine. The mode still returns.
    EXPECT_EQ(Count("engine.ZoomArea"), 0u);
    EXPECT_EQ(Count("engine.EraseZoomRectangle"), 0u);
    UINT mode = 0;
    site->GetNavMode(&mode);
    EXPECT_EQ(mode, static_cast<UINT>(NAV_PAN));
}

TEST_F(MouseTest, RightButtonRecordsTheContextPointAndIsNotConsumedAlone) {
    Attach(NAV_ROTATE);
    EXPECT_EQ(Mouse(WM_RBUTTONDOWN, 300, 200, 0), 0) << "even without button bits";
    EXPECT_EQ(Mouse(WM_RBUTTONUP, 300, 200, 0), 0);
    // The context command carries no coordinates of its own, so the seek can only use the point
    // remembered from the right button.
    commands->UICommandHandler(ID_SEEK_CONTEXT);
    EXPECT_EQ(host.Log().Find("engine.Seek")->ToString(), "engine.Seek(300, 200, 0, 0, 0)");
}

TEST_F(MouseTest, RightPressDuringALeftDragIsConsumedAndKeepsTheOperation) {
    Attach(NAV_ROTATE);
    settings->SetCrosshairsEnabled(1);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    ClearLog();
    EXPECT_EQ(Mouse(WM_RBUTTONDOWN, 110, 100, MK_LBUTTON | MK_RBUTTON), 1);
    // The pointer is at (110, 100) when the right button goes down. An unchanged operation keeps
    // its first anchor, in contrast to the middle press that switches to zoom.
    EXPECT_EQ(host.Log().FindLast("engine.SetCrosshairPosition")->ToString(),
              "engine.SetCrosshairPosition(100, 100)")
        << "the anchor stays";
    LeftDrag(120, 100);
    EXPECT_EQ(Count("engine.Rotate"), 1u);
}

TEST_F(MouseTest, PrepareRunsOnceInTheLifeOfTheObject) {
    Attach(NAV_ROTATE);
    LeftDown(1, 1);
    LeftUp(1, 1);
    LeftDown(2, 2);
    LeftUp(2, 2);
    // The log is never cleared between the two clicks, so the count covers both.
    EXPECT_EQ(Count("engine.Prepare"), 1u);
}

TEST_F(MouseTest, RotationIsSkippedWhileRestricted) {
    Attach(NAV_ROTATE);
    site->SetRotateRestriction(0, 1);
    LeftDown(100, 100);
    LeftDrag(120, 100);
    LeftDrag(140, 100);
    // The restriction suppresses only the Rotate call. BeginRotation still comes once for the
    // drag, so rotation can resume in mid-drag when the restriction is lifted.
    EXPECT_EQ(Count("engine.Rotate"), 0u);
    EXPECT_EQ(Count("engine.BeginRotation"), 1u);
    site->SetRotateRestriction(1, 0);
    LeftDrag(150, 100);
    EXPECT_EQ(Count("engine.Rotate"), 1u);
}

TEST_F(MouseTest, WithoutAWindowSizeViewStepsAreZero) {
    // Create is used in place of Attach, so no view supplies a window size. Pixel conversion is
    // then skipped, and the pan receives zero steps.
    Create();
    site->SetActiveStatus(1);
    site->SetNavMode(NAV_PAN, 0);
    LeftDown(100, 100);
    LeftDrag(150, 150);
    EXPECT_EQ(Count("engine.PixelToView"), 0u);
    EXPECT_EQ(host.Log().Find("engine.Pan")->ToString(), "engine.Pan(0, 0)");
    EXPECT_EQ(LeftUp(150, 150), 1) << "pixels still advance, so the drag moved";
}

TEST_F(MouseTest, InactiveObjectConsumesNothingAndCallsNothing) {
    Attach(NAV_ROTATE);
    site->SetActiveStatus(0);
    ClearLog();
    EXPECT_EQ(LeftDown(100, 100), 0);
    EXPECT_EQ(LeftDrag(150, 150), 0);
    EXPECT_EQ(LeftUp(150, 150), 0);
    // The log must be empty, so even the hiding of the crosshairs that a plain move causes is left
    // out.
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
}

TEST_F(MouseTest, OtherMessagesAreIgnored) {
    Attach(NAV_ROTATE);
    // The left button bit is set in each message, so it is the message type alone that keeps the
    // object from acting.
    for (UINT message : {WM_LBUTTONDBLCLK, WM_MOUSEWHEEL, WM_KEYDOWN})
        EXPECT_EQ(Mouse(message, 100, 100, MK_LBUTTON), 0);
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
}

TEST_F(MouseTest, NullArgumentsAreRefused) {
    Attach(NAV_ROTATE);
    tagMSG msg = fakes::MakeMsg(WM_LBUTTONDOWN, 1, 1, MK_LBUTTON);
    LONG consumed = 0;
    EXPECT_EQ(events->NavMouseEvent(nullptr, &msg, 0), E_INVALIDARG);
    EXPECT_EQ(events->NavMouseEvent(&consumed, nullptr, 0), E_INVALIDARG);
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
}

TEST_F(MouseTest, ExtremeCoordinatesDoNotOverflow) {
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    Attach(NAV_PAN);
    LeftDown(kMin, kMax);
    // The distance kMax - kMin is about twice the largest LONG, so a step computed in that type
    // would overflow, in both directions over the two drags.
    LeftDrag(kMax, kMin);
    LeftDrag(kMin, kMax);
    EXPECT_EQ(LeftUp(kMin, kMax), 1);
    // Two drags and a release give two updates, so one drag has none; the second drag ends back on
    // the press point.
    EXPECT_EQ(Count("engine.UpdateView"), 2u);
}

} // namespace
} // namespace gyro::test
