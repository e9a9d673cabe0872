/*
 * Checks creation, identity, aggregation and destruction of the navigation object. Creation must
 * either yield an object with a working engine or fail with the cause, a null result and no
 * leftover references. The module lock count and the fake host's reference counts serve as
 * evidence that objects really go away, and the call log shows what the engine was told.
 */
#include "GyrospectFixture.h"
#include "navigation/ComponentModule.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

using ConstructionTest = GyrospectTest;

TEST_F(ConstructionTest, CreatesTheEngineAndPushesTheDefaultSettings) {
    Create();
    std::vector<std::string> calls = host.Log().Strings();
    // Removes every such entry, so the test does not depend on how often the factory is queried.
    // The remaining calls must match exactly and in order.
    std::erase(calls, "engineFactory.QueryInterface(IClassFactory)");
    EXPECT_THAT(calls,
                ElementsAre("engineFactory.CreateInstance(null, INavEngine)",
                            "engine.QueryInterface(INavEngineServices)",
                            "engine.QueryInterface(IViewHistory)",
                            "engine.SetCameraTransitionsEnabled(0)",
                            "engine.SetCameraTransitionTime(0.5)", "engine.SetAccelDefaultMode(0)",
                            "engine.SetAccelMultiplier(2)", "engine.SetEngineOptionA(1)",
                            "engine.SetEngineOptionB(0)", "engine.SetCrosshairColor(16777215)",
                            "engine.SetCrosshairLineWidth(2)",
                            "engine.SetCenterRotatePointEnabled(0)", "engine.SetEngineOptionC(1)"));
}

TEST_F(ConstructionTest, NewObjectReportsNothingAttached) {
    Create();
    // The outputs start with values a new object never reports, so zeros and nulls below must have
    // been written by the getters.
    UINT mode = 99;
    LONG active = 99;
    ULONG view = 99;
    IUnknown* pointers[3] = {unknown.Get(), unknown.Get(), unknown.Get()};
    EXPECT_EQ(site->GetNavMode(&mode), S_OK);
    EXPECT_EQ(site->GetActiveStatus(&active), S_OK);
    EXPECT_EQ(site->GetViewHandle(&view), S_OK);
    EXPECT_EQ(site->GetNavManagerInterface(&pointers[0]), S_OK);
    EXPECT_EQ(site->GetView3DObjectInterface(&pointers[1]), S_OK);
    EXPECT_EQ(site->GetMeshwerkViewInterface(&pointers[2]), S_OK);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(view, 0u);
    EXPECT_THAT(pointers, ElementsAre(nullptr, nullptr, nullptr));
}

TEST_F(ConstructionTest, AnswersItsInterfacesWithOneIdentity) {
    Create();
    const IID* iids[] = {&IID_IGyrospect,      &IID_INavViewSite,    &IID_INavViewSite2,
                         &IID_INavEventsSink,  &IID_INavEventsSink2, &IID_INavManagerUIExchange,
                         &IID_INavModeCommand, &IID_INavTimerSink,   &IID_IOrlUIExchangeDyn};
    // COM requires that a query for IUnknown give the same pointer from any interface of an
    // object; clients compare these pointers to tell objects apart.
    for (const IID* iid : iids) {
        ComPtr<IUnknown> pInterface;
        ASSERT_EQ(unknown->QueryInterface(*iid, pInterface.ReleaseAndGetVoidAddress()), S_OK);
        ComPtr<IUnknown> pIdentity;
        ASSERT_EQ(pInterface.As(&pIdentity), S_OK);
        EXPECT_EQ(pIdentity.Get(), unknown.Get());
    }
    // Casting to void* compares the raw addresses, with no base class conversion in between.
    EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(settings.Get()))
        << "IUnknown is the IGyrospect pointer";
    // Starts non-null to show that a failed query clears the output.
    void* pv = unknown.Get();
    EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

// A plain TEST, because the fixture would already hold a host of its own while each case needs a
// newly scripted one.
TEST(Construction, FailedEngineCreationFailsAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        void (*script)(fakes::FakeHost&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"engine class missing", [](fakes::FakeHost& h) { h.UnregisterEngine(); },
         REGDB_E_CLASSNOTREG},
        {"engine refuses creation",
         [](fakes::FakeHost& h) { h.EngineFactory().SetResult("CreateInstance", E_OUTOFMEMORY); },
         E_OUTOFMEMORY},
        {"engine without view history",
         [](fakes::FakeHost& h) { h.Engine().FailQueryInterface(IID_IViewHistory, E_NOINTERFACE); },
         E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of these locals matters: they are destroyed in reverse, so the previous store
        // is back in place before this one dies.
        MemoryUserStore store;
        ScopedUserStore storeInUse(&store);
        fakes::FakeHost localHost;
        c.script(localHost);
        LONG locks = ModuleLockCount();
        void* pv = &localHost;
        EXPECT_EQ(CreateGyrospect(nullptr, IID_IGyrospect, &pv), c.expected);
        EXPECT_EQ(pv, nullptr);
        // An unchanged count means that the half-built object was destroyed and gave up its module
        // lock.
        EXPECT_EQ(ModuleLockCount(), locks);
        EXPECT_TRUE(localHost.AllReleased());
    }
}

