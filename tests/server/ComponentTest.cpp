// The component as a host sees it: loaded by file name, created through its class
// object, with the engine supplied as a class object registered in-process, and
// driven through the host-facing headers alone.
#include "ByteStreamBuffer.h"
#include "ComponentDll.h"
#include "FakeHost.h"
#include "TempDir.h"
#include "platform/registry/Registry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace gyro::test {
namespace {

using gyro::fakes::ByteStreamBuffer;
using gyro::fakes::FakeHost;
using gyro::fakes::MakeMsg;

// Gives each test its own registry database, fake host and loaded component. The members are built
// before SetUp runs, so the component is already loaded when the database path is set; a test that
// needs an environment variable in place at load time can't use this fixture.
class Component : public testing::Test {
protected:
    void SetUp() override {
        RegSetDatabasePath(m_tmp.File("registry.db").c_str());
        unsetenv("OKU_REG_ROOT");
    }
    // Runs before the members are destroyed, so the registry has let go of the database file
    // before m_tmp goes.
    void TearDown() override { RegSetDatabasePath(nullptr); }

    // A new object, attached to the fake host's view and active in the given mode.
    ComPtr<IUnknown> CreateAttached(UINT mode = NAV_ROTATE) {
        // The checks here are EXPECT and not ASSERT because a fatal assertion can only return from
        // a void function, and this one returns the object.
        ComPtr<IUnknown> object;
        EXPECT_EQ(m_dll.Create(IID_IUnknown, object.ReleaseAndGetVoidAddress()), S_OK);
        ComPtr<INavViewSite2> site;
        EXPECT_EQ(object.As(&site), S_OK);
        // The attachment follows a host's order: view handle, the three host interfaces,
        // activation, then the mode. The client size comes last because it travels through the
        // manager to the sink that the object registers while it is being attached.
        site->SetViewHandle(7);
        site->SetNavManagerInterface(m_host.ManagerUnknown());
        site->SetView3DObjectInterface(m_host.ViewObjectsUnknown());
        site->SetMeshwerkViewInterface(m_host.MeshwerkUnknown());
        site->SetActiveStatus(1);
        site->SetNavMode(mode, 0);
        m_host.Manager().SendClientSize(640, 480);
        return object;
    }

    LONG Mouse(UINT message, LONG x, LONG y, WPARAM buttons, INT keys = 0) {
        // Returns the consumed flag that the manager got back, which is 1 for a mouse message the
        // object has used.
        return m_host.Manager().SendMouse(MakeMsg(message, x, y, buttons), keys).bConsumed;
    }

