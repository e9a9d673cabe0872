/*
 * Sends menu commands to the object and checks the calls it makes, its navigation mode and the
 * cursor it shows. An active object carries out commands itself, while an inactive one passes them
 * to the manager, though some of its own state still changes. Seek and zoom area are one-shot
 * modes that remember the mode to return to, so several tests issue commands in pairs. Tests that
 * loop release the object and clear the log, so that each round starts afresh.
 */
#include "GyrospectFixture.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommandTest : public GyrospectTest {
protected:
    void Command(UINT menuid) { EXPECT_EQ(commands->UICommandHandler(menuid), S_OK); }
    UINT Mode() {
        UINT mode = 99;
        site->GetNavMode(&mode);
        return mode;
    }
    // Whether the next sensor event sends the sensor cursor index.
    bool SensorCursorPending() {
        // Clears the log, so earlier calls must be checked first. Asking also uses up the pending
        // state: a second call in a row gives false.
        host.Log().Clear();
        INT consumed = 0;
        events->NavSensorEvent(1, &host.Sensor(), &consumed);
        return Count("sensorMgr.SetCursorIndex") == 1;
    }
};

TEST_F(CommandTest, HistoryCommandsStepThroughTheSavedViews) {
    Attach();
    Command(ID_VIEW_PREVIOUS);
    Command(ID_VIEW_NEXT);
    EXPECT_THAT(CallsTo("history"), ElementsAre("history.GetViewCount()", "history.PreviousView()",
                                                "history.GetViewCount()", "history.NextView()"));
}

TEST_F(CommandTest, FitAllSavesTheViewBeforeOnlyWhenTheHistoryIsEmpty) {
    for (LONG count : {0, 2}) {
        Attach(NAV_ROTATE);
        host.Engine().SetViewCount(count);
        // Entering seek gives the fit a cursor to remove. ClearLog then drops the calls this made.
        commands->UICommandHandler(ID_SEEK);
        ClearLog();
        Command(ID_FIT_ALL);
        std::vector<std::string> expected{"history.GetViewCount()"};
        if (count == 0)
            expected.push_back("history.SaveView()");
        for (const char* call :
             {"engine.FitAll()", "viewObjects.Redraw()", "engine.Prepare()", "history.SaveView()"})
            expected.push_back(call);
        std::vector<std::string> calls;
        // Cursor calls are left out and the order of the rest is compared. A rfind from position 0
        // can match only at the start of the string. An empty history gives six calls, two saved
        // views give five.
        for (const std::string& call : host.Log().Strings())
            if (call.rfind("meshwerk.", 0) != 0)
                calls.push_back(call);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{}) << "the seek cursor is removed";
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(CommandTest, OneShotModesKeepTheModeSavedBeforeTheFirst) {
    Attach(NAV_PAN);
    Command(ID_SEEK);
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_SEEK));
    EXPECT_EQ(host.Meshwerk().ShownCursor(), Cursor(207));
    Command(ID_ZOOM_AREA);
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_ZOOMAREA));
    EXPECT_EQ(host.Meshwerk().ShownCursor(), Cursor(208));
    // Repeating a one-shot command leaves the mode. It goes back to pan, saved when seek began,
    // and not to seek, because the switch from seek to zoom area saved nothing new.
    Command(ID_ZOOM_AREA);
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_PAN));
    EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
    Command(ID_SEEK);
    Command(ID_SEEK);
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_PAN));
}

TEST_F(CommandTest, ModeCommandsSetTheModeAndRemoveTheCursor) {
    struct Case {
        UINT id;
        SHORT nMode;
    };
    for (Case c : {Case{ID_ROTATE, NAV_ROTATE}, Case{ID_ZOOM, NAV_ZOOM}, Case{ID_PAN, NAV_PAN}}) {
        Attach(NAV_ZOOM);
        Command(ID_SEEK);
        Command(c.id);
        EXPECT_EQ(Mode(), static_cast<UINT>(c.nMode));
        EXPECT_EQ(host.Meshwerk().ShownCursor(), HCURSOR{});
        // Seek had saved the zoom mode from Attach. Entering and leaving zoom area must now return
        // to the mode just chosen: after ID_ROTATE that is rotate, so the older saved mode has to
        // be gone.
        Command(ID_ZOOM_AREA);
        Command(ID_ZOOM_AREA);
        EXPECT_EQ(Mode(), static_cast<UINT>(c.nMode)) << "a mode command saves no mode";
        ReleaseObject();
    }
}

