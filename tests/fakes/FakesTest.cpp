/*
 * Drives the fakes through the interfaces the component uses and checks what other tests read from
 * them: the text and raw values of the call log, the reference counts and the scripted results.
 * Most tests share one FakeHost and end by asking it whether everything was released. Where a fake
 * has to report a failure itself, EXPECT_NONFATAL_FAILURE catches it, and the test passes only if
 * the failure appears with the given text.
 */
#include "ByteStreamBuffer.h"
#include "FakeHost.h"
#include "platform/okucom/OKUComCreate.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

namespace gyro::fakes {
namespace {

using ::testing::ElementsAre;

TEST(CallLog, PrintsEachCallExactly) {
    FakeHost host;
    INavEngine& engine = host.Engine();
    INavManager& manager = host.Manager();
    engine.Rotate(0.1f, -0.2f, 0.0f);
    // The next float above 1 is about 1.00000012. The log has to print enough digits to tell it
    // from 1, which six significant digits would not.
    engine.Zoom(std::nextafter(1.0f, 2.0f));
    engine.SetCrosshairColor(0x00FFFFFF);
    engine.SetView3DObjects(host.ViewObjectsUnknown());
    engine.SetView3DObjects(nullptr);
    manager.AddViewMenuItem(CLSID_Gyrospect, "Fit &All", 32770, 0);
    manager.AddObjectMenuItem(CLSID_Gyrospect, nullptr, 0, 3);
    int unnamed = 0;
    // The address of an int serves as a sink that no fake has named, so the log prints <ptr>,
    // which is the same text on each run.
    manager.RegisterEventsSink(7, reinterpret_cast<INavEventsSink*>(&unnamed));
    // 0x11 is 17: the log shows the value pointed to, not the address.
    INT flags = 0x11;
    manager.UpdateUIForView(32793, &flags, 7);

    EXPECT_THAT(host.Log().Strings(),
                ElementsAre("engine.Rotate(0.1, -0.2, 0)", "engine.Zoom(1.0000001)",
                            "engine.SetCrosshairColor(16777215)",
                            "engine.SetView3DObjects(viewObjects)", "engine.SetView3DObjects(null)",
                            "manager.AddViewMenuItem({02871491-5ED0-11D2-AEDB-00E02914DF89}, "
                            "\"Fit &All\", 32770, 0)",
                            "manager.AddObjectMenuItem({02871491-5ED0-11D2-AEDB-00E02914DF89}, "
                            "null, 0, 3)",
                            "manager.RegisterEventsSink(7, <ptr>)",
                            "manager.UpdateUIForView(32793, 17, 7)"));
    const Call* zoom = host.Log().Find("engine.Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->Float(0), std::nextafter(1.0f, 2.0f)) << "raw values are kept bit for bit";
    EXPECT_EQ(host.Log().FindLast("engine.SetView3DObjects")->Pointer(0), nullptr);
}

TEST(CallLog, QueriesAreRecordedWithInterfaceNamesAndHelpersFilter) {
    FakeHost host;
    IUnknown* meshwerk = host.MeshwerkUnknown();
    void* pv = nullptr;
    ASSERT_EQ(meshwerk->QueryInterface(IID_I3DDisplayConfig, &pv), S_OK);
    // Gives back the reference of the successful query. The failing query below hands out nothing
    // to release, and the expected log shows that Release is not recorded.
    static_cast<I3DDisplayConfig*>(pv)->Release();
    constexpr IID kUnknownIid = MakeGuid("{12345678-0000-0000-0000-000000000001}");
    EXPECT_EQ(meshwerk->QueryInterface(kUnknownIid, &pv), E_NOINTERFACE);
    // The engine answers SaveView, but the call is logged under "history", so a search for
    // "engine.SaveView" finds nothing.
    host.Engine().SaveView();
    host.Engine().SaveView();

    EXPECT_THAT(host.Log().Names(),
                ElementsAre("meshwerk.QueryInterface", "meshwerk.QueryInterface",
                            "history.SaveView", "history.SaveView"));
    EXPECT_THAT(host.Log().StringsTo("meshwerk"),
                ElementsAre("meshwerk.QueryInterface(I3DDisplayConfig)",
                            "meshwerk.QueryInterface({12345678-0000-0000-0000-000000000001})"));
    EXPECT_EQ(host.Log().Count("history.SaveView"), 2u);
    EXPECT_EQ(host.Log().Find("engine.SaveView"), nullptr);
    host.Log().Clear();
    EXPECT_TRUE(host.Log().Calls().empty());
}

TEST(RefCount, HandOutsAreCountedUntilReleased) {
    FakeHost host;
    IView3D* view = nullptr;
    ASSERT_EQ(host.ViewObjects().Get3DView(&view), S_OK);
    ICamera* camera = nullptr;
    ASSERT_EQ(view->GetCamera(&camera), S_OK);
    void* history = nullptr;
    ASSERT_EQ(host.Engine().QueryInterface(IID_IViewHistory, &history), S_OK);
    // One reference each, from the calls above; the host's own links between its fakes add none.
    // The history pointer counts on the engine, which answered the query.
    EXPECT_EQ(host.View3D().RefCount(), 1u);
    EXPECT_EQ(host.Engine().RefCount(), 1u);
    EXPECT_FALSE(host.AllReleased());

    camera->Release();
    view->Release();
    static_cast<IViewHistory*>(history)->Release();
    EXPECT_TRUE(host.AllReleased());
}

TEST(RefCount, ReleaseWithoutAddRefFailsLoudly) {
    CallLog log;
    FakeCamera fake(log);
    ICamera& camera = fake;
    EXPECT_NONFATAL_FAILURE(camera.Release(), "camera.Release() without a matching AddRef");
    // The count stays at 0 instead of wrapping round to the largest unsigned value, while
    // IsBalanced remembers the surplus Release.
    EXPECT_EQ(fake.RefCount(), 0u);
    EXPECT_FALSE(fake.IsBalanced());
}

TEST(RefCount, DestroyingAReferencedFakeFails) {
    CallLog log;
    // The inner braces end the life of mgr within the checked statement, so the failure its
    // destructor raises is caught. The log is declared outside and outlives it.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeSensorEventMgr mgr(log);
            mgr.AddRef();
        },
        "sensorMgr destroyed with 1 reference(s) still held");
}

TEST(RefCount, ScriptedQueryFailureIsReturnedAndCountsNothing) {
    FakeHost host;
    host.Engine().FailQueryInterface(IID_INavEngineServices, E_FAIL);
    host.Meshwerk().OfferDisplayConfig(nullptr);
    // Starts as a non-null value, so that the null check below proves the failing query cleared
    // it.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(host.Engine().QueryInterface(IID_INavEngineServices, &pv), E_FAIL);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(host.MeshwerkUnknown()->QueryInterface(IID_I3DDisplayConfig, &pv), E_NOINTERFACE);

    host.EngineFactory().SetResult("CreateInstance", REGDB_E_CLASSNOTREG);
    EXPECT_EQ(host.EngineFactory().CreateInstance(nullptr, IID_INavEngine, &pv),
              REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(host.AllReleased());
    // A misspelt method name fails at once; otherwise the scripted result would never take effect
    // and the test would not notice.
    EXPECT_NONFATAL_FAILURE(host.Engine().SetResult("Spin", E_FAIL), "engine has no method Spin");
}

TEST(RefCount, EngineCreatedThroughTheCreationLibraryIsCounted) {
    FakeHost host;
    void* pv = nullptr;
    ASSERT_EQ(
        OKUCoCreateInstance(CLSID_NavEngine, nullptr, CLSCTX_INPROC_SERVER, IID_INavEngine, &pv),
        S_OK);
    EXPECT_EQ(pv, static_cast<INavEngine*>(&host.Engine()));
    EXPECT_FALSE(host.AllReleased());
    static_cast<INavEngine*>(pv)->Release();
    EXPECT_TRUE(host.AllReleased()) << "the library's hold on the class object is not a leak";

    host.UnregisterEngine();
    // Unregistering ends the library's hold on the class object, so the count falls to 0 and the
    // next creation finds no class.
    EXPECT_EQ(host.EngineFactory().RefCount(), 0u);
    EXPECT_EQ(
        OKUCoCreateInstance(CLSID_NavEngine, nullptr, CLSCTX_INPROC_SERVER, IID_INavEngine, &pv),
        REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(host.AllReleased());
}

} // namespace
} // namespace gyro::fakes
