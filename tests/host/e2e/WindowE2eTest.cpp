// The viewer in a real window on a private X server: the scene, the Navigation menu
// and the toolbar are on the screen, the first frame shown is the whole window, and a
// model opened through the file dialog is drawn.
#include "E2eFixture.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include "host/app/AppCommands.h"
#include "platform/registry/Registry.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

class RealWindowTest : public WindowViewerTest {
protected:
    // Pushes what typing the text and pressing Enter gives.
    static void TypeText(const std::string& strText) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        for (char ch : strText) {
            text.text.text[0] = ch;
            SDL_PushEvent(&text);
        }
    }
    static void TypeLine(const std::string& strText) {
        TypeText(strText);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
    }
};

int Brightness(std::uint32_t px) {
    return static_cast<int>(((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF)) / 3;
}

// The window is on the screen as soon as it shows, and what the screen shows then is the
// whole window: the menu bar at the top, the toolbar's images below it, the scene, and
// the status bar in the last rows (not a black strip).
TEST_F(RealWindowTest, TheFirstFrameOnTheScreenIsTheWholeWindow) {
    RECT rcFrame;
    GetWindowRect(m_pViewer->Frame(), &rcFrame);
    // The first image of the window that reaches the screen, whatever it is.
    ScreenImage screen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto isBlank = [&screen] {
        return std::all_of(screen.pixels.begin(), screen.pixels.end(),
                           [](std::uint32_t px) { return px == 0; });
    };
    do {
        gyro::PumpMessages();
        ASSERT_TRUE(ReadScreen(rcFrame, screen));
    } while (isBlank() && std::chrono::steady_clock::now() < deadline);

    RECT rcToolbar;
    GetWindowRect(m_pViewer->Toolbar(), &rcToolbar);
    ASSERT_GT(rcToolbar.top, rcFrame.top) << "a menu bar above the toolbar";
    int iMenuText = 0;
    for (LONG y = rcFrame.top; y < rcToolbar.top; ++y)
        for (LONG x = rcFrame.left; x < rcFrame.left + 40; ++x)
            iMenuText += Brightness(screen.At(x, y)) < 60;
    EXPECT_GT(iMenuText, 10) << "the menu bar's \"File\"";
    int iImages = 0;
    for (LONG y = rcToolbar.top; y < rcToolbar.bottom; ++y)
        for (LONG x = rcToolbar.left; x < rcToolbar.left + 6 * TOOLBAR_BUTTON_WIDTH; ++x)
            iImages += IsSaturated(screen.At(x, y));
    EXPECT_GT(iImages, 40) << "the toolbar's images where the toolbar is";
    for (LONG x = rcFrame.left + 2; x < rcFrame.right - 2; x += 37)
        EXPECT_GT(Brightness(screen.At(x, rcFrame.bottom - 3)), 100) << "the status bar at x " << x;
    RECT rcView;
    GetWindowRect(m_pViewer->View(), &rcView);
    int iScene = 0;
    for (LONG y = rcView.top; y < rcView.bottom; ++y)
        for (LONG x = rcView.left; x < rcView.right; ++x)
            iScene += IsSaturated(screen.At(x, y));
    EXPECT_GT(iScene, 2000) << "the coloured shapes of the built-in scene";
}

// Closing the window (its close box, Alt+F4, File > Exit) ends the viewer without a crash:
// the view's OpenGL objects go before the window's context does.
TEST_F(RealWindowTest, ClosingTheWindowEndsTheViewerCleanly) {
    gyro::PumpMessages();
    SendMessageA(m_pViewer->Frame(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_pViewer->Frame()));
    for (int i = 0; i < 5; ++i)
        gyro::PumpMessages();
    m_pViewer.reset();
}

void PushKey(Uint32 uType, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = uType;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void PushCtrlO() {
    PushKey(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL);
    PushKey(SDL_KEYDOWN, SDLK_o, KMOD_LCTRL);
    PushKey(SDL_KEYUP, SDLK_o, KMOD_LCTRL);
    PushKey(SDL_KEYUP, SDLK_LCTRL);
}

// What a timer sees of the file dialog while it runs in the window. Once the dialog
// shows what is waited for, the timer acts (once); the dialog is cancelled when that
// never comes.
struct FileDialogWatch {
    std::function<bool(HWND hDlg)> fnReady;
    std::function<void(HWND hDlg)> fnAct;
    bool bActed = false;
    bool bGaveUp = false;
    int iTicks = 0;
};
FileDialogWatch* g_pFileWatch = nullptr;

void WatchFileDialog(HWND, UINT, UINT_PTR, DWORD) {
    FileDialogWatch& watch = *g_pFileWatch;
    HWND hDlg = GetAncestor(GetFocus(), GA_ROOT);
    if (watch.bActed || !GetDlgItem(hDlg, kFileDialogName))
        return;
    if (watch.fnReady(hDlg)) {
        watch.bActed = true;
        watch.fnAct(hDlg);
    } else if (++watch.iTicks > 250) {
        watch.bGaveUp = true;
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

std::string NameTyped(HWND hDlg) {
    char sz[512] = {};
    GetDlgItemTextA(hDlg, kFileDialogName, sz, sizeof sz);
    return sz;
}

std::vector<std::string> ListRows(HWND hDlg) {
    HWND hList = GetDlgItem(hDlg, kFileDialogList);
    std::vector<std::string> rows;
    for (LRESULT i = 0; i < SendMessageA(hList, LB_GETCOUNT, 0, 0); ++i) {
        char sz[512] = {};
        SendMessageA(hList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
        rows.push_back(sz);
    }
    return rows;
}

// Ctrl+O opens the dialog while O is still down; the O typed next into the name field is
// the name's first character, not taken for the shortcut's key still held.
TEST_F(RealWindowTest, TheFirstKeyTypedAfterTheShortcutReachesTheDialog) {
    gyro::PumpMessages();
    std::string strSeen;
    FileDialogWatch watch{[](HWND hDlg) { return NameTyped(hDlg).size() >= 13; },
                          [&](HWND hDlg) {
                              strSeen = NameTyped(hDlg);
                              PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
                              PushKey(SDL_KEYUP, SDLK_ESCAPE);
                          }};
    g_pFileWatch = &watch;
    UINT_PTR idTimer = SetTimer(HWND(), 0, 20, WatchFileDialog);
    PushCtrlO();
    PushKey(SDL_KEYDOWN, SDLK_o);
    TypeText("o-missing.stl");
    PushKey(SDL_KEYUP, SDLK_o);
    for (int i = 0; i < 20 && !watch.bActed && !watch.bGaveUp; ++i)
        gyro::PumpMessages();
    KillTimer(HWND(), idTimer);
    g_pFileWatch = nullptr;
    EXPECT_TRUE(watch.bActed);
    EXPECT_EQ(strSeen, "o-missing.stl");
    EXPECT_EQ(GetDlgItem(GetAncestor(GetFocus(), GA_ROOT), kFileDialogName), HWND())
        << "Escape closed the dialog";
}

// Ctrl+O, a folder typed into the name field, then the list by keyboard (Shift+Tab to
// it, Down to the model, Enter): the model is drawn. GYRO_E2E_SHOTS names a folder that
// gets the dialog's and the window's pictures.
TEST_F(RealWindowTest, AModelIsOpenedThroughTheFileDialog) {
    std::filesystem::create_directory(m_dir.Path() / "models");
    std::string strFolder = (m_dir.Path() / "models").string();
    WriteBoxStl(strFolder + "/box.stl", {0, 0, 0}, {1, 1, 1});
    std::filesystem::create_directory(m_dir.Path() / "models" / "more");
    const char* pszShots = std::getenv("GYRO_E2E_SHOTS");
    std::string strShots = pszShots ? pszShots : m_dir.Path().string();
    gyro::PumpMessages();
    std::vector<std::string> rows;
    bool bDialogSaved = false;
    int iReadyTicks = 0; // the dialog gets a few ticks to be shown before its picture
    FileDialogWatch watch{[&](HWND hDlg) {
                              iReadyTicks += ListRows(hDlg).size() == 3;
                              return iReadyTicks > 5;
                          },
                          [&](HWND hDlg) {
                              rows = ListRows(hDlg);
                              bDialogSaved = m_pDisplay->SaveWindowPng(
                                  hDlg, strShots + "/file-dialog-x11.png");
                              PushKey(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT);
                              PushKey(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
                              PushKey(SDL_KEYUP, SDLK_TAB, KMOD_LSHIFT);
                              PushKey(SDL_KEYUP, SDLK_LSHIFT);
                              for (int i = 0; i < 3; ++i) {
                                  PushKey(SDL_KEYDOWN, SDLK_DOWN);
                                  PushKey(SDL_KEYUP, SDLK_DOWN);
                              }
                              PushKey(SDL_KEYDOWN, SDLK_RETURN);
                              PushKey(SDL_KEYUP, SDLK_RETURN);
                          }};
    g_pFileWatch = &watch;
    UINT_PTR idTimer = SetTimer(HWND(), 0, 20, WatchFileDialog);
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    PushCtrlO();
    TypeLine(strFolder);
    for (int i = 0; i < 20 && m_pViewer->Scene() == pBefore && !watch.bGaveUp; ++i)
        gyro::PumpMessages();
    KillTimer(HWND(), idTimer);
    g_pFileWatch = nullptr;
    EXPECT_EQ(rows, (std::vector<std::string>{"[..]", "[more]", "box.stl"}));
    EXPECT_TRUE(bDialogSaved);
    ASSERT_NE(m_pViewer->Scene(), pBefore) << "the model was opened";
    EXPECT_EQ(m_pViewer->Scene()->MeshCount(), 1u);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int iFrames = m_pViewer->FramesDrawn();
    while (m_pViewer->FramesDrawn() <= iFrames && std::chrono::steady_clock::now() < deadline) {
        gyro::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(m_pDisplay->SaveWindowPng(m_pViewer->Frame(), strShots + "/opened-x11.png"));
    FrameImage frame;
    ASSERT_TRUE(m_pViewer->ReadFrame(frame));
    std::uint32_t pxMiddle = frame.At(frame.cx / 2, frame.cy / 2);
    std::uint32_t pxEdge = frame.At(2, frame.cy / 2);
    EXPECT_GT(std::abs(Brightness(pxMiddle) - Brightness(pxEdge)), 30)
        << std::hex << pxMiddle << " against the background's " << pxEdge;
}

// Dialogs and pop-ups shown through OpenGL, as SDL does on its own on many desktops: each
// of them makes a context of its own current.
class RealWindowGlPopupsTest : public RealWindowTest {
protected:
    void SetUp() override {
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
        RealWindowTest::SetUp();
    }
    void TearDown() override {
        RealWindowTest::TearDown();
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
};

// File > Open... through its dialog: the model is drawn in the view, although the
// dialog's context was current when it arrived.
TEST_F(RealWindowGlPopupsTest, AModelOpenedThroughTheDialogIsDrawn) {
    std::string strBox = m_dir.File("box.stl");
    WriteBoxStl(strBox, {0, 0, 0}, {1, 1, 1});
    TypeLine(strBox);
    m_pViewer->OnCommand(ID_APP_OPEN);
    ASSERT_NE(m_pViewer->Scene()->MeshCount(), 0u);

    FrameImage frame;
    ASSERT_TRUE(m_pViewer->ReadFrame(frame));
    // The box fills the middle of the fitted view; the background shows at the edge.
    std::uint32_t pxMiddle = frame.At(frame.cx / 2, frame.cy / 2);
    std::uint32_t pxEdge = frame.At(2, frame.cy / 2);
    EXPECT_GT(std::abs(Brightness(pxMiddle) - Brightness(pxEdge)), 30)
        << std::hex << pxMiddle << " against the background's " << pxEdge;
}

} // namespace
} // namespace gyro::test