    // Members are destroyed in reverse order: the component is unloaded first, while the host it
    // talked to and the temporary folder still exist.
    TempDir m_tmp;
    FakeHost m_host;
    ComponentDll m_dll;
};

TEST_F(Component, ClassObjectAnswersAsAHostExpects) {
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_dll.GetClassObject(IID_IUnknown, IID_IClassFactory, &pv),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(m_dll.GetClassObject(CLSID_Gyrospect, IID_IClassFactory, nullptr), E_POINTER);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(m_dll.GetClassObject(CLSID_Gyrospect, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(m_dll.CanUnloadNow(), S_FALSE) << "a held class object keeps the module";
    ComPtr<IClassFactory> again;
    m_dll.GetClassObject(CLSID_Gyrospect, IID_IClassFactory, again.ReleaseAndGetVoidAddress());
    EXPECT_EQ(again.Get(), factory.Get()) << "one cached class object";

    IUnknown* outer = m_host.ManagerUnknown();
    // COM lets an aggregated object be created only with a request for IID_IUnknown, so an outer
    // object together with another interface is turned down.
    EXPECT_EQ(factory->CreateInstance(outer, IID_IGyrospect, &pv), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IGyrospect, nullptr), E_POINTER);

    // With both class object pointers dropped below, this lock is the only thing left that can
    // make CanUnloadNow answer S_FALSE.
    factory->LockServer(TRUE);
    factory = nullptr;
    again = nullptr;
    EXPECT_EQ(m_dll.CanUnloadNow(), S_FALSE);
    // The lock belongs to the module and not to one pointer, so a class object fetched later can
    // undo it.
    ASSERT_EQ(m_dll.GetClassObject(CLSID_Gyrospect, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    factory->LockServer(FALSE);
    factory = nullptr;
    EXPECT_EQ(m_dll.CanUnloadNow(), S_OK);
}

TEST_F(Component, ObjectAnswersItsInterfacesAndKeepsTheModuleLoaded) {
    ComPtr<IGyrospect> settings;
    ASSERT_EQ(m_dll.Create(IID_IGyrospect, settings.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(m_dll.CanUnloadNow(), S_FALSE);

    ComPtr<IUnknown> identity;
    ASSERT_EQ(settings.As(&identity), S_OK);
    // Stricter than COM asks: the IGyrospect pointer itself has to be the identity pointer of an
    // object that is not aggregated.
    EXPECT_EQ(static_cast<void*>(identity.Get()), static_cast<void*>(settings.Get()));
    ComPtr<INavViewSite> site;
    ComPtr<INavViewSite2> site2;
    ComPtr<INavEventsSink> sink;
    ComPtr<INavEventsSink2> sink2;
    ComPtr<INavManagerUIExchange> exchange;
    ComPtr<INavModeCommand> modeCommand;
    ComPtr<INavTimerSink> timer;
    ComPtr<IOrlUIExchangeDyn> dyn;
    EXPECT_EQ(settings.As(&site), S_OK);
    EXPECT_EQ(settings.As(&site2), S_OK);
    EXPECT_EQ(settings.As(&sink), S_OK);
    EXPECT_EQ(settings.As(&sink2), S_OK);
    EXPECT_EQ(settings.As(&exchange), S_OK);
    EXPECT_EQ(settings.As(&modeCommand), S_OK);
    EXPECT_EQ(settings.As(&timer), S_OK);
    EXPECT_EQ(settings.As(&dyn), S_OK);
    // IClassFactory belongs to the class object. The navigation object has to refuse it, which
    // shows that its QueryInterface doesn't simply accept whatever is asked.
    ComPtr<IClassFactory> notOffered;
    EXPECT_EQ(settings.As(&notOffered), E_NOINTERFACE);

    UINT id = 0;
    modeCommand->GetModeCommandId(&id);
    EXPECT_EQ(id, ID_EXAMINE_MODE);
    char text[64] = {};
    exchange->GetNavigationModeMenuItem(text);
    EXPECT_STREQ(text, "Examine");
    ULONG hInst = 0;
    dyn->GetInProcResourceHandle(&hInst);
    EXPECT_EQ(hInst, m_dll.Handle().value) << "without OKU_RESPATH the component file serves";

    // All ten pointers have to go before the check, since a single one left over would keep the
    // object alive and CanUnloadNow at S_FALSE.
    settings = nullptr, identity = nullptr, site = nullptr, site2 = nullptr, sink = nullptr;
    sink2 = nullptr, exchange = nullptr, modeCommand = nullptr, timer = nullptr, dyn = nullptr;
    EXPECT_EQ(m_dll.CanUnloadNow(), S_OK);
    EXPECT_TRUE(m_host.AllReleased());
}

// The loader may keep the file mapped after its last free; a new load must not find
// the handles of the one before.
TEST_F(Component, ReloadedComponentServesItsResourcesAgain) {
    // Drops the fixture's own load, so that the ComponentDll inside the loop makes and ends the
    // platform loads itself.
    m_dll.Unload();
    // Pins the file in memory, as another user of the file would.
    void* pinned = dlopen(BuiltComponentPath().c_str(), RTLD_NOW | RTLD_NODELETE);
    ASSERT_TRUE(pinned) << dlerror();
    // RTLD_NODELETE keeps the mapping and its static data across FreeLibrary, so the second pass
    // meets whatever the first one left in the component's globals. One pass alone would not show
    // a stale handle.
    for (int load = 0; load < 2; ++load) {
        ComponentDll dll;
        ComPtr<INavManagerUIExchange> exchange;
        ASSERT_EQ(dll.Create(IID_INavManagerUIExchange, exchange.ReleaseAndGetVoidAddress()), S_OK);
        char text[64] = {};
        exchange->GetNavigationModeMenuItem(text);
        EXPECT_STREQ(text, "Examine") << "load " << load;
        ComPtr<IOrlUIExchangeDyn> dyn;
        exchange.As(&dyn);
        ULONG hInst = 0;
        dyn->GetInProcResourceHandle(&hInst);
        // The handle has to be the one of this load; a handle remembered from the pass before
        // would differ or no longer be valid.
        EXPECT_EQ(hInst, dll.Handle().value) << "load " << load;
        // Both references are dropped by hand because the unload check comes before the end of the
        // scope.
        exchange = nullptr;
        dyn = nullptr;
        EXPECT_EQ(dll.CanUnloadNow(), S_OK);
    }
    // Gives back the dlopen reference only. The file stays mapped for the rest of the process
    // because of RTLD_NODELETE.
    dlclose(pinned);
}

TEST_F(Component, AggregatedObjectHandsOutItsInnerUnknown) {
    // A minimal outer object: it answers IID_IUnknown itself and passes every other request to the
    // inner object. It lives on the stack, so Release only counts and never deletes; refs starts
    // at 1 for the test's own hold.
    struct Outer : IUnknown {
        IUnknown* inner = nullptr;
        int refs = 1;
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            if (riid == IID_IUnknown) {
                *ppv = this;
                ++refs;
                return S_OK;
            }
            return inner->QueryInterface(riid, ppv);
        }
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override { return --refs; }
    } outer;
    // Aggregation hands out the inner object's own IUnknown, the one pointer that doesn't delegate
    // to the outer object. The outer keeps it to forward requests and to end the inner object's
    // life.
    ASSERT_EQ(m_dll.Create(IID_IUnknown, reinterpret_cast<void**>(&outer.inner), &outer), S_OK);
    ComPtr<IGyrospect> settings;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IGyrospect, settings.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<IUnknown> identity;
    // The request goes from the inner object's interface to the outer's QueryInterface, which
    // returns itself and raises refs. Without that delegation the inner pointer would come back
    // here.
    settings.As(&identity);
    EXPECT_EQ(identity.Get(), &outer) << "the aggregate's identity is the outer object";
    identity = nullptr;
    settings = nullptr;
    // Back at the starting value: references taken and given back through the aggregate are in
    // balance.
    EXPECT_EQ(outer.refs, 1);
    // The outer holds the inner object by a plain pointer, so this reference has to be released by
    // hand before the module can be free.
    outer.inner->Release();
    EXPECT_EQ(m_dll.CanUnloadNow(), S_OK);
}

TEST_F(Component, CreationFailsWithoutAnEngineAndLeavesNothingAlive) {
    m_host.UnregisterEngine();
    // Starts as a non-null value, so the null check below proves that the failed creation cleared
    // the out pointer.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_TRUE(FAILED(m_dll.Create(IID_IGyrospect, &pv)));
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(m_dll.CanUnloadNow(), S_OK);
}

TEST_F(Component, DragTimerKeysAndSensorReachTheEngine) {
    ComPtr<IUnknown> object = CreateAttached(NAV_ROTATE);
    auto& log = m_host.Log();
    ASSERT_TRUE(m_host.Manager().EventsSink()) << "the object registered as the view's sink";

    // Forgets the calls made while attaching, so the counts below belong to the drag alone.
    log.Clear();
    EXPECT_EQ(Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON), 1);
    // Four moves, at x = 102, 108, 114 and 120. All have to be consumed, while at least three have
    // to reach the engine as rotations, all within one BeginRotation.
    for (LONG x = 102; x <= 120; x += 6)
        EXPECT_EQ(Mouse(WM_MOUSEMOVE, x, 100, MK_LBUTTON), 1);
    EXPECT_EQ(Mouse(WM_LBUTTONUP, 120, 100, 0), 1);
    EXPECT_GE(log.Count("engine.Rotate"), 3u);
    EXPECT_EQ(log.Count("engine.BeginRotation"), 1u);
    EXPECT_EQ(log.FindLast("engine.UpdateView")->ToString(), "engine.UpdateView(1, 0, 1)");

    // Control during a drag turns it into a zoom.
    log.Clear();
    Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    // The key arrives after the button and before the first move, so the drag never gets to
    // rotate, and the count of zero below can be exact.
    m_host.Manager().SendKey(MakeMsg(WM_KEYDOWN, 0, 0), NAVKEY_CONTROL);
    Mouse(WM_MOUSEMOVE, 100, 110, MK_LBUTTON, NAVKEY_CONTROL);
    Mouse(WM_LBUTTONUP, 100, 110, 0, NAVKEY_CONTROL);
    EXPECT_GE(log.Count("engine.Zoom"), 1u);
    EXPECT_EQ(log.Count("engine.Rotate"), 0u);

    // Accelerated motion: ticks move the camera while the pointer is off the anchor.
    ComPtr<IGyrospect> settings;
    object.As(&settings);
    settings->SetAccelDefaultMode(1);
    Mouse(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 120, 100, MK_LBUTTON);
    // Cleared after the button and the move, so the two rotations counted below can come only from
    // the two ticks. The pointer stands still, 20 pixels from where the button went down.
    log.Clear();
    m_host.Engine().Tick(60.0f);
    m_host.Engine().Tick(60.0f);
    EXPECT_EQ(log.Count("engine.Rotate"), 2u);
    Mouse(WM_LBUTTONUP, 120, 100, 0);
    // Letting go of the button has to take the object off the engine's timer, or ticks would go on
    // moving the camera.
    EXPECT_EQ(m_host.Engine().TimerSinkCount(), 0u);
    settings->SetAccelDefaultMode(0);

    // A 3D-mouse event rotates in rotate mode.
    m_host.Sensor().SetDataType(1);
    m_host.Sensor().SetVisEvents(3, 0x1);
    log.Clear();
    ComPtr<INavEventsSink2> sink2;
    object.As(&sink2);
    INT consumed = 0;
    EXPECT_EQ(sink2->NavSensorEvent(1, &m_host.Sensor(), &consumed), S_OK);
    // The sensor path reports a consumed event as -1, while the mouse messages above report 1, so
    // a caller should test for non-zero.
    EXPECT_EQ(consumed, -1);
    EXPECT_EQ(log.Count("engine.Rotate"), 1u);

    // Every reference to the object has to be gone before the host is asked whether its interfaces
    // were released.
    settings = nullptr;
    sink2 = nullptr;
    object = nullptr;
    EXPECT_TRUE(m_host.AllReleased());
    EXPECT_EQ(m_dll.CanUnloadNow(), S_OK);
}

TEST_F(Component, SettingsLockCommandsAndSessionData) {
    ComPtr<IUnknown> object = CreateAttached(NAV_ROTATE);
    ComPtr<IGyrospect> settings;
    ComPtr<INavViewSite2> site;
    ComPtr<IOrlUIExchangeDyn> dyn;
    object.As(&settings);
    object.As(&site);
    object.As(&dyn);
    auto& log = m_host.Log();

    // The up-vector lock reaches the host's camera.
    log.Clear();
    settings->SetUpVector(4);
    ASSERT_EQ(settings->SetLockUpVectorEnabled(1), S_OK);
    // Axis value 4 reaches the camera as the direction (0, 0, 1).
    EXPECT_EQ(log.Find("camera.SetUpDirection")->ToString(), "camera.SetUpDirection(0, 0, 1)");
    EXPECT_EQ(log.Count("view3D.SetLockUpVector"), 1u);

    // Commands: enable and check flags, a mode switch, fit all.
    INT flags = 0;
    dyn->UpdateUIHandler(ID_ROTATE, &flags);
    // The checked flag is there because rotate is the current mode.
    EXPECT_EQ(flags, UIF_ENABLED | UIF_CHECKED);
    dyn->UICommandHandler(ID_PAN);
    UINT mode = 0;
    site->GetNavMode(&mode);
    EXPECT_EQ(mode, static_cast<UINT>(NAV_PAN));
    log.Clear();
    dyn->UICommandHandler(ID_FIT_ALL);
    EXPECT_EQ(log.Count("engine.FitAll"), 1u);

    // Session data: the settings cross the host's stream bit for bit.
    settings->SetCameraTransitionTime(0.1f + 0.2f);
    settings->SetCrosshairColor(0x00123456);
    ByteStreamBuffer stream(128);
    ASSERT_EQ(site->AppendSessionData(stream.Argument(), 9), S_OK);
    // The field takes 64 bytes: a tag and a length word, then 56 bytes for the version word and
    // thirteen settings of four bytes. The word at offset 0 is the tag 9 given above.
    EXPECT_EQ(stream.CursorOffset(), 64);
    EXPECT_EQ(stream.LongAt(0), 9u);

    // A second object on the same host while the first is still alive; the values it reads back
    // can have come only through the stream.
    ComPtr<IUnknown> other = CreateAttached(NAV_ROTATE);
    ComPtr<INavViewSite2> otherSite;
    ComPtr<IGyrospect> otherSettings;
    other.As(&otherSite);
    other.As(&otherSettings);
    stream.Rewind();
    ASSERT_EQ(otherSite->ExtractSessionData(stream.Argument(), 9), S_OK);
    FLOAT time = 0;
    ULONG color = 0;
    otherSettings->GetCameraTransitionTime(&time);
    otherSettings->GetCrosshairColor(&color);
    // EXPECT_EQ on floats has no tolerance, so any rounding on the way through the stream would
    // fail here.
    EXPECT_EQ(time, 0.1f + 0.2f);
    EXPECT_EQ(color, 0x00123456u);

    settings = nullptr, site = nullptr, dyn = nullptr, object = nullptr;
    otherSite = nullptr, otherSettings = nullptr, other = nullptr;
    EXPECT_TRUE(m_host.AllReleased());
}

TEST_F(Component, PreferencesCommandStoresDefaultsForLaterObjects) {
    ComPtr<IUnknown> object = CreateAttached(NAV_ROTATE);
    ComPtr<IGyrospect> settings;
    ComPtr<IOrlUIExchangeDyn> dyn;
    object.As(&settings);
    object.As(&dyn);
    settings->SetAccelMultiplier(3.5f);
    settings->SetSaveAsDefault(1);
    // The command stores the current settings because save-as-default is set, and then clears that
    // flag. The next preferences command will not store again unless the flag is set anew.
    dyn->UICommandHandler(ID_PREFERENCES);
    LONG saveAsDefault = 1;
    settings->GetSaveAsDefault(&saveAsDefault);
    EXPECT_EQ(saveAsDefault, 0);

    HKEY hKey;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvex\\Lumora\\6.0\\Gyrospect", 0,
                            KEY_READ, &hKey),
              ERROR_SUCCESS);
    // Twice the expected size, so a value that has grown shows up as a wrong size and not as a
    // failed query.
    BYTE data[128];
    DWORD size = sizeof data, type = 0;
    EXPECT_EQ(RegQueryValueExA(hKey, "Gyrospect", nullptr, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 64u);

    // This object is never attached or configured, so 3.5 can come only from the stored defaults.
    ComPtr<IGyrospect> later;
    ASSERT_EQ(m_dll.Create(IID_IGyrospect, later.ReleaseAndGetVoidAddress()), S_OK);
    FLOAT multiplier = 0;
    later->GetAccelMultiplier(&multiplier);
    EXPECT_EQ(multiplier, 3.5f);
}

// Stands outside the fixture because OKU_RESPATH has to be set before the component is loaded.
TEST(ComponentResources, LocalisedModuleServesStringsUntilUnload) {
    TempDir tmp;
    RegSetDatabasePath(tmp.File("registry.db").c_str());
    std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    setenv("OKU_RESPATH", (folder + "/de/").c_str(), 1);
    FakeHost host;
    // Declared outside the block so that the handle can still be queried once the component is
    // gone.
    HMODULE hResources;
    {
        ComponentDll dll(CopyComponentTo(tmp.Path().string()));
        // The strings still come out in German after this, so the variable counts while the module
        // loads and not when an object is created.
        unsetenv("OKU_RESPATH");
        ComPtr<INavManagerUIExchange> exchange;
        ASSERT_EQ(dll.Create(IID_INavManagerUIExchange, exchange.ReleaseAndGetVoidAddress()), S_OK);
        char text[64] = {};
        exchange->GetNavigationModeMenuItem(text);
        EXPECT_STREQ(text, "Untersuchen");
        ComPtr<IOrlUIExchangeDyn> dyn;
        exchange.As(&dyn);
        ULONG hInst = 0;
        dyn->GetInProcResourceHandle(&hInst);
        hResources = HMODULE(hInst);
        EXPECT_NE(hResources, dll.Handle());
        char path[4096];
        ASSERT_GT(GetModuleFileNameA(hResources, path, sizeof path), 0u);
        EXPECT_EQ(std::string(path), folder + "/de/Gyrospect_res.dll");
    }
    char path[4096];
    // A length of 0 means that the handle no longer names a loaded module.
    EXPECT_EQ(GetModuleFileNameA(hResources, path, sizeof path), 0u)
        << "the resource module is freed with the component";
    RegSetDatabasePath(nullptr);
}

// The parameter is the name of a case and not the path itself, since one of the paths has to be
// built inside the test's temporary folder.
class UnusableRespath : public testing::TestWithParam<std::string> {};

// The value of OKU_RESPATH for each case: a folder without its trailing separator names
// a file that does not exist; a path too long for the loader's buffer is skipped; a
// copy of the German module cut to 1,000 bytes crashed the process in the system loader.
std::string UnusableRespathValue(const std::string& kind, const TempDir& tmp) {
    std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    if (kind == "long")
        return folder + "/" + std::string(300, 'x') + "/";
    if (kind == "noseparator")
        return folder + "/de";
    // Reached by "cutshort" and also by any other name without a branch above.
    std::filesystem::create_directories(tmp.Path() / "cut");
    std::string cut = tmp.File("cut/Gyrospect_res.dll");
    std::filesystem::copy_file(folder + "/de/Gyrospect_res.dll", cut);
    std::filesystem::resize_file(cut, 1000);
    // The trailing separator is right here, so the damaged file is the only reason for the
    // fallback.
    return tmp.File("cut/");
}

// Whatever the reason, the component file serves the resources, in English.
TEST_P(UnusableRespath, FallsBackToTheComponentFile) {
    TempDir tmp;
    RegSetDatabasePath(tmp.File("registry.db").c_str());
    setenv("OKU_RESPATH", UnusableRespathValue(GetParam(), tmp).c_str(), 1);
    FakeHost host;
    ComponentDll dll(CopyComponentTo(tmp.Path().string()));
    unsetenv("OKU_RESPATH");
    ComPtr<IOrlUIExchangeDyn> dyn;
    ASSERT_EQ(dll.Create(IID_IOrlUIExchangeDyn, dyn.ReleaseAndGetVoidAddress()), S_OK);
    ULONG hInst = 0;
    dyn->GetInProcResourceHandle(&hInst);
    // The component's own handle means that no separate resource module is in use.
    EXPECT_EQ(hInst, dll.Handle().value);
    ComPtr<INavManagerUIExchange> exchange;
    ASSERT_EQ(dyn.As(&exchange), S_OK);
    char text[64] = {};
    exchange->GetNavigationModeMenuItem(text);
    EXPECT_STREQ(text, "Examine");
    exchange = nullptr;
    dyn = nullptr;
    RegSetDatabasePath(nullptr);
}

// A new name needs its own branch in UnusableRespathValue; without one it would silently repeat
// the cut module case.
INSTANTIATE_TEST_SUITE_P(Respath, UnusableRespath,
                         testing::Values("noseparator", "long", "cutshort"));

} // namespace
} // namespace gyro::test
