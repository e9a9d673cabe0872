// The 3D mouse: device motion and buttons as sensor events, and the event objects the
// navigation mode reads.
#include "ViewerFixture.h"

#include "host/viewer/SensorEvent.h"

namespace gyro::test {
namespace {

TEST(SensorMappingTest, EachDirectionTakesTheStrongestAxisPastTheDeadZone) {
    struct Case {
        SensorMotion motion;
        DWORD dwBits; // 0: no event
    };
    // Up and down are decided among ty, tz and rx, left and right between tx and the fifth value.
    // With ty = 50 for up and rx = -200 for down, the larger magnitude wins. The two directions
    // are decided separately, so the last case yields two bits at once.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0},
        {{39, -39, 39, 39, -39, 0}, 0},       // all inside the dead zone of 40
        {{0, 100, 0, 0, 0, 0}, kSensorUp},    // pushed up
        {{0, 0, 0, -100, 0, 0}, kSensorDown}, // tilted forward
        {{0, 0, 100, 0, 0, 0}, kSensorDown},  // pulled toward the user
        {{100, 0, 0, 0, 0, 0}, kSensorRight},
        {{0, 0, 0, 0, -100, 0}, kSensorLeft},
        {{0, 0, 0, 0, 0, 300}, 0},                       // twist means nothing here
        {{0, 50, 0, -200, 0, 0}, kSensorDown},           // the stronger axis wins
        {{-60, 80, 0, 0, 0, 0}, kSensorUp | kSensorLeft} // diagonal
    };
    for (const Case& c : cases) {
        auto data = SensorEventFromMotion(c.motion, 40);
        // No event counts as zero bits here, so one table covers both outcomes.
        EXPECT_EQ(data ? data->dwMotionEvents : 0u, c.dwBits)
            << c.motion.tx << " " << c.motion.ty << " " << c.motion.tz << " " << c.motion.rx;
        if (data) {
            EXPECT_EQ(data->dwButtonEvents, 0u);
        }
    }
}

TEST(SensorMappingTest, TheFirstTwoButtonsChangeTheSpeedOnPress) {
    auto slower = SensorEventFromButton(0, true);
    auto faster = SensorEventFromButton(1, true);
    ASSERT_TRUE(slower && faster);
    EXPECT_EQ(slower->dwSlowerState, kSensorStateOn);
    // A press sets just its own state; the opposite one stays zero.
    EXPECT_EQ(slower->dwFasterState, 0u);
    EXPECT_EQ(faster->dwFasterState, kSensorStateOn);
    EXPECT_NE(slower->dwButtonEvents & 0xFFFF, 0u);
    // Letting go gives no event, so one press changes the speed once. Buttons other than 0 and 1,
    // negative numbers included, give none either.
    EXPECT_FALSE(SensorEventFromButton(0, false));
    EXPECT_FALSE(SensorEventFromButton(2, true));
    EXPECT_FALSE(SensorEventFromButton(-1, true));
}

TEST_F(ViewerTest, AnEventAnswersItsCategoriesAndHandsOutAReferencedManager) {
    SensorEventData data;
    data.dwMotionEvents = kSensorUp | kSensorRight;
    ComPtr<SensorEventAccessor> pEvent = SensorEventAccessor::Create(pState, data);
    UINT uType = 0;
    // Starts nonzero, so the zero read below proves that the call wrote it. dwState starts at 5
    // for the same reason.
    DWORD dwBits = 1;
    ASSERT_EQ(pEvent->GetDataType(&uType), S_OK);
    EXPECT_NE(uType & 0xF, 0u);
    // A known category without events succeeds with zero bits, while an unknown category or event
    // code is an invalid argument.
    ASSERT_EQ(pEvent->GetVisEvents(kSensorButtonCategory, &dwBits), S_OK);
    EXPECT_EQ(dwBits, 0u);
    ASSERT_EQ(pEvent->GetVisEvents(kSensorMotionCategory, &dwBits), S_OK);
    EXPECT_EQ(dwBits, kSensorUp | kSensorRight);
    EXPECT_EQ(pEvent->GetVisEvents(1, &dwBits), E_INVALIDARG);
    DWORD dwState = 5;
    ASSERT_EQ(pEvent->GetEventState(0, kSensorSlowerEvent, &dwState), S_OK);
    EXPECT_EQ(dwState, 0u);
    EXPECT_EQ(pEvent->GetEventState(0, 0x123, &dwState), E_INVALIDARG);

    ComPtr<ISensorEventMgr> pMgr;
    // The returned manager carries a reference of its own, which pMgr releases at the end of the
    // test.
    ASSERT_EQ(pEvent->GetSensorEventMgr(pMgr.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(pMgr);
    // The manager keeps no private copy: the index set through it appears in the view's state.
    pMgr->SetCursorIndex(4);
    EXPECT_EQ(pState->SensorCursorIndex(), 4);
}

} // namespace
} // namespace gyro::test
