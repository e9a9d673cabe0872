// The navigation manager: menus and context items as a mode registers them, its
// events sink, the modifier keys, and the viewer's answers for an inactive mode.
#include "ViewerFixture.h"

#include "host/viewer/InactiveMode.h"
#include "include/gyrospect/Ids.h"
#include "include/gyrospect/NavigationMode.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/module/Resources.h"
#include "platform/win/Win.h"

#include <gmock/gmock.h>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

// The one id used for all registrations here, so registering again looks like the same mode coming
// back.
constexpr CLSID kMode = MakeGuid("{02871491-5ED0-11D2-AEDB-00E02914DF89}");

// Turns entries into strings such as "A=1", with "-" for a separator, so that order, text and
// command id are compared in one go.
std::vector<std::string> Texts(const std::vector<ContextMenuEntry>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back(item.IsSeparator() ? "-"
                                           : item.strText + "=" + std::to_string(item.uCommandId));
    return texts;
}

// Registers the way the navigation mode does when it is attached.
void RegisterAsTheModeDoes(INavManager* pManager) {
    pManager->AddModeMenu(kMode, 102);
    // The last argument is the position within the menu. The object items use 2, 3 and 9: gaps do
    // no harm, since just the order matters. An empty text with id 0 stands for a separator.
    pManager->AddViewMenuItem(kMode, "Fit &All", 32770, 0);
    pManager->AddViewMenuItem(kMode, "", 0, 1);
    pManager->AddObjectMenuItem(kMode, "Fit &All", 32770, 2);
    pManager->AddObjectMenuItem(kMode, "", 0, 3);
    pManager->AddObjectMenuItem(kMode, "See&k", 32884, 9);
}

TEST_F(ViewerTest, ContextMenusListTheItemsInPositionOrderOnceEach) {
    RegisterAsTheModeDoes(pManager.Get());
    RegisterAsTheModeDoes(pManager.Get()); // attached a second time
    // The separator at position 1 has nothing after it in the view menu, so it is left out; in the
    // object menu it stands between two items and stays.
    EXPECT_THAT(Texts(pManager->ContextItems(ContextMenuKind::View)),
                ElementsAre("Fit &All=32770"));
    EXPECT_THAT(Texts(pManager->ContextItems(ContextMenuKind::Object)),
                ElementsAre("Fit &All=32770", "-", "See&k=32884"));
    ASSERT_EQ(pManager->ModeMenus().size(), 1u);
    EXPECT_EQ(pManager->ModeMenus()[0].uMenuId, 102u);
    // A null text is refused, unlike the empty text of a separator.
    EXPECT_EQ(pManager->AddViewMenuItem(kMode, nullptr, 5, 0), E_INVALIDARG);
}

TEST_F(ViewerTest, SeparatorsNeverLeadTrailOrDouble) {
    // Sorted by position the entries are separator, A, separator, separator, B, separator,
    // separator. The first and the last two go, the middle pair becomes one. Adding them out of
    // order shows that the position decides, not the order of the calls.
    pManager->AddViewMenuItem(kMode, "", 0, 5);
    pManager->AddViewMenuItem(kMode, "B", 2, 4);
    pManager->AddViewMenuItem(kMode, "", 0, 3);
    pManager->AddViewMenuItem(kMode, "", 0, 2);
    pManager->AddViewMenuItem(kMode, "A", 1, 1);
    pManager->AddViewMenuItem(kMode, "", 0, 0);
    pManager->AddViewMenuItem(kMode, "ignored text", 0, 6); // id 0 is a separator
    EXPECT_THAT(Texts(pManager->ContextItems(ContextMenuKind::View)),
                ElementsAre("A=1", "-", "B=2"));
}

// An events sink that counts its references.
class CountingSink final : public INavEventsSink {
public:
    // The out pointer is cleared before the refusal, as COM asks of a failed query.
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Counts from zero and deletes nothing, so a sink can live on the stack and m_cRef is exactly
    // the number of references others hold.
    ULONG AddRef() override { return ++m_cRef; }
    ULONG Release() override { return --m_cRef; }
    HRESULT NavMouseEvent(LONG*, tagMSG*, INT) override { return S_OK; }
    HRESULT NavKeyboardEvent(LONG*, tagMSG*, INT) override { return S_OK; }
    HRESULT ClientWindowSizeEvent(LONG, LONG) override { return S_OK; }
    ULONG m_cRef = 0;
};

