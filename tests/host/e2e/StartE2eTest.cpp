// How the viewer starts in a real window on a private X server: a model that cannot be
// opened leaves the window up on the built-in scene with the reason on the screen, and a
// view too large for the screen is made smaller so the whole frame stays on it.
#include "E2eFixture.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include "host/app/Popups.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace gyro::test {
namespace {

bool IsSaturated(std::uint32_t px) {
    int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) > 80;
}

std::string StatusText(const Viewer& viewer) {
    char szText[512] = {};
    GetWindowTextA(viewer.StatusBar(), szText, sizeof(szText));
    return szText;
}

// The viewer in real windows, with a registry of the test's own.
class WindowStartTest : public ::testing::Test {
protected:
    void SetUp() override { RegSetDatabasePath(m_dir.File("registry.db").c_str()); }
    // The X server goes last: the display's connection must not outlive it.
    void TearDown() override {
        m_pViewer.reset();
        m_pDisplay.reset();
        m_pXvfb.reset();
        RegSetDatabasePath(nullptr);
    }
    // One display for the test: the private X server ends with its last client.
    void Start(const ViewerOptions& options) {
        std::string strError;
        if (!m_pDisplay)
            m_pDisplay = CreateWindowDisplay(strError);
        ASSERT_TRUE(m_pDisplay) << strError;
        m_pViewer = Viewer::Create(*m_pDisplay, options, strError);
        ASSERT_TRUE(m_pViewer) << strError;
    }
    // Pumps until fnDone holds or 10 s have passed.
    template <typename Done> bool PumpUntil(Done fnDone) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fnDone() && std::chrono::steady_clock::now() < deadline) {
            gyro::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return fnDone();
    }

    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_pXvfb;
    std::unique_ptr<Display> m_pDisplay;
    std::unique_ptr<Viewer> m_pViewer;
};

// What the message box of a refused start showed, looked at from inside its modal loop.
struct BoxProbe {
    Display* pDisplay = nullptr;
    Viewer* pViewer = nullptr;
    HWND hBox;
    RECT rcBox;
    int iBoxText = 0; // dark pixels of its text
    int iScene = 0;   // saturated pixels of the view behind it
    int iIconOnScreen = 0;
    int iTicksHidden = 0;
    bool bDone = false;
};
BoxProbe* g_pProbe = nullptr;

// Once the first frame is drawn and the box (a dialog) holds the focus and shows its
// face (grey mostly, with dark text): looks, then presses Enter on its OK button.
void ProbeTheBox(HWND, UINT, UINT_PTR, DWORD) {
    BoxProbe& probe = *g_pProbe;
    HWND hFocus = GetFocus();
    HWND hBox = GetAncestor(hFocus, GA_ROOT);
    char szClass[64] = {};
    if (probe.bDone || probe.pViewer->FramesDrawn() < 1 || !hFocus ||
        !GetClassNameA(hBox, szClass, sizeof(szClass)) || std::string(szClass) != WC_DIALOG)
        return;
    FrameImage box;
    if (!probe.pDisplay->ReadWindow(hBox, box))
        return;
    int iDark = 0;
    for (std::uint32_t px : box.pixels)
        iDark += (px & 0xFF) < 60;
    if (iDark == 0 || iDark > static_cast<int>(box.pixels.size() / 4))
        return;
    // On the X screen (what a person sees) the box stands above the window: its red
    // error icon shows. A box mapped before its owner once ended up hidden below it.
    RECT rcBox;
    GetWindowRect(hBox, &rcBox);
    ScreenImage shown;
    if (!ReadScreen(rcBox, shown))
        return;
    int iIcon = 0;
    for (std::uint32_t px : shown.pixels)
        iIcon += ((px >> 16) & 0xFF) > 160 && ((px >> 8) & 0xFF) < 60 && (px & 0xFF) < 60;
    probe.iIconOnScreen = std::max(probe.iIconOnScreen, iIcon);
    if (iIcon < 300 && ++probe.iTicksHidden < 100) // 2 s for the screen to show it
        return;
    probe.iBoxText = iDark;
    probe.hBox = hBox;
    probe.rcBox = rcBox;
    FrameImage frame;
    if (probe.pDisplay->ReadWindow(probe.pViewer->Frame(), frame)) {
        RECT rcView = probe.pViewer->Window().ViewRectInFrame();
        for (LONG y = rcView.top; y < rcView.bottom; ++y)
            for (LONG x = rcView.left; x < rcView.right; ++x)
                probe.iScene += IsSaturated(frame.At(x, y));
    }
    probe.bDone = true;
    PostMessageA(hFocus, WM_KEYDOWN, VK_RETURN, 0); // Enter on the box's OK button
}