TEST_F(CommandTest, ContextSeekActsOnTheLastRightPress) {
    struct Case {
        LONG enabled;
        LONG count;
        std::vector<std::string> expected;
    };
    // Each case varies two things. With no saved views the current view is saved before the seek,
    // with three it is not. With the percentage enabled the engine gets the default 0.4, otherwise
    // 0.
    const Case cases[] = {
        {1,
         0,
         {"history.GetViewCount()", "history.SaveView()", "engine.Seek(40, 30, 0.4, 0, 0)",
          "history.SaveView()"}},
        {0, 3, {"history.GetViewCount()", "engine.Seek(40, 30, 0, 0, 0)", "history.SaveView()"}},
    };
    for (const Case& c : cases) {
        Attach(NAV_ROTATE);
        host.Engine().SetViewCount(c.count);
        settings->SetSeekPercentageEnabled(c.enabled);
        Mouse(WM_RBUTTONDOWN, 40, 30, MK_RBUTTON);
        Mouse(WM_RBUTTONUP, 40, 30, 0);
        // Drops the calls made by the click, so what remains is the command's own, using the
        // position 40, 30 kept from the press.
        ClearLog();
        Command(ID_SEEK_CONTEXT);
        EXPECT_EQ(host.Log().Strings(), c.expected);
        ReleaseObject();
        ClearLog();
    }
}

TEST_F(CommandTest, InactiveObjectForwardsCommandsAndStillMarksTheSensorCursor) {
    Attach(NAV_ROTATE);
    Command(ID_SEEK);
    site->SetActiveStatus(0);
    ClearLog();
    Command(ID_ZOOM);
    EXPECT_THAT(CallsTo("manager"), ElementsAre("manager.UICommandForView(32791, 7)"));
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_SEEK));
    site->SetActiveStatus(1);
    EXPECT_TRUE(SensorCursorPending());
}

TEST_F(CommandTest, InactiveOneShotModeStillReselectsTheOperation) {
    Attach(NAV_ROTATE);
    Command(ID_ZOOM_AREA);
    site->SetActiveStatus(0);
    // Makes the reselection visible: with this mode on, selecting an operation adds a timer sink,
    // while the setter alone does not. The fit itself must not run.
    settings->SetAccelDefaultMode(1);
    ClearLog();
    Command(ID_FIT_ALL);
    EXPECT_THAT(CallsTo("services"), ElementsAre("services.AddTimerSink(<ptr>)"));
    EXPECT_EQ(Count("engine.FitAll"), 0u);
}

TEST_F(CommandTest, EveryCommandMarksTheSensorCursorPending) {
    Attach(NAV_ROTATE);
    EXPECT_FALSE(SensorCursorPending());
    Command(12345);
    EXPECT_TRUE(SensorCursorPending());
    EXPECT_FALSE(SensorCursorPending()) << "sent once";
}

TEST_F(CommandTest, PreferencesQueryTheControllingUnknown) {
    // An outer object that refuses the settings interface: the sheet cannot open, so no
    // defaults are stored either.
    struct Outer final : IUnknown {
        IUnknown* inner = nullptr;
        HRESULT QueryInterface(REFIID riid, void** ppv) override {
            *ppv = nullptr;
            // By the rules of COM aggregation the outer object answers for IUnknown with itself
            // and hands other requests to the inner one.
            if (riid == IID_IUnknown) {
                *ppv = this;
                return S_OK;
            }
            if (riid == IID_IGyrospect)
                return E_NOINTERFACE;
            return inner->QueryInterface(riid, ppv);
        }
        // The outer object lives on the stack, so the counts are fixed and nothing deletes it.
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
    } outer;
    // An aggregated object must be asked for IUnknown at creation. The pointer returned is the
    // inner object's own, and this test has to release it.
    ASSERT_EQ(CreateGyrospect(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
    ComPtr<IOrlUIExchangeDyn> pCommands;
    ComPtr<INavViewSite> pSite;
    ASSERT_EQ(
        outer.inner->QueryInterface(IID_IOrlUIExchangeDyn, pCommands.ReleaseAndGetVoidAddress()),
        S_OK);
    ASSERT_EQ(outer.inner->QueryInterface(IID_INavViewSite, pSite.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<IGyrospect> pSettings;
    // Asking the inner object directly gets past the outer one's refusal, so the test can still
    // set and read the flag.
    ASSERT_EQ(outer.inner->QueryInterface(IID_IGyrospect, pSettings.ReleaseAndGetVoidAddress()),
              S_OK);
    pSite->SetActiveStatus(1);
    pSettings->SetSaveAsDefault(1);
    pCommands->UICommandHandler(ID_PREFERENCES);
    LONG flag = 0;
    pSettings->GetSaveAsDefault(&flag);
    // The flag keeps its 1, whereas a preferences command that succeeds clears it.
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(store.writes, 0);
    // The interfaces are let go first, because the release of inner below ends the object they
    // point into.
    pSettings = nullptr;
    pCommands = nullptr;
    pSite = nullptr;
    outer.inner->Release();
}

} // namespace
} // namespace gyro::test
