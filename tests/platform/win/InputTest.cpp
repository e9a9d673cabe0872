/*
 * Checks how focus, activation, capture, mouse, wheel, key and cursor input is routed among
 * windows on a simulated screen. The fixture builds two frames with one child apiece; a test then
 * calls the window API or feeds input through screen, and reads the outcome from the API and from
 * the message log that windows keeps. Input points are screen coordinates, and the expected client
 * points follow from the children's client origins, (20, 20) and (320, 20). The log grows from
 * call to call, so a test that must ignore its own preparations clears it first.
 */
#include "WinTestSupport.h"

#include "platform/module/Resources.h"

#include <limits>

using namespace gyro::wintest;
using gyro::MouseButton;

namespace {

class InputTest : public WinTest {
protected:
    // Two frames side by side, each with a child.
    void SetUp() override {
        // A frame's client area starts at its window corner here despite WS_CAPTION, so child
        // rectangles add straight onto the frame's: 300 + 20 puts the right child at x 320. The
        // gap from x 200 to 300 belongs to no window.
        hLeft = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 200, 200});
        hRight = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {300, 0, 500, 200});
        hLeftChild = windows.Create(WS_CHILD | WS_VISIBLE, {20, 20, 120, 120}, hLeft, 1);
        hRightChild = windows.Create(WS_CHILD | WS_VISIBLE, {20, 20, 120, 120}, hRight, 2);
        windows.ClearLog();
    }

    // Filters by message number, which takes in moves, buttons, double clicks and the wheel but
    // leaves out WM_SETCURSOR and WM_CAPTURECHANGED. A count from it includes moves: one click
    // shows up as three messages, move, press and release.
    std::vector<Message> Mouse(HWND hWnd) const {
        std::vector<Message> mouse;
        for (const Message& m : windows.Log())
            if (m.hWnd == hWnd && m.uMsg >= WM_MOUSEMOVE && m.uMsg <= WM_MOUSEWHEEL)
                mouse.push_back(m);
        return mouse;
    }

    HWND hLeft, hRight, hLeftChild, hRightChild;
};

TEST_F(InputTest, FocusMessagesNameTheOtherWindow) {
    ASSERT_EQ(SetFocus(hLeftChild), hRight); // showing the right frame last activated it
    windows.ClearLog();
    EXPECT_EQ(SetFocus(hRightChild), hLeftChild);
    std::vector<Message> kill = windows.MessagesOf(hLeftChild, WM_KILLFOCUS);
    std::vector<Message> set = windows.MessagesOf(hRightChild, WM_SETFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(kill[0].wParam, hRightChild.value);
    EXPECT_EQ(set[0].wParam, hLeftChild.value);
    EXPECT_EQ(GetFocus(), hRightChild);
    EXPECT_EQ(GetActiveWindow(), hRight);
}

TEST_F(InputTest, FocusInAnotherFrameActivatesItWithoutDetours) {
    SetFocus(hRightChild);
    windows.ClearLog();
    // Activation passes from hRight to hLeft here. The gainer gets WA_ACTIVE with the loser's
    // handle in lParam, and the loser gets WA_INACTIVE. Handles are compared as 32-bit values,
    // hence the cast.
    SetFocus(hLeftChild);
    std::vector<Message> activate = windows.MessagesOf(hLeft, WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_ACTIVE);
    EXPECT_EQ(static_cast<std::uint32_t>(activate[0].lParam), hRight.value);
    EXPECT_EQ(LOWORD(windows.MessagesOf(hRight, WM_ACTIVATE).at(0).wParam), WA_INACTIVE);
    // The frame itself never held the focus on the way to its child.
    EXPECT_TRUE(windows.MessagesOf(hLeft, WM_SETFOCUS).empty());
}

TEST_F(InputTest, DisabledOrHiddenWindowsLoseAndRefuseTheFocus) {
    SetFocus(hLeftChild);
    EnableWindow(hLeftChild, FALSE);
    EXPECT_FALSE(GetFocus());
    // SetFocus returns the previous holder, so null here could also mean that nobody had the
    // focus; the GetFocus after it is what proves the refusal.
    EXPECT_FALSE(SetFocus(hLeftChild));
    EXPECT_FALSE(GetFocus());
    EXPECT_EQ(windows.MessagesOf(hLeftChild, WM_ENABLE).at(0).wParam, static_cast<WPARAM>(FALSE));
    SetFocus(hRightChild);
    ShowWindow(hRightChild, SW_HIDE);
    EXPECT_FALSE(GetFocus());
}

// The window losing the focus may go away in its own WM_KILLFOCUS; it hears of the
// loss once and the focus still lands where it was sent.
TEST_F(InputTest, AFocusWindowThatGoesAwayWhileLosingTheFocusStillHandsItOver) {
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> ways{
        {"destroyed", [](HWND h) { DestroyWindow(h); }},
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
        {"disabled", [](HWND h) { EnableWindow(h, FALSE); }},
    };
    for (const auto& [name, goAway] : ways) {
        HWND hGoing = windows.Create(WS_CHILD | WS_VISIBLE, {130, 20, 190, 80}, hLeft, 7);
        // goAway runs inside SetFocus, between the loss and the gain. Removing the focus window
        // would itself take the focus away, which could send a second WM_KILLFOCUS or clear the
        // focus meant for hLeftChild; the counts and handles below rule both out.
        windows.On(hGoing, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (uMsg == WM_KILLFOCUS)
                goAway(h);
            return std::nullopt;
        });
        SetFocus(hGoing);
        windows.ClearLog();
        EXPECT_EQ(SetFocus(hLeftChild), hGoing) << name;
        EXPECT_EQ(GetFocus(), hLeftChild) << name;
        std::vector<Message> kill = windows.MessagesOf(hGoing, WM_KILLFOCUS);
        ASSERT_EQ(kill.size(), 1u) << name;
        EXPECT_EQ(kill[0].wParam, hLeftChild.value) << name;
        std::vector<Message> set = windows.MessagesOf(hLeftChild, WM_SETFOCUS);
        ASSERT_EQ(set.size(), 1u) << name;
        EXPECT_EQ(set[0].wParam, hGoing.value) << name;
        DestroyWindow(hGoing);
    }
}

