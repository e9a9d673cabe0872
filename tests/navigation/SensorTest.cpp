/*
 * Feeds sensor events to the navigation object and checks the motion steps that reach the fake
 * engine. A test sets the event and motion bits on the fake sensor, sends the event, and reads
 * back both the consumed value and the engine calls. Mode, sensor scale and a running speed factor
 * decide the size and kind of step. The fake sensor keeps its settings between events, so a test
 * has to undo one condition before it checks the next.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr DWORD kUp = 0x00000001;    // a bit of the first group
constexpr DWORD kDown = 0x00040000;  // of the second
constexpr DWORD kLeft = 0x00000010;  // of the third
constexpr DWORD kRight = 0x00800000; // of the fourth

class SensorTest : public GyrospectTest {
protected:
    // One event with command 1 carrying motion bits; returns consumed.
    INT Motion(DWORD dwBits) {
        // The bits are stored on the fake first, because the object fetches them from the sensor
        // while it handles the event.
        host.Sensor().SetVisEvents(3, dwBits);
        return Event(1);
    }
    INT Event(USHORT command) {
        // The start value is a marker: if it comes back, the object did not write to consumed at
        // all. A handled event writes -1.
        INT consumed = 0x5EED;
        EXPECT_EQ(events->NavSensorEvent(command, &host.Sensor(), &consumed), S_OK);
        return consumed;
    }
    std::vector<std::string> EngineMotion() { return CallsTo("engine"); }
};

TEST_F(SensorTest, StepsFollowTheModeAndTheGroups) {
    struct Case {
        SHORT nMode;
        DWORD dwBits;
        const char* motion;
    };
    // A step is 0.1 / 10 = 0.01 here. Up and right count as positive for rotate and pan, but up
    // zooms by a negative step. Zoom ignores the sideways groups, so kDown | kLeft gives the same
    // 0.01 as kDown would alone.
    const Case cases[] = {
        {NAV_ROTATE, kUp, "engine.Rotate(0, 0.01, 0)"},
        {NAV_ROTATE, kDown | kRight, "engine.Rotate(0.01, -0.01, 0)"},
        {NAV_ROTATE, kLeft, "engine.Rotate(-0.01, 0, 0)"},
        {NAV_ZOOM, kUp, "engine.Zoom(-0.01)"},
        {NAV_ZOOM, kDown | kLeft, "engine.Zoom(0.01)"},
        {NAV_PAN, kRight | kUp, "engine.Pan(0.01, 0.01)"},
        {NAV_PAN, kLeft | kDown, "engine.Pan(-0.01, -0.01)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        Attach(c.nMode);
        EXPECT_EQ(Motion(c.dwBits), -1);
        EXPECT_THAT(EngineMotion(), ElementsAre(c.motion, "engine.UpdateView(0, 0, 0)"));
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(SensorTest, OppositeGroupsCancelAndOtherModesStillConsume) {
    struct Case {
        SHORT nMode;
        DWORD dwBits;
    };
    // When no step remains, the motion call is dropped, yet the event still counts as consumed and
    // updates the view. That holds for cancelled pairs, for a sideways push in zoom mode, and for
    // modes without sensor motion.
    for (Case c : {Case{NAV_PAN, kUp | kDown}, Case{NAV_ROTATE, kLeft | kRight},
                   Case{NAV_ZOOM, kLeft}, Case{NAV_SEEK, kUp}, Case{NAV_ZOOMAREA, kRight}}) {
        Attach(c.nMode);
        EXPECT_EQ(Motion(c.dwBits), -1);
        EXPECT_THAT(EngineMotion(), ElementsAre("engine.UpdateView(0, 0, 0)"));
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(SensorTest, TheViewsSensorScaleDividesWhenItHasOne) {
    struct Case {
        SHORT hasScale;
        FLOAT fScale;
        FLOAT expected;
    };
    // A scale of 0.5 gives 0.1 / 0.5 = 0.2. A scale of zero or a missing one falls back to the
    // divisor 10. The expected values repeat the division in float because the comparison is
    // exact.
    for (Case c :
         {Case{1, 0.5f, 0.1f / 0.5f}, Case{1, 0.0f, 0.1f / 10.0f}, Case{0, 0.5f, 0.1f / 10.0f}}) {
        Attach(NAV_ROTATE);
        host.Meshwerk().SetHasSensorScale(c.hasScale);
        host.Meshwerk().SetSensorScale(c.fScale);
        Motion(kUp);
        ASSERT_EQ(Count("engine.Rotate"), 1u);
        EXPECT_EQ(host.Log().Find("engine.Rotate")->Float(1), c.expected);
        ReleaseObject();
        ClearLog();
    }
    // With Create there is no view to ask for a scale, and the same fallback applies.
    Create();
    site->SetActiveStatus(1);
    site->SetNavMode(NAV_ROTATE, 0);
    Motion(kUp);
    EXPECT_EQ(host.Log().Find("engine.Rotate")->Float(1), 0.1f / 10.0f)
        << "no rendering-toolkit view";
}

TEST_F(SensorTest, SpeedEventsHalveAndDoubleWithoutMoving) {
    Attach(NAV_ZOOM);
    host.Sensor().SetVisEvents(0, 0x1);
    // In this state each event halves the speed, so the three events below take it from 1 to
    // 0.125.
    host.Sensor().SetEventState(0, 0x303, 0x2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Motion(kDown), -1);
    // An event with a speed change swallows the motion bits it carries: there is no zoom and not
    // even an UpdateView.
    EXPECT_THAT(EngineMotion(), IsEmpty());
    host.Sensor().SetVisEvents(0, 0);
    Motion(kDown);
    // The motion step is scaled by the stored speed: 0.1 * 0.125 / 10 = 0.00125.
    EXPECT_EQ(host.Log().Find("engine.Zoom")->Float(0), 0.1f * 0.125f / 10.0f);

    host.Sensor().SetVisEvents(0, 0x10000 | 0x8000);
    host.Sensor().SetEventState(0, 0x303, 0x2);
    // The second state doubles. With both set, one event halves and doubles, and the speed stays
    // at 0.125.
    host.Sensor().SetEventState(0, 0xC0C, 0x2);
    EXPECT_EQ(Motion(kDown), -1) << "both apply in one event";
    host.Sensor().SetVisEvents(0, 0x10000);
    ClearLog();
    Motion(kDown);
    EXPECT_EQ(host.Log().Find("engine.Zoom")->Float(0), 0.1f * 0.125f / 10.0f)
        << "only the low 16 event bits mean a speed change";
    // The speed is still 0.125 at this point, so the full step of 0.01 shows that rotation leaves
    // it out.
    site->SetNavMode(NAV_ROTATE, 0);
    ClearLog();
    Motion(kUp);
    EXPECT_EQ(host.Log().Find("engine.Rotate")->Float(1), 0.1f / 10.0f)
        << "rotation ignores the speed";
}

TEST_F(SensorTest, PendingCursorIndexIsSentOnceAtTheNextEvent) {
    struct Case {
        SHORT nMode;
        const char* call;
    };
    for (Case c : {Case{NAV_ROTATE, "sensorMgr.SetCursorIndex(3)"},
                   Case{NAV_PAN, "sensorMgr.SetCursorIndex(4)"},
                   Case{NAV_ZOOM, "sensorMgr.SetCursorIndex(1)"}}) {
        Attach(NAV_NONE);
        // The new mode only marks the index as pending, since no sensor is at hand until an event
        // arrives.
        site->SetNavMode(static_cast<UINT>(c.nMode), 1);
        // Events without motion bits are enough to deliver the index. The second one proves that
        // the pending mark is cleared after sending.
        Motion(0);
        Motion(0);
        EXPECT_THAT(CallsTo("sensorMgr"), ElementsAre(c.call));
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(SensorTest, EventsThatCarryNothingAreNotConsumed) {
    Attach(NAV_ROTATE);
    EXPECT_EQ(Event(2), 0x5EED) << "another command";
    host.Sensor().SetVisEvents(3, kUp, E_FAIL);
    EXPECT_EQ(Event(1), 0x5EED) << "failed motion bits";
    // Setting the bits again also removes the failure result given two lines before, so this case
    // tests empty bits alone.
    host.Sensor().SetVisEvents(3, 0);
    EXPECT_EQ(Event(1), 0x5EED) << "no motion bits";
    host.Sensor().SetVisEvents(3, kUp);
    host.Sensor().SetDataType(0x10);
    EXPECT_EQ(Event(1), 0x5EED) << "no usable data";
    // A usable type is restored first, so that the failing call is the only cause of the next
    // refusal. The same is done before the object is made inactive.
    host.Sensor().SetDataType(1);
    host.Sensor().SetResult("GetDataType", E_FAIL);
    EXPECT_EQ(Event(1), 0x5EED) << "failed data type";
    host.Sensor().SetResult("GetDataType", S_OK);
    site->SetActiveStatus(0);
    EXPECT_EQ(Event(1), 0x5EED) << "inactive";
    EXPECT_THAT(EngineMotion(), IsEmpty());
    INT consumed = 0;
    EXPECT_EQ(events->NavSensorEvent(1, nullptr, &consumed), E_INVALIDARG);
    EXPECT_EQ(events->NavSensorEvent(1, &host.Sensor(), nullptr), E_INVALIDARG);
}

} // namespace
} // namespace gyro::test
