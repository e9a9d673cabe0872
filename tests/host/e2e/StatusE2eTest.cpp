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

class StatusTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
    HeadlessBackend& Screen() { return *m_pDisplay->Headless(); }
    std::string Shown() { return StatusBarGetShownText(m_pViewer->StatusBar()); }
    UINT Mode() { return m_pViewer->Navigation().NavMode(); }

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
    EXPECT_FALSE(m_pViewer->OpenModel(m_dir.File("missing.stl"), false));
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "other.stl - Gyroview");

    m_pRunner.reset();
    m_pViewer.reset();
    m_pDisplay.reset();
    Start();
    EXPECT_EQ(Screen().Title(m_pViewer->Frame()), "Gyroview");
}

} // namespace
} // namespace gyro::test