TEST_F(InputTest, ClosingAnOwnedPopupActivatesItsOwner) {
    SetFocus(hLeftChild);
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {50, 50, 80, 80}, hLeft);
    SetFocus(hPopup);
    EXPECT_EQ(GetActiveWindow(), hPopup);
    DestroyWindow(hPopup);
    EXPECT_EQ(GetActiveWindow(), hLeft);
    // The focus goes to the owner frame itself, not back to hLeftChild, which held it before the
    // popup.
    EXPECT_EQ(GetFocus(), hLeft);
}

TEST_F(InputTest, MouseMessagesCarryClientPointsAndKeyFlags) {
    // Shift goes down before the press and up after the release, so MK_SHIFT is in all three
    // messages. MK_LBUTTON tells the state after the event: set in the press and the move, gone in
    // the release. Screen (25, 30) less the child's origin (20, 20) gives client (5, 10).
    screen.KeyDown(VK_SHIFT);
    screen.MouseDown(25, 30);
    screen.MouseMove(26, 31);
    screen.MouseUp(26, 31);
    screen.KeyUp(VK_SHIFT);
    std::vector<Message> mouse = Mouse(hLeftChild);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].uMsg, WM_LBUTTONDOWN);
    EXPECT_EQ(mouse[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), 10);
    EXPECT_EQ(mouse[1].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(mouse[2].uMsg, WM_LBUTTONUP);
    EXPECT_EQ(mouse[2].wParam, MK_SHIFT);
}

TEST_F(InputTest, TheCaptureTakesEveryMouseMessageInItsClientCoordinates) {
    SetCapture(hLeftChild);
    // The screen grabs the pointer for a top-level window, so a capture by the child shows as a
    // grab by its frame while the messages go to the child.
    EXPECT_EQ(screen.PointerGrab(), hLeft);
    screen.Click(310, 5, MouseButton::Right); // over the other frame
    screen.MouseMove(630, 470);               // over no window
    std::vector<Message> mouse = Mouse(hLeftChild);
    // The click gives a move, a press and a release, and the later move makes four. With the
    // origin (20, 20), screen (310, 5) becomes (290, -15) and x 630 becomes 610; points outside
    // the client area are passed on unclipped.
    ASSERT_EQ(mouse.size(), 4u);
    EXPECT_EQ(mouse[1].uMsg, WM_RBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(mouse[1].lParam), 290);
    EXPECT_EQ(GET_Y_LPARAM(mouse[1].lParam), -15);
    EXPECT_EQ(GET_X_LPARAM(mouse[3].lParam), 610);
    EXPECT_TRUE(Mouse(hRightChild).empty());
    EXPECT_TRUE(Mouse(hRight).empty());
}

