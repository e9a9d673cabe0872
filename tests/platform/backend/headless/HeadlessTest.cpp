/*
 * Runs window code against a screen kept in memory, with a clock that the tests move by hand.
 * Creating a HeadlessBackend makes it the current window backend, and the Win32 calls that follow
 * act on it until it is destroyed and the previous one returns. A test therefore creates the
 * screen first, then its windows, and then drives input, timers or idle actions. The windows share
 * one class and one procedure, which records characters in g_chars; that list outlives a test, so
 * it is cleared before text is sent.
 */
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/Gdi.h"
#include "platform/win/Win.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using gyro::HeadlessBackend;

std::vector<std::pair<HWND, WPARAM>> g_chars;

LRESULT Procedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_CHAR)
        g_chars.emplace_back(hWnd, wParam);
    if (uMsg == WM_TIMER)
        return 0;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

HWND Create(DWORD dwStyle, RECT rc, HWND hParent = HWND(), COLORREF crBack = RGB(255, 0, 0)) {
    // The static's initializer registers the class at the first call only, as a name can be
    // registered once. The class has to outlive the screen it was first used on, since later tests
    // create windows from it on screens of their own.
    static bool bRegistered = [] {
        WNDCLASSA wc;
        wc.lpfnWndProc = &Procedure;
        // A system colour index plus one serves as a background brush, which is why a pixel check
        // can expect COLOR_HIGHLIGHT.
        wc.hbrBackground = COLOR_HIGHLIGHT + 1;
        wc.lpszClassName = "HeadlessTest";
        return RegisterClassA(&wc) != 0;
    }();
    (void)bRegistered;
    (void)crBack;
    // RECT holds edges while CreateWindowExA takes a size: {10, 10, 110, 60} becomes 100 by 50.
    return CreateWindowExA(0, "HeadlessTest", "", dwStyle, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, hParent, HMENU(), HINSTANCE(), nullptr);
}

// Width and height from a PNG file's header.
std::pair<DWORD, DWORD> PngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then the width at 16 and the height at 20. A missing or shorter file fails the read and
    // gives 0 by 0.
    std::vector<unsigned char> head(24);
    file.read(reinterpret_cast<char*>(head.data()), 24);
    if (!file || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return {0, 0};
    // PNG stores numbers with the high byte first: 00 00 01 40 is 0x140, or 320.
    auto be = [&](int i) {
        return (DWORD{head[i]} << 24) | (DWORD{head[i + 1]} << 16) | (DWORD{head[i + 2]} << 8) |
               head[i + 3];
    };
    return {be(16), be(20)};
}

TEST(HeadlessTest, TheScreenIsFullHdUnlessSet) {
    {
        HeadlessBackend screen;
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    }
    HeadlessBackend small(SIZE{320, 200});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(small.ComposeScreen().Width(), 320);
}

TEST(HeadlessTest, AnEndingScreenTakesItsWindowsAlongAndRestoresThePreviousOne) {
    HeadlessBackend outer(SIZE{100, 100});
    HWND hWnd;
    {
        HeadlessBackend inner(SIZE{50, 50});
        hWnd = Create(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
        EXPECT_EQ(GetWindowBackend(), &inner);
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(GetWindowBackend(), &outer);
}

TEST(HeadlessTest, OwnedWindowsStayAboveTheirOwnerInTheComposedScreen) {
    HeadlessBackend screen(SIZE{200, 200});
    HWND hOwner = Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
    HWND hOwned = Create(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150}, hOwner);
    HWND hOther = Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {40, 40, 160, 160});
    EXPECT_EQ(GetTopWindow(HWND()), hOther);
    // Activating the owner raises it above hOther and takes its owned window along, so the order
    // from the top becomes hOwned, hOwner, hOther.
    SetActiveWindow(hOwner);
    EXPECT_EQ(GetTopWindow(HWND()), hOwned);
    EXPECT_EQ(GetWindow(hOwned, GW_HWNDNEXT), hOwner);
    EXPECT_EQ(screen.ScreenPixel(45, 45), GetSysColor(COLOR_HIGHLIGHT));
    // (170, 170) lies beyond all three windows, the farthest of which ends at 160.
    EXPECT_EQ(screen.ScreenPixel(170, 170), HeadlessBackend::kDesktopColor);
    EXPECT_TRUE(screen.IsShown(hOther));
}

