/*
 * Checks how the navigation object takes on its host's pointers, mode and active state, and how it
 * lets go of them. Tests drive the object through its site interface and read the result from the
 * fake host's call log, reference counts and shown cursor. Attach clears the log, while tests that
 * call Create directly clear it themselves when they compare exact calls.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AttachmentTest = GyrospectTest;

// The expected counts fit one rule: the manager setter and the view objects setter each register
// the sink if handle and manager are both held by then. Handle, Manager, Objects therefore
// registers twice, while a handle that arrives last registers nothing.
TEST_F(AttachmentTest, EventsSinkIsRegisteredWhenManagerAndViewHandleMeet) {
    enum Step { Handle, Manager, Objects };
    struct Case {
        std::vector<Step> order;
        std::size_t registrations;
    };
    const Case cases[] = {
        {{Handle, Manager, Objects}, 2},
        {{Manager, Handle, Objects}, 1},
        {{Objects, Handle, Manager}, 1},
        {{Manager, Objects, Handle}, 0},
    };
    for (const Case& c : cases) {
        Create();
        for (Step step : c.order) {
            if (step == Handle)
                site->SetViewHandle(7);
            else if (step == Manager)
                site->SetNavManagerInterface(host.ManagerUnknown());
            else
                site->SetView3DObjectInterface(host.ViewObjectsUnknown());
        }
        EXPECT_EQ(Count("manager.RegisterEventsSink"), c.registrations);
        if (c.registrations > 0) {
            // This reference is local to the block, so it is gone before ReleaseObject and cannot
            // keep the object alive into the next case.
            ComPtr<INavEventsSink> pSink;
            ASSERT_EQ(unknown.As(&pSink), S_OK);
            EXPECT_EQ(host.Manager().EventsSink(), pSink.Get());
            EXPECT_EQ(host.Manager().EventsSinkView(), 7u);
        }
        // Every case needs a new object and an empty log, or the counts of earlier orders would
        // add up.
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(AttachmentTest, ViewObjectsAttachTheViewReapplyTheLockAndReachTheEngine) {
    Create();
    settings->SetLockUpVectorEnabled(0);
    // Drops the creation calls and the effect of the lock setting, so that the lock call seen
    // below can come only from attaching.
    ClearLog();
    // S_FALSE is a success code other than S_OK, which shows that the engine's answer is passed on
    // and not replaced by a plain success.
    host.Engine().SetResult("SetView3DObjects", S_FALSE);
    EXPECT_EQ(site->SetView3DObjectInterface(host.ViewObjectsUnknown()), S_FALSE)
        << "the engine's answer is the result";
    EXPECT_THAT(host.Log().Strings(),
                ElementsAre("viewObjects.QueryInterface(IView3DObjects)", "viewObjects.Get3DView()",
                            "view3D.SetLockUpVector(0)", "viewObjects.Redraw()",
                            "engine.SetView3DObjects(viewObjects)"));
}

TEST_F(AttachmentTest, FailedQueriesAreReturnedAndLeaveTheFieldEmpty) {
    Create();
    host.ViewObjects().FailQueryInterface(IID_IView3DObjects, E_NOINTERFACE);
    host.Manager().FailQueryInterface(IID_INavManager, E_FAIL);
    host.Meshwerk().FailQueryInterface(IID_IMeshwerkView, E_NOINTERFACE);
    // With a handle in place, an accepted manager would register the sink, so the zero count at
    // the end does prove that the manager was dropped.
    site->SetViewHandle(7);
    EXPECT_EQ(site->SetView3DObjectInterface(host.ViewObjectsUnknown()), E_NOINTERFACE);
    EXPECT_EQ(site->SetNavManagerInterface(host.ManagerUnknown()), E_FAIL);
    EXPECT_EQ(site->SetMeshwerkViewInterface(host.MeshwerkUnknown()), E_NOINTERFACE);
    // Starts as a non-null pointer so that the null found later must have been written by the
    // getter. The getters add no reference, hence a raw pointer with no Release.
    IUnknown* pHeld = unknown.Get();
    EXPECT_EQ(site->GetView3DObjectInterface(&pHeld), S_OK);
    EXPECT_EQ(pHeld, nullptr);
    EXPECT_EQ(site->GetNavManagerInterface(&pHeld), S_OK);
    EXPECT_EQ(pHeld, nullptr);
    EXPECT_EQ(Count("engine.SetView3DObjects"), 0u);
    EXPECT_EQ(Count("manager.AddModeMenu"), 0u);
    EXPECT_EQ(Count("manager.RegisterEventsSink"), 0u);
}

TEST_F(AttachmentTest, AQueryThatSucceedsWithoutAPointerAttachesNothing) {
    // A careless host: every query succeeds and hands back null.
    struct Careless final : IUnknown {
        HRESULT QueryInterface(REFIID, void** ppv) override {
            *ppv = nullptr;
            return S_OK;
        }
        // The object lives on the stack, so the counts are constants and nothing is ever deleted.
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
    } careless;
    Create();
    site->SetViewHandle(7);
    ClearLog();
    // S_OK with a null pointer is reported as E_NOINTERFACE; the setters must look at the pointer
    // as well as at the result.
    EXPECT_EQ(site->SetNavManagerInterface(&careless), E_NOINTERFACE);
    EXPECT_EQ(site->SetView3DObjectInterface(&careless), E_NOINTERFACE);
    EXPECT_EQ(site->SetMeshwerkViewInterface(&careless), E_NOINTERFACE);
    EXPECT_THAT(host.Log().Strings(), IsEmpty()) << "no menus, no sink, nothing for the engine";
}

TEST_F(AttachmentTest, GettersHandOutTheHeldPointerWithoutAReference) {
    Attach();
    // Taken before the getters run; an AddRef in the view objects getter would make the later
    // comparison fail.
    ULONG refs = host.ViewObjects().RefCount();
    IUnknown* pObjects = nullptr;
    IUnknown* pManager = nullptr;
    IUnknown* pMeshwerk = nullptr;
    ASSERT_EQ(site->GetView3DObjectInterface(&pObjects), S_OK);
    ASSERT_EQ(site->GetNavManagerInterface(&pManager), S_OK);
    ASSERT_EQ(site->GetMeshwerkViewInterface(&pMeshwerk), S_OK);
    EXPECT_EQ(pObjects, host.ViewObjectsUnknown());
    EXPECT_EQ(pManager, host.ManagerUnknown());
    EXPECT_EQ(pMeshwerk, host.MeshwerkUnknown());
    EXPECT_EQ(host.ViewObjects().RefCount(), refs);
    ULONG hView = 0;
    EXPECT_EQ(site->GetViewHandle(&hView), S_OK);
    EXPECT_EQ(hView, 7u);
}

TEST_F(AttachmentTest, NullArgumentsAreRefusedWithoutEffect) {
    Create();
    UINT uValue = 0;
    LONG lValue = 0;
    EXPECT_EQ(site->SetView3DObjectInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->SetNavManagerInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->SetMeshwerkViewInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetView3DObjectInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetNavManagerInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetMeshwerkViewInterface(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetViewHandle(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetActiveStatus(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetNavMode(nullptr), E_INVALIDARG);
    EXPECT_EQ(site->ToggleNavMode(0, nullptr, &lValue), E_INVALIDARG);
    EXPECT_EQ(site->ToggleNavMode(0, &uValue, nullptr), E_INVALIDARG);
    EXPECT_EQ(site->GetSessionDataSize(nullptr), E_INVALIDARG);
    // The new object starts in mode 0, and both refused toggles above must leave it there although
    // one output pointer was valid.
    EXPECT_EQ(site->GetNavMode(&uValue), S_OK);
    EXPECT_EQ(uValue, 0u) << "a refused toggle changes no mode";
}

TEST_F(AttachmentTest, SetNavModeAcceptsTheSevenModesOnly) {
    Create();
    EXPECT_EQ(site->SetNavMode(6, 0), S_OK);
    EXPECT_EQ(site->SetNavMode(7, 0), E_FAIL);
    // This value becomes -1 when narrowed to a signed type, so it would slip past a check of the
    // upper bound alone.
    EXPECT_EQ(site->SetNavMode(0xFFFFFFFFu, 0), E_FAIL);
    UINT mode = 0;
    site->GetNavMode(&mode);
    // Both refused calls leave the last accepted mode in force.
    EXPECT_EQ(mode, 6u);
}

// Context 0 cycles rotate, pan, zoom, seek and back to rotate; context 1 alternates between rotate
// and pan. Returning to rotate reports wrapped = 1, also from a mode outside the cycle, such as
// zoom area. The other contexts tried here keep the mode and report 0.
TEST_F(AttachmentTest, ToggleNavModeFollowsTheToggleTable) {
    struct Case {
        UINT context;
        SHORT from;
        UINT to;
        LONG wrapped;
    };
    const Case cases[] = {
        {0, NAV_ROTATE, NAV_PAN, 0},     {0, NAV_PAN, NAV_ZOOM, 0},
        {0, NAV_ZOOM, NAV_SEEK, 0},      {0, NAV_SEEK, NAV_ROTATE, 1},
        {0, NAV_NONE, NAV_ROTATE, 1},    {0, NAV_ZOOMAREA, NAV_ROTATE, 1},
        {1, NAV_ROTATE, NAV_PAN, 0},     {1, NAV_PAN, NAV_ROTATE, 1},
        {1, NAV_CENTER, NAV_ROTATE, 1},  {2, NAV_ZOOM, NAV_ZOOM, 0},
        {0xFFFF, NAV_SEEK, NAV_SEEK, 0},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "context " << c.context << " from " << c.from);
        site->SetNavMode(static_cast<UINT>(c.from), 0);
        // The outputs start at 99, which no row expects, so a value that was never written fails
        // the comparison.
        UINT mode = 99;
        LONG wrapped = 99;
        EXPECT_EQ(site->ToggleNavMode(c.context, &mode, &wrapped), S_OK);
        EXPECT_EQ(mode, c.to);
        EXPECT_EQ(wrapped, c.wrapped);
        // Read back separately, because the toggle must store the new mode as well as report it.
        UINT held = 99;
        site->GetNavMode(&held);
        EXPECT_EQ(held, c.to);
    }
}

TEST_F(AttachmentTest, SetNavModeInstallsTheCursorOfTheOperationNotOfTheMode) {
    Attach(NAV_PAN);
    LeftDown(100, 100);
    LeftDrag(110, 100);
    LeftDrag(120, 100);
    ASSERT_EQ(host.Meshwerk().ShownCursor(), Cursor(203));
    // Changing the mode in mid-drag leaves the running operation alone, so the cursor stays 203
    // until the button goes up and clears it.
    site->SetNavMode(NAV_ZOOM, 0);
    EXPECT_EQ(host.Meshwerk().ShownCursor(), Cursor(203)) << "the drag goes on panning";
    LeftUp(120, 100);
    EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
    ClearLog();
    site->SetNavMode(NAV_SEEK, 0);
    EXPECT_THAT(CallsTo("meshwerk"), IsEmpty()) << "outside a drag no cursor is installed";
}

TEST_F(AttachmentTest, DeactivationRemovesARegisteredTimerSinkOnce) {
    Attach();
    // With this acceleration mode a button press registers the object as a timer sink; without it
    // there would be nothing to remove.
    settings->SetAccelDefaultMode(1);
    LeftDown(100, 100);
    ASSERT_EQ(host.Engine().TimerSinkCount(), 1u);
    site->SetActiveStatus(0);
    EXPECT_EQ(host.Engine().TimerSinkCount(), 0u);
    // The second deactivation finds no registered sink, so the removal count stays at 1.
    site->SetActiveStatus(0);
    EXPECT_EQ(Count("services.RemoveTimerSink"), 1u);
    LONG active = 1;
    site->GetActiveStatus(&active);
    EXPECT_EQ(active, 0);
}

TEST_F(AttachmentTest, ActivationInAOneShotModeClearsTheOperationAndItsCursor) {
    Attach(NAV_ROTATE);
    // The command switches from rotate to seek and shows a cursor with no button pressed. Setting
    // the active status then clears that cursor but leaves seek as the mode.
    commands->UICommandHandler(ID_SEEK);
    ASSERT_EQ(host.Meshwerk().ShownCursor(), Cursor(207));
    site->SetActiveStatus(0);
    EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
    UINT mode = 0;
    site->GetNavMode(&mode);
    EXPECT_EQ(mode, static_cast<UINT>(NAV_SEEK)) << "activation keeps the mode";
}

TEST_F(AttachmentTest, RepeatedSettersKeepOneReferenceEach) {
    Attach();
    site->SetNavManagerInterface(host.ManagerUnknown());
    site->SetView3DObjectInterface(host.ViewObjectsUnknown());
    site->SetMeshwerkViewInterface(host.MeshwerkUnknown());
    // Attach has already stored each pointer once, so a setter that did not release the old
    // reference would leave 2 here. The 3D view is counted too, since it is fetched again with the
    // view objects.
    EXPECT_EQ(host.Manager().RefCount(), 1u);
    EXPECT_EQ(host.ViewObjects().RefCount(), 1u);
    EXPECT_EQ(host.View3D().RefCount(), 1u);
    EXPECT_EQ(host.Meshwerk().RefCount(), 1u);
}

} // namespace
} // namespace gyro::test