TEST_F(InputTest, LosingTheCaptureIsAnnouncedWithTheNewHolder) {
    SetCapture(hLeftChild);
    EXPECT_EQ(SetCapture(hRightChild), hLeftChild);
    EXPECT_EQ(windows.MessagesOf(hLeftChild, WM_CAPTURECHANGED).at(0).lParam,
              static_cast<LPARAM>(hRightChild.value));
    DestroyWindow(hRightChild);
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(screen.PointerGrab());
    SetCapture(hLeft);
    ReleaseCapture();
    EXPECT_EQ(windows.MessagesOf(hLeft, WM_CAPTURECHANGED).at(0).lParam, 0);
}

// A window in its last messages can take neither the capture nor the focus, so
// neither names a window that is gone.
TEST_F(InputTest, ADyingWindowTakesNoCaptureOrFocus) {
    // Both ends of destruction are tried, because a window that was refused in WM_DESTROY still
    // gets WM_NCDESTROY and could ask again there.
    for (UINT uLast : {WM_DESTROY, WM_NCDESTROY}) {
        HWND hDying = windows.Create(WS_CHILD | WS_VISIBLE, {130, 20, 190, 80}, hLeft, 7);
        windows.On(hDying, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (uMsg == uLast) {
                SetCapture(h);
                SetFocus(h);
            }
            return std::nullopt;
        });
        DestroyWindow(hDying);
        EXPECT_FALSE(GetCapture()) << uLast;
        EXPECT_FALSE(screen.PointerGrab()) << uLast;
        EXPECT_NE(GetFocus(), hDying) << uLast;
    }
}

TEST_F(InputTest, ADisabledFrameGetsNoClicksAndDisabledChildrenLetThemThrough) {
    EnableWindow(hLeftChild, FALSE);
    screen.Click(25, 30);
    EXPECT_TRUE(Mouse(hLeftChild).empty());
    // The click falls through the disabled child to the frame as move, press and release.
    // WindowFromPoint skips disabled windows likewise, while ChildWindowFromPoint reports the
    // disabled child unless CWP_SKIPDISABLED is given.
    EXPECT_EQ(Mouse(hLeft).size(), 3u);
    EXPECT_EQ(WindowFromPoint(POINT{25, 30}), hLeft);
    EXPECT_EQ(ChildWindowFromPoint(hLeft, POINT{25, 30}), hLeftChild);
    EXPECT_EQ(ChildWindowFromPointEx(hLeft, POINT{25, 30}, CWP_SKIPDISABLED), hLeft);
    EnableWindow(hLeft, FALSE);
    windows.ClearLog();
    screen.Click(5, 5);
    EXPECT_TRUE(Mouse(hLeft).empty());
}

TEST_F(InputTest, APressOnAnOwnerWaitingForAModalWindowBringsThatWindowForward) {
    HWND hDialog = windows.Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, {400, 300, 500, 400}, hLeft);
    // RunModalLoop blocks until EndModalLoop, so the input is queued beforehand and the callbacks
    // run in order inside the loop. Activating hRight first matters: the dialog must have lost the
    // activation for the press to have something to restore. The point (50, 150) is in hLeft below
    // its child, which ends at y 120.
    screen.WhenIdle([&] {
        SetActiveWindow(hRight);
        screen.Click(50, 150);
    });
    screen.WhenIdle([&] { EndModalLoop(GetActiveWindow() == hDialog ? 1 : 2); });
    EXPECT_EQ(RunModalLoop(hLeft, hDialog), 1);
    EXPECT_TRUE(Mouse(hLeft).empty());
}

