/*
 * Checks key messages and client size events. Keys are reported as not consumed, yet a changed
 * modifier flag can switch the operation of a running drag, so the tests mix key messages with
 * mouse drags and count the engine calls that follow.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::IsEmpty;

class KeyboardTest : public GyrospectTest {
protected:
    // One key message; returns bConsumed, which starts at a value the object never writes.
    LONG Key(UINT message, INT iKeys) {
        tagMSG msg = fakes::MakeMsg(message, 0, 0);
        LONG bConsumed = 0x5EED;
        EXPECT_EQ(events->NavKeyboardEvent(&bConsumed, &msg, iKeys), S_OK);
        return bConsumed;
    }
};

TEST_F(KeyboardTest, KeysAreNeverConsumedAndIgnoredWhileInactive) {
    Attach(NAV_ROTATE);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR})
        EXPECT_EQ(Key(message, 0), 0);
    site->SetActiveStatus(0);
    // The start value survives, so an inactive object returns success without writing the flag,
    // whereas an active one writes 0.
    EXPECT_EQ(Key(WM_KEYDOWN, NAVKEY_CONTROL), 0x5EED) << "inactive leaves bConsumed alone";
}

TEST_F(KeyboardTest, ChangedModifierFlagsReselectTheOperationDuringADrag) {
    Attach(NAV_PAN);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    Key(WM_KEYDOWN, NAVKEY_CONTROL);
    ClearLog();
    // Control turns the pan into a zoom without a new button press, and the drag carries the same
    // flag as the key message.
    LeftDrag(110, 120, NAVKEY_CONTROL);
    EXPECT_EQ(Count("engine.Pan"), 0u);
    EXPECT_EQ(Count("engine.Zoom"), 1u);
}

TEST_F(KeyboardTest, UnchangedFlagsOrOtherMessagesKeepTheOperation) {
    Attach(NAV_PAN);
    settings->SetCrosshairsEnabled(1);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    // The flags equal those of the drag, so nothing changes. The next message does carry a new
    // flag, but WM_CHAR is not one that reselects.
    Key(WM_KEYDOWN, 0);
    Key(WM_CHAR, NAVKEY_CONTROL);
    ClearLog();
    LeftDrag(120, 100);
    EXPECT_EQ(Count("engine.Pan"), 1u);
    // The crosshair stays at the press point (100, 100) although the drag has reached 120.
    EXPECT_EQ(host.Log().FindLast("engine.SetCrosshairPosition")->ToString(),
              "engine.SetCrosshairPosition(100, 100)");
}

TEST_F(KeyboardTest, ClientSizeIsTakenEvenWhileInactive) {
    Create();
    // Sent before activation. The zero height must be remembered, or the press below would convert
    // its pixel.
    events->ClientWindowSizeEvent(640, 0);
    site->SetActiveStatus(1);
    site->SetNavMode(NAV_PAN, 0);
    LeftDown(10, 10);
    EXPECT_EQ(Count("engine.PixelToView"), 0u) << "a zero height disables the conversion";
    // Ends the first press so that the second one starts afresh with the 640 x 480 size, also sent
    // while inactive.
    LeftUp(10, 10);
    site->SetActiveStatus(0);
    events->ClientWindowSizeEvent(640, 480);
    site->SetActiveStatus(1);
    LeftDown(10, 10);
    EXPECT_EQ(Count("engine.PixelToView"), 1u);
}

TEST_F(KeyboardTest, NullArgumentsAreRefused) {
    Attach(NAV_PAN);
    tagMSG msg = fakes::MakeMsg(WM_KEYDOWN, 0, 0);
    LONG consumed = 0;
    EXPECT_EQ(events->NavKeyboardEvent(nullptr, &msg, 0), E_INVALIDARG);
    EXPECT_EQ(events->NavKeyboardEvent(&consumed, nullptr, 0), E_INVALIDARG);
    // Attach left the log empty, so any host call made by a refused event would show up here.
    EXPECT_THAT(host.Log().Strings(), IsEmpty());
}

} // namespace
} // namespace gyro::test