TEST_F(WindowStartTest, AModelThatCannotBeOpenedShowsTheBuiltInSceneAndTheReason) {
    m_pXvfb = std::make_unique<XvfbServer>();
    GYRO_START_XVFB(*m_pXvfb);
    std::string strModel = m_dir.File("broken.stl");
    std::ofstream(strModel) << "solid nothing\nthis is no model\n";
    Start(ViewerOptions{{400, 300}, strModel, false});
    ASSERT_TRUE(m_pViewer);
    EXPECT_TRUE(IsWindowVisible(m_pViewer->Frame()));
    ASSERT_FALSE(m_pViewer->Messages().empty());
    const std::string& strSaid = m_pViewer->Messages().back();
    EXPECT_NE(strSaid.find(strModel), std::string::npos) << strSaid;
    EXPECT_NE(strSaid.find("built-in scene"), std::string::npos) << strSaid;
    EXPECT_EQ(StatusText(*m_pViewer), strSaid);
    EXPECT_GT(m_pViewer->Scene()->MeshCount(), 1u) << "the built-in scene";

    BoxProbe probe{m_pDisplay.get(), m_pViewer.get()};
    g_pProbe = &probe;
    UINT_PTR idTimer = SetTimer(HWND(), 0, 20, ProbeTheBox);
    EXPECT_TRUE(PumpUntil([&] { return probe.bDone; }))
        << "no message box with its text and icon on the screen";
    KillTimer(HWND(), idTimer);
    g_pProbe = nullptr;
    RECT rcFrame;
    GetWindowRect(m_pViewer->Frame(), &rcFrame);
    // Centred over the window, moved only as far as it takes to keep it on the screen (a
    // box wider than a window at the screen's left edge once stood partly off it).
    LONG cxBox = probe.rcBox.right - probe.rcBox.left;
    LONG xCentred = (rcFrame.left + rcFrame.right - cxBox) / 2;
    EXPECT_EQ(probe.rcBox.left,
              std::clamp<LONG>(xCentred, 0, GetSystemMetrics(SM_CXSCREEN) - cxBox))
        << "the box stands over the window";
    EXPECT_GE(probe.rcBox.left, 0);
    EXPECT_LT(probe.rcBox.left, rcFrame.right);
    EXPECT_GT(probe.rcBox.right, rcFrame.left);
    EXPECT_GT(probe.iBoxText, 100) << "the reason written in the box";
    EXPECT_GE(probe.iIconOnScreen, 300) << "the box's error icon on the X screen";
    EXPECT_GT(probe.iScene, 2000) << "the coloured shapes of the built-in scene behind it";
    // OK closed the box; the window stays, and the view takes the keys again.
    PumpUntil([&] { return !IsWindow(probe.hBox); });
    EXPECT_FALSE(IsWindow(probe.hBox));
    EXPECT_TRUE(IsWindowVisible(m_pViewer->Frame()));
    EXPECT_EQ(GetFocus(), m_pViewer->View());
}

