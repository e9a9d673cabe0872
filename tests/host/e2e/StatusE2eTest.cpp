// What the viewer says about itself: the status bar's prompts for menu items, what a
// waiting command's click will do, errors that give way, the keys in the menus and the
// model's name in the title.
#include "E2eFixture.h"

#include "include/gyrospect/Ids.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <gmock/gmock.h>

#include <cstring>

namespace gyro::test {
namespace {

using ::testing::ElementsAre;

// Drives the headless viewer with script lines and raw mouse and key input, then compares the
// status bar, navigation mode, menu texts and window title with exact strings. SetUp starts the
// viewer on a box and places the camera before each test, so the helpers may use the viewer and
// display at once. Results are read back through window and menu calls or the viewer's own state,
// and no pixels are compared. Prompts are checked while a menu or a waiting command is active and
// again after it ends, since a leftover prompt is a failure too.
class StatusTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        // The camera looks down the z axis at the origin, so the clicks at 200,150 land on the
        // box; the seek and centre picks need a hit.
        Place({0, 0, 10}, {0, 0, 0});
    }
    HeadlessBackend& Screen() { return *m_pDisplay->Headless(); }
    std::string Shown() { return StatusBarGetShownText(m_pViewer->StatusBar()); }
    UINT Mode() { return m_pViewer->Navigation().NavMode(); }

    // Walks the top-level windows from the top down and returns the first visible menu pop-up, or
    // a null handle when no menu is open.
    static HWND ShownPopup() {
        for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char szClass[32] = {};
            GetClassNameA(h, szClass, sizeof(szClass));
            if (std::strcmp(szClass, "GyroMenuPopup") == 0 && IsWindowVisible(h))
                return h;
        }
        return HWND();
    }

    // The texts of the items of the menu bar's pop-up with that title, keys and all.
    std::vector<std::string> MenuTexts(const std::string& strTitle) {
        HMENU hBar = GetMenu(m_pViewer->Frame());
        // Titles are matched with their ampersand, as in "&File". Separators are left out of the
        // result, and an unknown title gives an empty list.
        for (INT i = 0; i < GetMenuItemCount(hBar); ++i) {
            char szTitle[64] = {};
            GetMenuStringA(hBar, static_cast<UINT>(i), szTitle, sizeof(szTitle), MF_BYPOSITION);
            if (strTitle != szTitle)
                continue;
            HMENU hPopup = GetSubMenu(hBar, i);
            std::vector<std::string> texts;
            for (INT k = 0; k < GetMenuItemCount(hPopup); ++k) {
                char szText[128] = {};
                GetMenuStringA(hPopup, static_cast<UINT>(k), szText, sizeof(szText), MF_BYPOSITION);
                if (!(GetMenuState(hPopup, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR))
                    texts.push_back(szText);
            }
            return texts;
        }
        return {};
    }
};

// Over the model the context menu holds Fit All, a separator and Seek. The mode's
// string of the context Seek's id is its preferences sheet's caption, no prompt.
TEST_F(StatusTest, HoveringTheContextMenusItemsPromptsWhatTheyDo) {
    m_pViewer->SetContextChooser({});
    struct Case {
        bool bLastItem;
        const char* pszPrompt;
    } cases[] = {
        {false, "Fit all visible objects in the 3D window"},
        {true, "Seek to the clicked point"},
    };
    std::string strBefore = Shown();
    for (const Case& c : cases) {
        std::string strPrompt;
        // Both idle steps are queued before the right click that opens the menu, because they have
        // to act while it is up. They capture locals by reference, which stay alive through the
        // click.
        Screen().WhenIdle([&] {
            HWND hPopup = ShownPopup();
            // A failed assertion leaves only this lambda; the second step still sends Escape, so
            // the menu does not stay open.
            ASSERT_TRUE(hPopup);
            RECT rc;
            GetClientRect(hPopup, &rc);
            // Half of what remains is one item's height: a client height of 49 gives (49 - 9) / 2
            // = 20, so the pointer goes to y 10 for the first item and 49 - 10 = 39 for the last.
            INT iItem = (rc.bottom - 9) / 2; // two items and a separator
            POINT pt{rc.right / 2, c.bLastItem ? rc.bottom - iItem / 2 : iItem / 2};
            ClientToScreen(hPopup, &pt);
            Screen().MouseMove(pt.x, pt.y);
        });
        // The prompt is read in a later idle step than the move, so that the hover has been
        // handled by then.
        Screen().WhenIdle([&] {
            strPrompt = Shown();
            Screen().Key(VK_ESCAPE);
        });
        POINT pt = ScreenOf(200, 150);
        Screen().Click(pt.x, pt.y, MouseButton::Right);
        EXPECT_EQ(strPrompt, c.pszPrompt);
        EXPECT_EQ(Shown(), strBefore) << "the prompt goes with the menu";
    }
}