TEST_F(ViewerTest, TheManagerHoldsOneReferenceToEachViewsSinkUntilItDropsThem) {
    CountingSink first, second, other;
    EXPECT_EQ(pManager->RegisterEventsSink(7, &first), S_OK);
    // Registering the same sink for the same view again must not add a second reference, or the
    // one release later would leave it held.
    EXPECT_EQ(pManager->RegisterEventsSink(7, &first), S_OK);
    EXPECT_EQ(first.m_cRef, 1u);
    // A new sink for view 7 replaces the old one, whose reference has to be given back; view 8 is
    // separate.
    pManager->RegisterEventsSink(7, &second);
    pManager->RegisterEventsSink(8, &other);
    EXPECT_EQ(first.m_cRef, 0u);
    EXPECT_EQ(pManager->EventsSink(7), &second);
    EXPECT_EQ(pManager->EventsSink(8), &other);
    EXPECT_EQ(pManager->EventsSink(9), nullptr);
    // Null is refused and does not serve to unregister: view 7 keeps its sink.
    EXPECT_EQ(pManager->RegisterEventsSink(7, nullptr), E_INVALIDARG);
    EXPECT_EQ(pManager->EventsSink(7), &second);
    // The sinks are locals, so the manager has to let go of them before the test returns.
    pManager->ReleaseSinks();
    EXPECT_EQ(second.m_cRef + other.m_cRef, 0u);
}

TEST_F(ViewerTest, ModifierKeysAreShiftInBitZeroAndControlInBitOne) {
    HeadlessBackend screen{SIZE{200, 200}};
    // Starts at a value no key state gives, so the zero below must have been written by the call.
    INT iKeys = -1;
    ASSERT_EQ(pManager->GetModifierKeys(&iKeys), S_OK);
    EXPECT_EQ(iKeys, 0);
    screen.KeyDown(VK_SHIFT);
    pManager->GetModifierKeys(&iKeys);
    EXPECT_EQ(iKeys, NAVKEY_SHIFT);
    screen.KeyDown(VK_CONTROL);
    pManager->GetModifierKeys(&iKeys);
    EXPECT_EQ(iKeys, NAVKEY_SHIFT | NAVKEY_CONTROL);
    // Releasing one key clears its own bit and leaves the other as it was.
    screen.KeyUp(VK_SHIFT);
    pManager->GetModifierKeys(&iKeys);
    EXPECT_EQ(iKeys, NAVKEY_CONTROL);
    screen.KeyUp(VK_CONTROL);
    EXPECT_EQ(pManager->GetModifierKeys(nullptr), E_INVALIDARG);
}