TEST_F(WindowStartTest, AViewTooLargeForTheScreenIsMadeSmallerAndTheFrameStaysOnIt) {
    m_pXvfb = std::make_unique<XvfbServer>(1600, 1000);
    GYRO_START_XVFB(*m_pXvfb);
    struct Case {
        SIZE asked;
        bool bFits;
    };
    const Case cases[] = {
        {{2000, 1400}, false}, {{2000, 300}, false}, {{500, 1400}, false}, {{640, 480}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked.cx) + "x" + std::to_string(c.asked.cy));
        m_pViewer.reset();
        Start(ViewerOptions{c.asked, "", false});
        ASSERT_TRUE(m_pViewer);
        ASSERT_TRUE(PumpUntil([&] { return m_pViewer->FramesDrawn() >= 1; }));
        RECT rcFrame;
        GetWindowRect(m_pViewer->Frame(), &rcFrame);
        EXPECT_GE(rcFrame.left, 0);
        EXPECT_GE(rcFrame.top, 0);
        EXPECT_LE(rcFrame.right, 1600);
        EXPECT_LE(rcFrame.bottom, 1000);
        FrameImage window;
        ASSERT_TRUE(m_pDisplay->ReadWindow(m_pViewer->Frame(), window));
        EXPECT_EQ(window.cx, rcFrame.right - rcFrame.left) << "the real window is as large";
        EXPECT_EQ(window.cy, rcFrame.bottom - rcFrame.top);

        SIZE view = m_pViewer->Window().ViewSize();
        EXPECT_EQ(m_pViewer->State().ViewportPixels(), view);
        std::string strSaid = "The view is " + std::to_string(view.cx) + "x" +
                              std::to_string(view.cy) + ": " + std::to_string(c.asked.cx) + "x" +
                              std::to_string(c.asked.cy) + " does not fit the screen";
        if (c.bFits) {
            EXPECT_EQ(view, c.asked);
            EXPECT_TRUE(m_pViewer->Messages().empty());
            continue;
        }
        // Only the side that does not fit is made smaller, as far as needed.
        EXPECT_EQ(view.cx, std::min(c.asked.cx, view.cx + 1600 - (rcFrame.right - rcFrame.left)));
        EXPECT_EQ(view.cy, std::min(c.asked.cy, view.cy + 1000 - (rcFrame.bottom - rcFrame.top)));
        EXPECT_TRUE(view.cx < c.asked.cx || view.cy < c.asked.cy);
        ASSERT_FALSE(m_pViewer->Messages().empty());
        EXPECT_EQ(m_pViewer->Messages().back(), strSaid);
        EXPECT_EQ(StatusText(*m_pViewer), strSaid);
        // The frame's lowest rows, the status bar, are on the screen.
        RECT rcStatus;
        GetWindowRect(m_pViewer->StatusBar(), &rcStatus);
        EXPECT_LE(rcStatus.bottom, 1000);
    }
}

// A window manager on the test's display, for as long as the object lives.
class WindowManager {
public:
    bool Start() {
        char szProgram[] = "openbox";
        char* rgArgv[] = {szProgram, nullptr};
        return posix_spawnp(&m_pid, szProgram, nullptr, nullptr, rgArgv, environ) == 0;
    }
    ~WindowManager() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// Under a window manager the desktop's frame (the title bar) lies outside the window's
// rectangle: a view too large for the screen is made smaller once more when the frame is
// known, so the frame with its title bar and the status bar are on the screen.
TEST_F(WindowStartTest, UnderAWindowManagerTheWholeFrameStaysOnTheScreen) {
    if (system("command -v openbox > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "openbox is not installed (package openbox)";
    m_pXvfb = std::make_unique<XvfbServer>(1600, 1000);
    GYRO_START_XVFB(*m_pXvfb);
    WindowManager manager;
    ASSERT_TRUE(manager.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Start(ViewerOptions{{2000, 1400}, "", false});
    ASSERT_TRUE(m_pViewer);
    RECT rcFrame{};
    auto isOnScreen = [&] {
        GetWindowRect(m_pViewer->Frame(), &rcFrame);
        return rcFrame.top > 0 && rcFrame.bottom <= 1000;
    };
    EXPECT_TRUE(PumpUntil(isOnScreen)) << "frame " << rcFrame.top << " to " << rcFrame.bottom;
    EXPECT_EQ(m_pViewer->State().ViewportPixels(), m_pViewer->Window().ViewSize());
    m_pViewer.reset();
    m_pDisplay.reset();
}

class HeadlessStartTest : public ViewerTest {};

// A script's size that the virtual screen cannot hold fails its step.
TEST_F(HeadlessStartTest, AScriptedViewSizeThatDoesNotFitTheScreenFailsItsStep) {
    Start();
    Run("size 2000 1400\n", false);
    SIZE view = m_pViewer->Window().ViewSize();
    EXPECT_LE(view.cx, 1280);
    EXPECT_LT(view.cy, 1024);
    Run("size 640 480\n");
    EXPECT_EQ(m_pViewer->Window().ViewSize(), (SIZE{640, 480}));
}

} // namespace
} // namespace gyro::test
