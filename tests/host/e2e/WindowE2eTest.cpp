// The viewer in a real window on a private X server: the scene, the Navigation menu
// and the toolbar are on the screen.
#include "E2eFixture.h"
#include "XvfbServer.h"

#include "platform/registry/Registry.h"

#include <chrono>
#include <set>
#include <thread>

namespace gyro::test {
namespace {

bool IsSaturated(std::uint32_t px) {
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) > 80;
}

TEST(WindowTest, TheRealWindowShowsTheSceneTheNavigationMenuAndTheToolbar) {
    XvfbServer xvfb;
    GYRO_START_XVFB(xvfb);
    TempDir dir;
    RegSetDatabasePath(dir.File("registry.db").c_str());
    std::string strError;
    std::unique_ptr<Display> pDisplay = CreateWindowDisplay(strError);
    ASSERT_TRUE(pDisplay) << strError;
    std::unique_ptr<Viewer> pViewer =
        Viewer::Create(*pDisplay, ViewerOptions{{400, 300}, "", false}, strError);
    ASSERT_TRUE(pViewer) << strError;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pViewer->FramesDrawn() < 1 && std::chrono::steady_clock::now() < deadline) {
        gyro::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(pViewer->FramesDrawn(), 1);
    for (int i = 0; i < 10; ++i)
        gyro::PumpMessages();
    FrameImage window;
    ASSERT_TRUE(pDisplay->ReadWindow(pViewer->Frame(), window));

    RECT rcView = pViewer->Window().ViewRectInFrame();
    int iScene = 0;
    for (LONG y = rcView.top; y < rcView.bottom; ++y)
        for (LONG x = rcView.left; x < rcView.right; ++x)
            iScene += IsSaturated(window.At(x, y));
    EXPECT_GT(iScene, 2000) << "the coloured shapes of the built-in scene";

    RECT rcToolbar;
    GetWindowRect(pViewer->Toolbar(), &rcToolbar);
    RECT rcFrame;
    GetWindowRect(pViewer->Frame(), &rcFrame);
    int iImage = 0;
    for (LONG y = rcToolbar.top; y < rcToolbar.bottom; ++y)
        for (LONG x = rcToolbar.left; x < rcToolbar.left + 6 * TOOLBAR_BUTTON_WIDTH; ++x)
            iImage += IsSaturated(window.At(x - rcFrame.left, y - rcFrame.top));
    EXPECT_GT(iImage, 40) << "the mode's button images";
    EXPECT_EQ(ToolbarGetButtonCount(pViewer->Toolbar()), 6);

    HMENU hBar = GetMenu(pViewer->Frame());
    char szTitle[32] = {};
    GetMenuStringA(hBar, 2, szTitle, sizeof(szTitle), MF_BYPOSITION);
    EXPECT_STREQ(szTitle, "&Navigation");
    // The titles' text runs past File and View to where Navigation is written.
    LONG xLastDark = 0;
    for (LONG y = 0; y < rcToolbar.top - rcFrame.top; ++y)
        for (LONG x = 0; x < 200; ++x)
            if ((window.At(x, y) & 0xFF) < 60)
                xLastDark = std::max(xLastDark, x);
    EXPECT_GT(xLastDark, 110);

    pDisplay->SaveWindowPng(pViewer->Frame(), dir.File("window.png"));
    pViewer.reset();
    pDisplay.reset();
    RegSetDatabasePath(nullptr);
}

} // namespace
} // namespace gyro::test