TEST(InactiveModeTest, TheViewerEnablesWhatItCanDoAndNeverChecks) {
    struct Case {
        UINT uCommand;
        INT iIn;
        INT iOut;
    };
    // What the viewer can do gains the enabled bit and loses the checked one, but foreign bits
    // such as 0x100 pass through. The two view steps and the seek context come back disabled. The
    // last command is not one the viewer knows, so its flags return untouched.
    const Case cases[] = {
        {ID_FIT_ALL, 0, UIF_ENABLED},
        {ID_ROTATE, UIF_CHECKED, UIF_ENABLED},
        {ID_ZOOM_AREA, 0x100, 0x100 | UIF_ENABLED},
        {ID_PREFERENCES, 0, UIF_ENABLED},
        {ID_VIEW_PREVIOUS, UIF_ENABLED, 0},
        {ID_VIEW_NEXT, UIF_ENABLED | UIF_CHECKED, 0},
        {ID_SEEK_CONTEXT, UIF_ENABLED, 0},
        {40001, UIF_ENABLED | UIF_CHECKED, UIF_ENABLED | UIF_CHECKED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InactiveUIFlags(c.uCommand, c.iIn), c.iOut) << c.uCommand;
}

TEST_F(ViewerTest, InactiveCommandsFitTheSceneOrAskForTheModeAndNothingElse) {
    std::vector<std::pair<UINT, ULONG>> requests;
    // Records the requests instead of activating a mode. The lambda refers to the local vector, so
    // the manager must not call it after this test.
    pManager->SetActivateRequest([&](UINT uId, ULONG hView) { requests.push_back({uId, hView}); });
    pState->SetScene(CubeScene({0, 5, 0}, 1));
    Place({0, 0, 100}, {0, 0, 0});

    INT iFlags = 0;
    EXPECT_EQ(pManager->UpdateUIForView(ID_SEEK, &iFlags, 3), S_OK);
    EXPECT_EQ(iFlags, UIF_ENABLED);
    EXPECT_EQ(pManager->UpdateUIForView(ID_SEEK, nullptr, 3), E_INVALIDARG);

    // Fitting needs no mode: the viewer moves the camera itself, from 100 away to less than 10,
    // now aimed at the cube's centre. No request for it appears in the list below.
    EXPECT_EQ(pManager->UICommandForView(ID_FIT_ALL, 3), S_OK);
    ExpectNear(Cam().target, {0, 5, 0}, 1e-9);
    EXPECT_LT(Cam().Distance(), 10);
    // Stepping to the next view has no effect and asks for nothing, whereas panning and the
    // preferences each pass on their command together with the view it came from.
    pManager->UICommandForView(ID_VIEW_NEXT, 3);
    pManager->UICommandForView(ID_PAN, 3);
    pManager->UICommandForView(ID_PREFERENCES, 4);
    EXPECT_THAT(requests, ElementsAre(std::pair<UINT, ULONG>{ID_PAN, 3},
                                      std::pair<UINT, ULONG>{ID_PREFERENCES, 4}));
}

TEST_F(ViewerTest, TheModesCursorShowsOverTheViewUntilItIsRemoved) {
    HeadlessBackend screen{SIZE{300, 300}};
    HMODULE hComponent = LoadLibraryA("Gyrospect.dll");
    ASSERT_TRUE(hComponent);
    HCURSOR hRotate = LoadCursorA(hComponent, 205);
    HCURSOR hPan = LoadCursorA(hComponent, 203);
    ASSERT_TRUE(hRotate && hPan);

    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "CursorTestView";
    RegisterClassA(&wc);
    // The view covers the top left 100 by 100 pixels of the screen, so (50, 50) is over it and
    // (200, 200) is not.
    HWND hView = CreateWindowExA(0, "CursorTestView", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 HWND(), HMENU(), HINSTANCE(), nullptr);
    // The state needs the window to tell whether the pointer is over the view.
    pState->SetWindow(hView);
    screen.MouseMove(50, 50);

    pMeshwerk->SetViewCursor(hRotate, TRUE);
    EXPECT_EQ(pState->ViewCursor(), hRotate);
    EXPECT_EQ(screen.Cursor(), hRotate);
    // Removal names a cursor and works only for the one in place, so a late removal of an old
    // cursor cannot take away its successor.
    pMeshwerk->SetViewCursor(hPan, FALSE); // not the one shown
    EXPECT_EQ(pState->ViewCursor(), hRotate);
    pMeshwerk->SetViewCursor(hRotate, FALSE);
    EXPECT_FALSE(pState->ViewCursor());
    EXPECT_NE(screen.Cursor(), hRotate);

    screen.MouseMove(200, 200); // away from the view: the cursor is kept for later
    pMeshwerk->SetViewCursor(hPan, TRUE);
    EXPECT_EQ(pState->ViewCursor(), hPan);
    // The state has taken the new cursor, but the screen does not show it while the pointer is
    // elsewhere.
    EXPECT_NE(screen.Cursor(), hPan);

    // The window goes first, because a window class cannot be unregistered while a window of it
    // exists. The cursors go before the library they were loaded from.
    DestroyWindow(hView);
    UnregisterClassA("CursorTestView", HINSTANCE());
    DestroyCursor(hRotate);
    DestroyCursor(hPan);
    FreeLibrary(hComponent);
}

} // namespace
} // namespace gyro::test