TEST(HeadlessTest, ScreenshotsOfTheScreenAndOfOneWindowArePngFiles) {
    gyro::test::TempDir dir;
    HeadlessBackend screen(SIZE{320, 240});
    HWND hWnd = Create(WS_POPUP | WS_VISIBLE, {10, 10, 110, 60});
    ASSERT_TRUE(screen.SaveScreenPng(dir.File("screen.png").c_str()));
    ASSERT_TRUE(screen.SaveWindowPng(hWnd, dir.File("window.png").c_str()));
    EXPECT_EQ(PngSize(dir.File("screen.png")), (std::pair<DWORD, DWORD>{320, 240}));
    EXPECT_EQ(PngSize(dir.File("window.png")), (std::pair<DWORD, DWORD>{100, 50}));
    EXPECT_FALSE(screen.SaveWindowPng(HWND(0x7777777u), dir.File("none.png").c_str()));
    EXPECT_FALSE(screen.SaveScreenPng(dir.File("missing/folder/screen.png").c_str()));
}

TEST(HeadlessTest, TheClockMovesOnlyWhenAdvanced) {
    HeadlessBackend screen;
    ULONGLONG ullStart = GetTickCount64();
    screen.MouseMove(5, 5);
    EXPECT_EQ(GetTickCount64(), ullStart);
    screen.Advance(1234);
    EXPECT_EQ(GetTickCount64(), ullStart + 1234);
}

// A pending quit stops every loop before its timers, so Advance only moves the clock.
TEST(HeadlessTest, AdvanceWithAQuitPendingMovesTheClockAndKeepsTheQuit) {
    HeadlessBackend screen;
    HWND hWnd = Create(WS_POPUP, {0, 0, 10, 10});
    SetTimer(hWnd, 1, 10, nullptr);
    PostQuitMessage(4);
    ULONGLONG ullStart = GetTickCount64();
    screen.Advance(100);
    EXPECT_EQ(GetTickCount64(), ullStart + 100);
    MSG msg;
    // PeekMessageA returns nonzero for a quit too, unlike GetMessageA, so the message and its exit
    // code can be read here.
    ASSERT_TRUE(PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
}

TEST(HeadlessTest, TextIsDecodedIntoCharactersOfTheFocusWindow) {
    HeadlessBackend screen;
    HWND hWnd = Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 50, 50});
    SetFocus(hWnd);
    g_chars.clear();
    // C3 A9 decodes to U+00E9 and E2 82 AC to U+20AC. FF cannot occur in UTF-8, so it is passed on
    // as one character of its own value.
    screen.Text("a\xC3\xA9\xE2\x82\xAC\xFFz");
    std::vector<std::pair<HWND, WPARAM>> expected{
        {hWnd, 'a'}, {hWnd, 0xE9}, {hWnd, 0x20AC}, {hWnd, 0xFF}, {hWnd, 'z'}};
    EXPECT_EQ(g_chars, expected);
    g_chars.clear();
    screen.Text("\xC0\xA9\xED\xA0\x80"); // an overlong form and a surrogate: bytes alone
    // Decoded without these checks, C0 A9 would give 0x29 and ED A0 80 would give 0xD800.
    expected = {{hWnd, 0xC0}, {hWnd, 0xA9}, {hWnd, 0xED}, {hWnd, 0xA0}, {hWnd, 0x80}};
    EXPECT_EQ(g_chars, expected);
}

TEST(HeadlessTest, IdleActionsRunOnePerWaitInsideALoop) {
    HeadlessBackend screen;
    std::vector<int> order;
    screen.WhenIdle([&] {
        order.push_back(1);
        // The posted message gives the loop work, so it has to go round and come to another wait
        // before the second action runs.
        PostMessageA(HWND(), WM_USER, 0, 0);
    });
    screen.WhenIdle([&] {
        order.push_back(2);
        EndModalLoop(5);
    });
    screen.WhenIdle([&] { order.push_back(3); });
    // The second action ends the loop with 5, so the loop never waits a third time and the third
    // action stays unrun.
    EXPECT_EQ(RunModalLoop(HWND(), HWND()), 5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(HeadlessTest, ALoopKeptBusyOnlyByTimersEndsAfterAMinuteOfVirtualTime) {
    HeadlessBackend screen;
    HWND hWnd = Create(WS_POPUP, {0, 0, 10, 10});
    SetTimer(hWnd, 1, 1000, nullptr);
    ULONGLONG ullStart = GetTickCount64();
    MSG msg;
    while (GetMessageA(&msg, HWND(), 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_GE(GetTickCount64() - ullStart, 60000u);
    // Sixty ticks of 1000 ms reach the minute; the other 2000 ms leave room for a tick or two
    // beyond it.
    EXPECT_LE(GetTickCount64() - ullStart, 62000u);
}

} // namespace