TEST_F(StatusTest, AWaitForAClickSaysWhatTheClickWillDoUntilItOrEscapeEndsIt) {
    struct Case {
        const char* pszStart;
        UINT uWaitingMode;
        const char* pszPrompt;
        const char* pszClick;
    } cases[] = {
        {"key s\n", NAV_SEEK, "Click a point of the model to seek to it", "click left 200 150\n"},
        {"key a\n", NAV_ZOOMAREA, "Drag a rectangle to zoom into", "drag left 150 100 250 200 4\n"},
        {"key c\n", NAV_CENTER, "Click a point of the model to rotate about it",
         "click left 200 150\n"},
    };
    for (const Case& c : cases) {
        // Each command is started twice, ended once by its mouse action and once by Escape. Both
        // must lead back to rotating, which is also where the next round starts.
        for (const char* pszEnd : {c.pszClick, "key escape\n"}) {
            Run(c.pszStart);
            EXPECT_EQ(Mode(), c.uWaitingMode) << c.pszStart;
            EXPECT_EQ(Shown(), c.pszPrompt);
            Run(pszEnd);
            EXPECT_EQ(Mode(), static_cast<UINT>(NAV_ROTATE)) << c.pszStart << pszEnd;
            EXPECT_EQ(Shown(), "Ready") << c.pszStart << pszEnd;
        }
    }
}

// A centre pick chosen while Seek waits replaces the wait: after the click the mode
// from before both is back, not another wait for a seek.
TEST_F(StatusTest, ACentrePickReplacesAWaitingSeek) {
    // Pan is chosen first because it differs from the starting mode: a fall back to rotating would
    // not pass for a return to the earlier mode.
    Run("key p\n"
        "key s\n"
        "key c\n");
    EXPECT_EQ(Shown(), "Click a point of the model to rotate about it");
    Run("click left 200 150\n");
    EXPECT_EQ(Mode(), static_cast<UINT>(NAV_PAN));
    EXPECT_EQ(Shown(), "Ready");
}

TEST_F(StatusTest, AnErrorGivesWayToWhatTheUserDoesNext) {
    for (const char* pszNext : {"key r\n", "click left 10 10\n", "wheel 200 150 1\n", "key s\n"}) {
        // The session file does not exist, so the step is expected to fail, which the false
        // argument tells Run.
        Run("restore-session missing.gyrosession\n", false);
        EXPECT_EQ(Shown(), m_pViewer->Messages().back());
        Run("move 20 20\n"
            "key x\n");
        EXPECT_EQ(Shown(), m_pViewer->Messages().back()) << "a move or a key that does nothing";
        Run(pszNext);
        // Only a change from the error is asked for here, since "key s" leaves the seek prompt and
        // not "Ready".
        EXPECT_NE(Shown(), m_pViewer->Messages().back()) << pszNext;
        // Ends the wait that "key s" leaves behind, so every round closes in the same state.
        Run("command rotate\n");
        EXPECT_EQ(Shown(), "Ready");
    }
}

// The lists are exact in order and number, so adding, moving or renaming an item means changing
// them here. A tab parts the text from its key; items without a shortcut have none.
TEST_F(StatusTest, TheMenusShowTheKeysOfTheirShortcuts) {
    EXPECT_THAT(MenuTexts("&File"),
                ElementsAre("&Open...\tCtrl+O", "Save &Session...\tCtrl+S",
                            "&Restore Session...\tCtrl+L", "Save Scree&nshot...\tF12", "E&xit"));
    EXPECT_THAT(MenuTexts("&View"),
                ElementsAre("Fit &All\tF", "Pick Rotation &Center\tC", "&Edges", "&Layout Mode",
                            "&Immersive Mode", "&Keep Camera on Open"));
    EXPECT_THAT(MenuTexts("&Navigation"),
                ElementsAre("Examine\tE", "Previous &View\tBackspace",
                            "Ne&xt View\tShift+Backspace", "Fit &All\tF", "Z&oom Area\tA",
                            "&Seek\tS", "&Rotate\tR", "&Pan\tP", "&Zoom\tZ", "Pre&ferences..."));
}

TEST_F(StatusTest, TheTitleNamesTheModelShown) {
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "box.stl - Gyroview");
    WriteBoxStl(m_dir.File("other.stl"), {0, 0, 0}, {2, 2, 2});
    ASSERT_TRUE(m_pViewer->OpenModel(m_dir.File("other.stl"), false));
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "other.stl - Gyroview");
    // A failed open must leave the title of the model still shown.
    EXPECT_FALSE(m_pViewer->OpenModel(m_dir.File("missing.stl"), false));
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "other.stl - Gyroview");

    // The viewer goes before the display it was created on, and both go before Start makes new
    // ones. Started without a model, the title is the program's name alone.
    m_pRunner.reset();
    m_pViewer.reset();
    m_pDisplay.reset();
    Start();
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "Gyroview");
}

} // namespace
} // namespace gyro::test