TEST_F(InputTest, PointsMapBetweenWindowsAndTheScreen) {
    HWND hBordered = windows.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 50, 50}, hRight, 3);
    POINT pt{0, 0};
    ClientToScreen(hBordered, &pt);
    // The child's window corner is at screen (310, 10) and its border is one pixel wide, so the
    // client origin is (311, 11) and the 40 by 40 window leaves a 38 by 38 client area.
    EXPECT_EQ(pt, (POINT{311, 11}));
    RECT rc;
    GetClientRect(hBordered, &rc);
    EXPECT_EQ(rc, (RECT{0, 0, 38, 38}));
    GetWindowRect(hBordered, &rc);
    EXPECT_EQ(rc, (RECT{310, 10, 350, 50}));
    POINT pts[2] = {{0, 0}, {5, 5}};
    INT offset = MapWindowPoints(hBordered, hRightChild, pts, 2);
    // Client (5, 5) is screen (316, 16), and less hRightChild's origin (320, 20) that is (-4, -4).
    // The return value packs the shift between the origins, 311 - 320 = -9 in the low word; the
    // SHORT cast brings back its sign.
    EXPECT_EQ(pts[1], (POINT{-4, -4}));
    EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<DWORD>(offset))), -9);
    EXPECT_EQ(WindowFromPoint(POINT{311, 11}), hBordered);
    ShowWindow(hBordered, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{311, 11}), hRight);
    EXPECT_FALSE(WindowFromPoint(POINT{250, 100}));
}

// Points at the ends of the 32-bit range stay at their end instead of wrapping round.
TEST_F(InputTest, FarPointsMapToTheEndOfTheRange) {
    constexpr INT kMin = std::numeric_limits<INT>::min(), kMax = std::numeric_limits<INT>::max();
    POINT pt{kMin, kMax};
    ASSERT_TRUE(ScreenToClient(hRightChild, &pt));
    // Each coordinate is held separately: kMin - 320 stays kMin, while kMax - 20 fits and is
    // exact. ClientToScreen adds instead, so kMax + 320 stays kMax and kMin + 20 is exact.
    EXPECT_EQ(pt, (POINT{kMin, kMax - 20}));
    pt = POINT{kMax, kMin};
    ASSERT_TRUE(ClientToScreen(hRightChild, &pt));
    EXPECT_EQ(pt, (POINT{kMax, kMin + 20}));
    POINT pts[1] = {{kMin, kMin}};
    MapWindowPoints(hLeftChild, hRightChild, pts, 1);
    EXPECT_EQ(pts[0], (POINT{kMin, kMin}));
    EXPECT_FALSE(WindowFromPoint(POINT{kMin, kMax}));
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuickAndClose) {
    HWND hDbl = windows.Create(WS_CHILD | WS_VISIBLE, {130, 20, 190, 80}, hLeft, 4, "DoubleClicks");
    auto downs = [&](HWND h) {
        std::vector<UINT> kinds;
        for (const Message& m : Mouse(h))
            if (m.uMsg == WM_LBUTTONDOWN || m.uMsg == WM_LBUTTONDBLCLK)
                kinds.push_back(m.uMsg);
        return kinds;
    };
    // Both windows get the same clicks, so their class makes the difference. For hDbl the second
    // click, one pixel off, is a double click; the third cannot pair with a click already used;
    // the fourth comes 600 later on the test clock; the fifth is 14 pixels from the fourth.
    for (HWND h : {hLeftChild, hDbl}) {
        POINT pt{0, 0};
        ClientToScreen(h, &pt);
        screen.Click(pt.x + 5, pt.y + 5);
        screen.Click(pt.x + 6, pt.y + 5);
        screen.Click(pt.x + 6, pt.y + 5); // a third click starts afresh
        screen.Advance(600);
        screen.Click(pt.x + 6, pt.y + 5);
        screen.Click(pt.x + 20, pt.y + 5); // too far
    }
    EXPECT_EQ(downs(hLeftChild), std::vector<UINT>(5, WM_LBUTTONDOWN));
    EXPECT_EQ(downs(hDbl), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN,
                                              WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, TheWheelGoesToTheWindowUnderThePointerAndUpToItsParent) {
    screen.Wheel(25, 30, -240);
    std::vector<Message> wheel = windows.MessagesOf(hLeftChild, WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    // Two notches of 120 arrive as one message with their sum. The child leaves the wheel
    // unhandled and default processing passes it on, which is why the frame has one too.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -240);
    EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), 25); // screen coordinates
    EXPECT_EQ(windows.MessagesOf(hLeft, WM_MOUSEWHEEL).size(), 1u);
}

