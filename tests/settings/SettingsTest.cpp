/*
 * Checks a new object's settings, the getters' refusal of null, the round trip of values through
 * setter and getter, and the effect of two settings on a mouse drag. The fixture keeps a log of
 * the calls the object makes on its host, and the tests compare that log as text. Reading a value
 * back shows what the object stored, while the log shows which setters also reach the engine.
 * Create or Attach has to run before settings is used.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <functional>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SettingsTest = GyrospectTest;

TEST_F(SettingsTest, NewObjectHasTheDefaultSettings) {
    Create();
    // These start values differ from the expected defaults, so a getter that returns without
    // writing its output fails the check after it.
    LONG l = -1;
    FLOAT f = -1.0f;
    ULONG dw = 0;
    INT i = -1;
    settings->GetCameraTransitionsEnabled(&l);
    EXPECT_EQ(l, 0);
    settings->GetCameraTransitionTime(&f);
    EXPECT_EQ(f, 0.5f);
    settings->GetAccelMultiplier(&f);
    EXPECT_EQ(f, 2.0f);
    settings->GetSeekPercentage(&f);
    // The f suffix matters: 0.4 has no exact binary form, so a float holding 0.4f does not equal
    // the double 0.4.
    EXPECT_EQ(f, 0.4f);
    settings->GetCrosshairColor(&dw);
    EXPECT_EQ(dw, 0x00FFFFFFu);
    settings->GetCrosshairLineWidth(&i);
    EXPECT_EQ(i, 2);
    for (auto getter :
         {&IGyrospect::GetCrosshairsEnabled, &IGyrospect::GetAccelDefaultMode,
          &IGyrospect::GetCenterRotatePointEnabled, &IGyrospect::GetSeekPercentageEnabled,
          &IGyrospect::GetSeekAlignToFaceEnabled, &IGyrospect::GetLockUpVectorEnabled,
          &IGyrospect::GetSaveAsDefault}) {
        // Resetting to -1 keeps one getter's 0 from hiding a later getter that returns S_OK but
        // writes nothing.
        l = -1;
        EXPECT_EQ((settings.Get()->*getter)(&l), S_OK);
        EXPECT_EQ(l, 0);
    }
    settings->GetUpVector(&i);
    EXPECT_EQ(i, 0);
}

TEST_F(SettingsTest, GettersRefuseNullPointers) {
    Create();
    IGyrospect* p = settings.Get();
    EXPECT_EQ(p->GetCameraTransitionsEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetCameraTransitionTime(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetCrosshairsEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetAccelDefaultMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetAccelMultiplier(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetCenterRotatePointEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetSeekPercentageEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetSeekPercentage(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetSeekAlignToFaceEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetCrosshairColor(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetCrosshairLineWidth(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetLockUpVectorEnabled(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetUpVector(nullptr), E_INVALIDARG);
    EXPECT_EQ(p->GetSaveAsDefault(nullptr), E_INVALIDARG);
}

TEST_F(SettingsTest, SettersStoreAnyValueAndPassSomeToTheEngine) {
    // A quiet NaN with its sign bit set and payload bits of its own, to show that the multiplier
    // is kept bit for bit.
    const FLOAT fOdd = std::bit_cast<FLOAT>(0xFFC01234u);
    // Results of all types are brought to a DWORD so that one table can hold them. Floats are
    // compared as bits because a NaN does not equal itself and -0.0f does equal 0.0f; as bits,
    // -0.0f is 0x80000000 and cannot be mistaken for zero.
    struct Case {
        const char* name;
        std::function<void(IGyrospect&)> set;
        std::function<DWORD(IGyrospect&)> get;
        DWORD expected;
        std::vector<std::string> engineCalls;
    };
    auto getLong = [](HRESULT (IGyrospect::*getter)(LONG*)) {
        return [getter](IGyrospect& s) {
            LONG v = 0;
            (s.*getter)(&v);
            return static_cast<DWORD>(v);
        };
    };
    auto getFloat = [](HRESULT (IGyrospect::*getter)(FLOAT*)) {
        return [getter](IGyrospect& s) {
            FLOAT v = 0;
            (s.*getter)(&v);
            return std::bit_cast<DWORD>(v);
        };
    };
    // Several values lie outside what a flag or size would normally hold, such as 5 and -1 for
    // flags or -1.5 for a time, so a setter that clamps or normalises fails. An empty last field
    // means the setter must make no engine call. The log prints numbers in decimal, so the color
    // 0xFF123456 appears as 4279383126.
    const Case cases[] = {
        {"transitions",
         [](IGyrospect& s) { s.SetCameraTransitionsEnabled(5); },
         getLong(&IGyrospect::GetCameraTransitionsEnabled),
         5,
         {"engine.SetCameraTransitionsEnabled(5)"}},
        {"transition time",
         [](IGyrospect& s) { s.SetCameraTransitionTime(-1.5f); },
         getFloat(&IGyrospect::GetCameraTransitionTime),
         std::bit_cast<DWORD>(-1.5f),
         {"engine.SetCameraTransitionTime(-1.5)"}},
        {"crosshairs",
         [](IGyrospect& s) { s.SetCrosshairsEnabled(1); },
         getLong(&IGyrospect::GetCrosshairsEnabled),
         1,
         {}},
        {"accel multiplier",
         [fOdd](IGyrospect& s) { s.SetAccelMultiplier(fOdd); },
         getFloat(&IGyrospect::GetAccelMultiplier),
         0xFFC01234u,
         {"engine.SetAccelMultiplier(-nan)"}},
        {"center rotate point",
         [](IGyrospect& s) { s.SetCenterRotatePointEnabled(1); },
         getLong(&IGyrospect::GetCenterRotatePointEnabled),
         1,
         {"engine.SetCenterRotatePointEnabled(1)"}},
        {"seek percentage on",
         [](IGyrospect& s) { s.SetSeekPercentageEnabled(1); },
         getLong(&IGyrospect::GetSeekPercentageEnabled),
         1,
         {}},
        {"seek percentage",
         [](IGyrospect& s) { s.SetSeekPercentage(-0.0f); },
         getFloat(&IGyrospect::GetSeekPercentage),
         0x80000000u,
         {}},
        {"align to face",
         [](IGyrospect& s) { s.SetSeekAlignToFaceEnabled(-1); },
         getLong(&IGyrospect::GetSeekAlignToFaceEnabled),
         0xFFFFFFFFu,
         {}},
        {"crosshair color",
         [](IGyrospect& s) { s.SetCrosshairColor(0xFF123456u); },
         [](IGyrospect& s) {
             ULONG v = 0;
             s.GetCrosshairColor(&v);
             return v;
         },
         0xFF123456u,
         {"engine.SetCrosshairColor(4279383126)"}},
        {"line width",
         [](IGyrospect& s) { s.SetCrosshairLineWidth(99); },
         [](IGyrospect& s) {
             INT v = 0;
             s.GetCrosshairLineWidth(&v);
             return static_cast<DWORD>(v);
         },
         99,
         {"engine.SetCrosshairLineWidth(99)"}},
        {"save as default",
         [](IGyrospect& s) { s.SetSaveAsDefault(1); },
         getLong(&IGyrospect::GetSaveAsDefault),
         1,
         {}},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all the cases, so calls logged by its creation and by earlier cases
        // must go before the setter runs.
        ClearLog();
        c.set(*settings.Get());
        EXPECT_EQ(CallsTo("engine"), c.engineCalls);
        EXPECT_EQ(c.get(*settings.Get()), c.expected);
    }
    EXPECT_EQ(store.writes, 0) << "nothing is stored by a setter";
}

TEST_F(SettingsTest, AccelDefaultModeTurnsAccelerationOnWithoutStartingTheTimer) {
    Attach(NAV_ROTATE);
    EXPECT_EQ(settings->SetAccelDefaultMode(1), S_OK);
    // The whole log is compared, not just the engine calls, so a timer sink added by the setter
    // itself would fail here.
    EXPECT_THAT(host.Log().Strings(), ElementsAre("engine.SetAccelDefaultMode(1)"));
    EXPECT_EQ(LeftDown(100, 100), 1);
    EXPECT_EQ(Count("services.AddTimerSink"), 1u) << "the next selection starts it";
    EXPECT_EQ(LeftDrag(140, 100), 1);
    EXPECT_EQ(Count("engine.Rotate"), 0u) << "accelerated moves do not move the camera";
}

TEST_F(SettingsTest, CenterRotatePointRestartsTheRotationOfADrag) {
    Attach(NAV_ROTATE);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    LeftDrag(120, 100);
    ASSERT_EQ(Count("engine.BeginRotation"), 1u);
    // The two drags before this share one BeginRotation. The value 0 is also what a new object
    // holds, so it is the call to the setter, not a different value, that makes the next drag
    // begin a second rotation.
    settings->SetCenterRotatePointEnabled(0);
    LeftDrag(130, 100);
    EXPECT_EQ(Count("engine.BeginRotation"), 2u);
}

} // namespace
} // namespace gyro::test