TEST_F(ConstructionTest, EngineWithoutServicesStillMakesALiveObject) {
    // Unlike a missing view history, missing engine services do not fail creation. The object then
    // has nowhere to register a timer sink, so an accelerated drag starts without one.
    host.Engine().FailQueryInterface(IID_INavEngineServices);
    Create();
    ASSERT_EQ(settings->SetAccelDefaultMode(1), S_OK);
    // Attach creates an object only if none is held, so the setting made above is still in force.
    Attach();
    LeftDown(100, 100);
    EXPECT_EQ(Count("services.AddTimerSink"), 0u);
}

TEST_F(ConstructionTest, AFailedQueryDestroysTheObject) {
    constexpr IID kForeign = MakeGuid("{12345678-1234-1234-1234-123456789ABC}");
    LONG locks = ModuleLockCount();
    void* pv = nullptr;
    // Creation itself can succeed here; it is the final query for an unknown interface that fails,
    // and the object must not survive it.
    EXPECT_EQ(CreateGyrospect(nullptr, kForeign, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(ModuleLockCount(), locks);
}

TEST_F(ConstructionTest, EachLiveObjectHoldsTheModule) {
    LONG locks = ModuleLockCount();
    Create();
    EXPECT_EQ(ModuleLockCount(), locks + 1);
    ReleaseObject();
    EXPECT_EQ(ModuleLockCount(), locks);
}

// An outer object that owns the navigation object's inner unknown.
struct Outer final : IUnknown {
    // Starts with the test's own reference. The object is on the stack, so Release only counts and
    // never deletes.
    ULONG refs = 1;
    IUnknown* inner = nullptr;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // IUnknown is answered by the outer object and everything else is forwarded, which gives
        // the pair a single identity.
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(riid, ppv);
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST_F(ConstructionTest, AggregatesOnlyThroughItsInnerUnknown) {
    Outer outer;
    void* pv = nullptr;
    // An aggregated object may be asked only for IUnknown at creation, since the outer object
    // needs the inner unknown to control its lifetime.
    EXPECT_EQ(CreateGyrospect(&outer, IID_IGyrospect, &pv), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(pv, nullptr);

    ASSERT_EQ(CreateGyrospect(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    EXPECT_EQ(outer.refs, 1u) << "creation must not leave references on the outer object";
    IGyrospect* pSettings = nullptr;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IGyrospect, reinterpret_cast<void**>(&pSettings)),
              S_OK);
    EXPECT_EQ(outer.refs, 2u) << "interfaces of the inner object count on the outer one";
    ComPtr<IUnknown> pIdentity;
    // The query is delegated to the outer object, which returns itself. Its count goes from 2 to 3
    // here and is back at 1 after the two releases below.
    ASSERT_EQ(pSettings->QueryInterface(IID_IUnknown, pIdentity.ReleaseAndGetVoidAddress()), S_OK);
    EXPECT_EQ(pIdentity.Get(), &outer);
    pIdentity = nullptr;
    pSettings->Release();
    // Interface pointers count on the outer object, so the inner one has just this reference and
    // its release must reach 0.
    EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST_F(ConstructionTest, ReleaseDuringAcceleratedDragUnregistersTheTimerSink) {
    Attach();
    settings->SetAccelDefaultMode(1);
    LeftDown(100, 100);
    ASSERT_EQ(host.Engine().TimerSinkCount(), 1u);
    ClearLog();
    // The drag is still running, so the object must withdraw its sink itself; otherwise the engine
    // would keep a pointer to a destroyed object.
    ReleaseObject();
    EXPECT_EQ(host.Engine().TimerSinkCount(), 0u);
    EXPECT_THAT(CallsTo("services"), ElementsAre("services.RemoveTimerSink(<ptr>)"));
}

TEST_F(ConstructionTest, ReleaseAfterFullUseGivesBackEveryReference) {
    Attach();
    LeftDown(100, 100);
    LeftDrag(120, 100);
    // The right button joins while the left is held, and no button-up message follows, so the
    // object is later released without a regular end of the drag.
    Mouse(WM_RBUTTONDOWN, 120, 100, MK_LBUTTON | MK_RBUTTON);
    INT flags = 0;
    commands->UpdateUIHandler(ID_ZOOM_AREA, &flags);
    commands->UICommandHandler(ID_SEEK);
    commands->UICommandHandler(ID_FIT_ALL);
    settings->SetLockUpVectorEnabled(1);
    INT consumed = 0;
    site->SetNavMode(NAV_ROTATE, 1);
    events->NavSensorEvent(1, &host.Sensor(), &consumed);
    // Attaching again replaces each held pointer.
    site->SetNavManagerInterface(host.ManagerUnknown());
    site->SetView3DObjectInterface(host.ViewObjectsUnknown());
    site->SetMeshwerkViewInterface(host.MeshwerkUnknown());
    ReleaseObject();
    // Checked after ReleaseObject, since the object rightly holds host references until then.
    EXPECT_TRUE(host.AllReleased());
}

} // namespace
} // namespace gyro::test