TEST_F(InputTest, KeysGoToTheFocusAndAltMakesSystemKeys) {
    SetFocus(hRightChild);
    windows.ClearLog();
    screen.KeyDown(VK_CONTROL);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    screen.Key('B');
    screen.KeyUp(VK_CONTROL);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    screen.Key(VK_RETURN);
    screen.Text("aé");
    screen.KeyDown(VK_MENU);
    screen.Key('F');
    screen.KeyUp(VK_MENU);
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Message& m : windows.Log())
        if (m.hWnd == hRightChild && m.uMsg >= WM_KEYDOWN && m.uMsg <= WM_SYSCHAR)
            keys.emplace_back(m.uMsg, m.wParam);
    // Ctrl+B yields control character 2, the letter's place in the alphabet. Text sends WM_CHAR
    // without key messages, and é is the single code 0xE9. With Alt down the letter turns into
    // WM_SYSKEYDOWN and WM_SYSCHAR, in lower case because Shift is up.
    std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'B'},        {WM_CHAR, 2},
        {WM_KEYUP, 'B'},          {WM_KEYUP, VK_CONTROL},   {WM_KEYDOWN, VK_RETURN},
        {WM_CHAR, '\r'},          {WM_KEYUP, VK_RETURN},    {WM_CHAR, 'a'},
        {WM_CHAR, 0xE9},          {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'},
        {WM_SYSCHAR, 'f'},        {WM_SYSKEYUP, 'F'},       {WM_SYSKEYUP, VK_MENU}};
    EXPECT_EQ(keys, expected);
}

TEST_F(InputTest, TheClassCursorIsSetOverTheClientAreaAndABadCursorChangesNothing) {
    HCURSOR hCross = LoadCursorA(TestModule(), 205);
    ASSERT_TRUE(hCross);
    HWND hBare = windows.Create(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, hLeftChild, 9, "Bare");
    SetClassLongPtrA(hBare, GCLP_HCURSOR, hCross.value);
    screen.MouseMove(25, 30);
    EXPECT_EQ(GetCursor(), hCross);
    EXPECT_EQ(screen.Cursor(), hCross);
    EXPECT_TRUE(screen.CursorHasShape());
    screen.MouseMove(5, 5); // the frame has no class cursor: the arrow
    EXPECT_FALSE(GetCursor());
    EXPECT_FALSE(screen.CursorHasShape());
    // The null result alone proves nothing, since the previous cursor was null as well; the error
    // code is what shows the refusal.
    EXPECT_FALSE(SetCursor(HCURSOR(0xFFFF0)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_FALSE(GetCursor());
    EXPECT_FALSE(LoadCursorA(TestModule(), 206)); // no hot spot
    SetClassLongPtrA(hBare, GCLP_HCURSOR, 0);
    DestroyCursor(hCross);
}

TEST_F(InputTest, AParentMayDecideTheCursorForItsChildren) {
    HCURSOR hCross = LoadCursorA(TestModule(), 205);
    windows.On(hLeft, [&](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != WM_SETCURSOR)
            return std::nullopt;
        SetCursor(hCross);
        // Default handling of WM_SETCURSOR asks the parent first, and TRUE ends the matter there,
        // so the child's own class cursor is not applied.
        return TRUE;
    });
    screen.MouseMove(25, 30);
    EXPECT_EQ(GetCursor(), hCross);
    std::vector<Message> asked = windows.MessagesOf(hLeft, WM_SETCURSOR);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().wParam, hLeftChild.value); // the window under the pointer
    EXPECT_EQ(LOWORD(static_cast<DWORD>(asked.back().lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(asked.back().lParam)), WM_MOUSEMOVE);
    DestroyCursor(hCross);
}

} // namespace
