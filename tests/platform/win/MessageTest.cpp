/*
 * Takes windows through creation, sent and posted messages, subclassing, modal loops and
 * destruction, and checks which messages arrive and in what order. The tests create windows
 * through the fixture's windows object, which logs their messages and accepts handlers. A handler
 * that returns a value answers the message, and one that returns nullopt lets the usual handling
 * go on. Anything that must happen inside a blocking loop is posted or queued before the loop
 * starts. Handles are often kept after their window has gone, because the log and IsWindow are
 * asked about them.
 */
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

using MessageTest = WinTest;

// Both lie above WM_USER, where the system gives messages no meaning, so a window reacts to them
// only through a test's handler. Where both are used in one handler, the first sets off the
// second.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

TEST_F(MessageTest, CreationSendsItsMessagesInOrderWithTheCreationParameter) {
    int param = 0;
    LPVOID seen = nullptr;
    bool bVisibleDuringCreate = true;
    // OnNext takes the handler before the window exists. These messages arrive before Create
    // returns, too early for a handler set by handle.
    windows.OnNext([&](HWND h, UINT uMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (uMsg == WM_CREATE) {
            seen = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
            bVisibleDuringCreate = IsWindowVisible(h);
        }
        return std::nullopt;
    });
    HWND hWnd =
        windows.Create(WS_POPUP | WS_VISIBLE, {10, 10, 110, 60}, HWND(), 0, "Plain", 0, &param);
    ASSERT_TRUE(hWnd);
    EXPECT_EQ(seen, &param);
    EXPECT_FALSE(bVisibleDuringCreate);
    // Of keeps just the listed messages, so others in between do not matter; the relative order
    // does.
    EXPECT_EQ(windows.Of(hWnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_TRUE(IsWindowVisible(hWnd));
}

TEST_F(MessageTest, ACreationTheWindowRefusesLeavesNoWindow) {
    // The two messages refuse in different ways: WM_NCCREATE by returning 0, WM_CREATE by
    // returning -1. A 0 from WM_CREATE would let the creation go on.
    for (UINT uRefused : {WM_NCCREATE, WM_CREATE}) {
        HWND hRefused;
        windows.OnNext([&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The handle is caught here because Create returns null for a refused window, and the
            // checks below need it.
            hRefused = h;
            if (uMsg == uRefused)
                return uRefused == WM_NCCREATE ? 0 : -1;
            return std::nullopt;
        });
        EXPECT_FALSE(windows.Create(WS_POPUP, {0, 0, 10, 10}));
        EXPECT_FALSE(IsWindow(hRefused));
        EXPECT_EQ(windows.Of(hRefused).back(), WM_NCDESTROY);
    }
}

TEST_F(MessageTest, DestructionGoesOwnedFirstThenParentChildrenAndNcDestroyLast) {
    HWND hFrame = windows.Create(WS_OVERLAPPED, {0, 0, 200, 200});
    HWND hChild = windows.Create(WS_CHILD, {0, 0, 50, 50}, hFrame, 1);
    HWND hGrandchild = windows.Create(WS_CHILD, {0, 0, 10, 10}, hChild, 2);
    // The child is given as owner, but ownership goes to its top-level window. That is why this
    // popup goes down with the frame, ahead of the frame's own WM_DESTROY.
    HWND hOwned = windows.Create(WS_POPUP, {0, 0, 10, 10}, hChild);
    EXPECT_EQ(GetWindow(hOwned, GW_OWNER), hFrame);
    // Clears away the creation messages, so the order below comes from the destruction alone.
    windows.ClearLog();
    ASSERT_TRUE(DestroyWindow(hFrame));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Message& m : windows.Log())
        if (m.uMsg == WM_DESTROY || m.uMsg == WM_NCDESTROY)
            order.emplace_back(m.hWnd, m.uMsg);
    // WM_DESTROY travels from parent to child and WM_NCDESTROY back from child to parent. The
    // owned popup has received both before the frame gets its first.
    std::vector<std::pair<HWND, UINT>> expected{
        {hOwned, WM_DESTROY},   {hOwned, WM_NCDESTROY},    {hFrame, WM_DESTROY},
        {hChild, WM_DESTROY},   {hGrandchild, WM_DESTROY}, {hGrandchild, WM_NCDESTROY},
        {hChild, WM_NCDESTROY}, {hFrame, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {hFrame, hChild, hGrandchild, hOwned})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(MessageTest, AWindowMayDestroyItselfInsideItsOwnNestedHandlers) {
    HWND hWnd = windows.Create(WS_POPUP, {0, 0, 10, 10});
    bool bAfterDestroy = false;
    windows.On(hWnd, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The window is destroyed two handlers deep, yet both must still return their values: 41
        // from the inner one, plus 1 here, gives the 42 expected below.
        if (uMsg == kPing)
            return SendMessageA(h, kPong, 0, 0) + 1;
        if (uMsg != kPong)
            return std::nullopt;
        EXPECT_TRUE(DestroyWindow(h));
        EXPECT_TRUE(DestroyWindow(h) == FALSE); // the handle is gone already
        // 0 is also a normal value for user data, so only the last error tells a failed call from
        // an empty field.
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        bAfterDestroy = true;
        return 41;
    });
    EXPECT_EQ(SendMessageA(hWnd, kPing, 0, 0), 42);
    EXPECT_TRUE(bAfterDestroy);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(windows.Of(hWnd, {WM_NCDESTROY}).size(), 1u);
}

TEST_F(MessageTest, DestroyingAWindowAgainFromItsDestructionDoesNothing) {
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, hPopup, 5);
    windows.On(hChild, [&](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Both messages come from the destruction of the popup, so this call asks for one that is
        // already under way. It has to report success without starting a second round.
        if (uMsg == WM_KILLFOCUS || uMsg == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(hPopup));
        }
        return std::nullopt;
    });
    // Without the focus on the child, the destruction would send it no WM_KILLFOCUS and that
    // branch would go untested.
    SetFocus(hChild);
    EXPECT_TRUE(DestroyWindow(hPopup));
    EXPECT_EQ(windows.Of(hPopup, {WM_NCDESTROY}).size(), 1u);
    EXPECT_EQ(windows.Of(hChild, {WM_KILLFOCUS, WM_NCDESTROY}),
              (std::vector<UINT>{WM_KILLFOCUS, WM_NCDESTROY}));
}

// No window created under a window while it is being destroyed outlives it: it goes
// with it, or, once its children or owned windows have gone, it is refused.
TEST_F(MessageTest, WindowsCreatedUnderADyingWindowGoWithIt) {
    struct Case {
        const char* pszName;
        bool bFromChild;
        UINT uMsg;
        DWORD dwStyle;
    };
    // WS_POPUP with WS_CHILD is a mark for the last row, not a style passed to Create: it makes
    // the first window an owned popup instead of a child.
    const std::vector<Case> cases{
        {"child, in the parent's WM_DESTROY", false, WM_DESTROY, WS_CHILD},
        {"child, in a child's WM_DESTROY", true, WM_DESTROY, WS_CHILD},
        {"child, in a child's WM_NCDESTROY", true, WM_NCDESTROY, WS_CHILD},
        {"child, in the parent's WM_NCDESTROY", false, WM_NCDESTROY, WS_CHILD},
        {"owned, in the owner's WM_DESTROY", false, WM_DESTROY, WS_POPUP},
        {"owned, in a child's WM_DESTROY", true, WM_DESTROY, WS_POPUP},
        {"owned, in an owned window's WM_DESTROY", true, WM_DESTROY, WS_POPUP | WS_CHILD},
    };
    for (const Case& c : cases) {
        HWND hParent = windows.Create(WS_POPUP, {0, 0, 50, 50});
        bool bOwned = c.dwStyle == (WS_POPUP | WS_CHILD);
        HWND hChild =
            windows.Create(bOwned ? WS_POPUP : WS_CHILD, {0, 0, 10, 10}, hParent, bOwned ? 0 : 1);
        HWND hLate;
        windows.On(c.bFromChild ? hChild : hParent,
                   [&](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                       // The check on hLate keeps a repeated message from creating a second window
                       // once one exists.
                       if (uMsg == c.uMsg && !hLate)
                           hLate = windows.Create(bOwned ? WS_POPUP : c.dwStyle, {0, 0, 5, 5},
                                                  hParent, c.dwStyle == WS_CHILD ? 2 : 0);
                       return std::nullopt;
                   });
        DestroyWindow(hParent);
        EXPECT_FALSE(IsWindow(hParent)) << c.pszName;
        // A refused creation leaves hLate null, which is no window either, so both permitted
        // outcomes pass.
        EXPECT_FALSE(IsWindow(hLate)) << c.pszName;
        // Removes the late window if it did survive, so one failed case does not disturb the next.
        DestroyWindow(hLate);
    }
}

TEST_F(MessageTest, SendIsSynchronousAndReentrantAcrossWindows) {
    HWND hA = windows.Create(WS_POPUP, {0, 0, 10, 10});
    HWND hB = windows.Create(WS_POPUP, {0, 0, 10, 10});
    windows.On(hA, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != kPing)
            return std::nullopt;
        // wParam is the number of hops left. Each window adds its own share to what the other
        // returns, so the sum shows who answered and how often.
        return wParam == 0 ? 1 : 1 + SendMessageA(hB, kPing, wParam - 1, 0);
    });
    windows.On(hB, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != kPing)
            return std::nullopt;
        return wParam == 0 ? 10 : 10 + SendMessageA(hA, kPing, wParam - 1, 0);
    });
    // From 5 down to 0 the calls alternate A, B, A, B, A, B: three times 1 and three times 10 make
    // 33, in six messages.
    EXPECT_EQ(SendMessageA(hA, kPing, 5, 0), 33);
    EXPECT_EQ(windows.Of(HWND(), {kPing}).size(), 6u);
}

TEST_F(MessageTest, PostedMessagesArriveInOrderBeforeTheQuit) {
    HWND hA = windows.Create(WS_POPUP, {0, 0, 10, 10});
    HWND hB = windows.Create(WS_POPUP, {0, 0, 10, 10});
    PostMessageA(hA, kPing, 1, 0);
    // Posted between the others on purpose: the quit must wait until the posted messages have been
    // taken.
    PostQuitMessage(7);
    PostMessageA(hB, kPing, 2, 0);
    PostMessageA(hA, kPong, 3, 0);
    MSG msg;
    // The window filter skips the first message, which is for the other window. PM_NOREMOVE leaves
    // this one in the queue, so the loop below meets it again.
    ASSERT_TRUE(PeekMessageA(&msg, hB, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // The range holds a single message number, so this takes out the last one posted and leaves 1
    // and 2 in order.
    ASSERT_TRUE(PeekMessageA(&msg, HWND(), kPong, kPong, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    std::vector<WPARAM> order;
    while (GetMessageA(&msg, HWND(), 0, 0))
        order.push_back(msg.wParam);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // The quit is handed out once; after GetMessageA has returned it the queue is empty.
    EXPECT_FALSE(PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, AnIdleLoopWithNothingToWaitForEnds) {
    MSG msg;
    // Nothing is posted and neither a timer nor an idle step is set, so waiting could never end.
    // The loop gets a quit instead of hanging the test.
    EXPECT_FALSE(GetMessageA(&msg, HWND(), 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(MessageTest, UnknownAndDestroyedHandlesFailWithInvalidWindowHandle) {
    HWND hGone = windows.Create(WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(hGone);
    RECT rc{};
    POINT pt{};
    // Each call is wrapped to return a LONG_PTR, handles by their value, so one loop can expect 0
    // from all of them.
    std::vector<std::pair<const char*, std::function<LONG_PTR(HWND)>>> calls{
        {"SendMessage", [](HWND h) { return SendMessageA(h, kPing, 0, 0); }},
        {"PostMessage", [](HWND h) { return PostMessageA(h, kPing, 0, 0); }},
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h); }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW); }},
        {"GetWindowRect", [&](HWND h) { return GetWindowRect(h, &rc); }},
        {"ScreenToClient", [&](HWND h) { return ScreenToClient(h, &pt); }},
        {"SetWindowLongPtr", [](HWND h) { return SetWindowLongPtrA(h, GWLP_USERDATA, 5); }},
        {"SetWindowText", [](HWND h) { return SetWindowTextA(h, "x"); }},
        {"SetTimer", [](HWND h) { return static_cast<LONG_PTR>(SetTimer(h, 1, 10, nullptr)); }},
        {"InvalidateRect", [](HWND h) { return InvalidateRect(h, nullptr, TRUE); }},
        {"SetCapture", [](HWND h) { return static_cast<LONG_PTR>(SetCapture(h).value); }},
        {"SetFocus", [](HWND h) { return static_cast<LONG_PTR>(SetFocus(h).value); }},
        {"GetDC", [](HWND h) { return static_cast<LONG_PTR>(GetDC(h).value); }},
        {"EnableWindow", [](HWND h) { return EnableWindow(h, FALSE); }},
    };
    // One handle was valid once and the other was never given out by Create; both must fail alike.
    for (HWND h : {hGone, HWND(0x7FFFFFF0u)}) {
        for (auto& [name, call] : calls) {
            SetLastError(0);
            EXPECT_EQ(call(h), 0) << name;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << name;
        }
    }
    MSG msg{hGone, kPing, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&msg), 0);
}

LRESULT Doubling(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// A window procedure is a plain function and cannot capture, so the previous one is kept here. It
// has to be set before a message reaches Doubling.
WNDPROC g_pfnPrevious = nullptr;

LRESULT Doubling(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Every message is passed on first and only the answer to kPing is changed. The recorder
    // therefore still logs the whole life of the window.
    LRESULT result = CallWindowProcA(g_pfnPrevious, hWnd, uMsg, wParam, lParam);
    return uMsg == kPing ? 2 * result : result;
}

TEST_F(MessageTest, SubclassingPutsAProcedureInFrontOfTheClassOne) {
    HWND hWnd = windows.Create(WS_POPUP, {0, 0, 10, 10});
    windows.On(hWnd, [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return uMsg == kPing ? std::optional<LRESULT>(21) : std::nullopt;
    });
    g_pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Doubling)));
    EXPECT_EQ(g_pfnPrevious, &Recorder::Procedure);
    // The handler answers 21 through the earlier procedure and Doubling makes it 42, so both have
    // run.
    EXPECT_EQ(SendMessageA(hWnd, kPing, 0, 0), 42);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Doubling));
    DestroyWindow(hWnd); // the subclass procedure sees the end as well
    EXPECT_EQ(windows.Of(hWnd).back(), WM_NCDESTROY);
}

// A window procedure does not fit in 32 bits; the 32-bit calls refuse it rather than
// keep half an address.
TEST_F(MessageTest, TheThirtyTwoBitCallsRefuseTheWindowProcedure) {
    HWND hWnd = windows.Create(WS_POPUP, {0, 0, 10, 10});
    windows.On(hWnd, [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return uMsg == kPing ? std::optional<LRESULT>(7) : std::nullopt;
    });
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(hWnd, GWLP_WNDPROC, 0x1234), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongA(hWnd, GWLP_WNDPROC), 0);
    // The answer 7 shows that the refused call left the procedure as it was.
    EXPECT_EQ(SendMessageA(hWnd, kPing, 0, 0), 7);
}

TEST_F(MessageTest, WindowDataKeepsStylesIdsUserDataAndExtraBytes) {
    HWND hParent = windows.Create(WS_POPUP, {0, 0, 100, 100});
    HWND hChild = windows.Create(WS_CHILD | WS_TABSTOP, {0, 0, 10, 10}, hParent, 77);
    EXPECT_EQ(GetDlgCtrlID(hChild), 77);
    EXPECT_EQ(GetDlgItem(hParent, 77), hChild);
    EXPECT_FALSE(GetDlgItem(hParent, 78));
    EXPECT_EQ(GetWindowLongA(hChild, GWL_STYLE), static_cast<LONG>(WS_CHILD | WS_TABSTOP));
    // The call returns the value it replaces, so 0 here means the field was empty before.
    EXPECT_EQ(SetWindowLongPtrA(hChild, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(hChild, GWLP_USERDATA), 1234);
    // Offset 8 with a value of eight bytes fills bytes 8 to 15, the last that fit. Offset 12 would
    // reach byte 19 and is refused below.
    EXPECT_EQ(SetWindowLongPtrA(hChild, 8, -5), 0);
    EXPECT_EQ(GetWindowLongPtrA(hChild, 8), -5);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(hChild, 12), 0); // past the 16 extra bytes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetParent(hChild), hParent);
    EXPECT_TRUE(IsChild(hParent, hChild));
    EXPECT_FALSE(IsChild(hChild, hParent));
}

TEST_F(MessageTest, TextGoesThroughTheTextMessagesAndTruncates) {
    HWND hWnd = windows.Create(WS_OVERLAPPED | WS_CAPTION, {0, 0, 100, 100});
    ASSERT_TRUE(SetWindowTextA(hWnd, "Gallery"));
    EXPECT_EQ(GetWindowTextLengthA(hWnd), 7);
    char buffer[5];
    // The size includes the terminator, so a buffer of 5 takes four characters, and the result
    // counts those four.
    EXPECT_EQ(GetWindowTextA(hWnd, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Gall");
    EXPECT_EQ(screen.Title(hWnd), "Gallery");
    EXPECT_EQ(windows.Of(hWnd, {WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}),
              (std::vector<UINT>{WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT}));
}

TEST_F(MessageTest, AModalLoopDisablesItsOwnerUntilItIsEnded) {
    HWND hOwner = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
    HWND hDialog = windows.Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, {10, 10, 60, 60}, hOwner);
    bool bOwnerEnabledInside = true;
    // Runs while the modal loop is dispatching, the one moment when the disabled owner and the
    // depth of 1 can be seen. wParam becomes the result of the loop.
    windows.On(hDialog, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != kPing)
            return std::nullopt;
        bOwnerEnabledInside = IsWindowEnabled(hOwner);
        EXPECT_EQ(GetModalLoopDepth(), 1);
        EndModalLoop(static_cast<INT>(wParam));
        return 0;
    });
    // Posted beforehand, since RunModalLoop does not return until something inside it ends the
    // loop.
    PostMessageA(hDialog, kPing, 6, 0);
    EXPECT_EQ(RunModalLoop(hOwner, hDialog), 6);
    EXPECT_FALSE(bOwnerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    EXPECT_EQ(GetModalLoopDepth(), 0);
    // With no loop running there is nothing to end, and the call says so.
    EXPECT_FALSE(EndModalLoop(1));
}

TEST_F(MessageTest, AModalLoopEndsWhenItsWindowGoesOrTheApplicationQuits) {
    HWND hDialog = windows.Create(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    screen.WhenIdle([&] { DestroyWindow(hDialog); });
    // -1 is the result when the loop stops without EndModalLoop having given it one.
    EXPECT_EQ(RunModalLoop(HWND(), hDialog), -1);

    screen.WhenIdle([] { PostQuitMessage(3); });
    // No window is given, so the quit alone can end this loop.
    EXPECT_EQ(RunModalLoop(HWND(), HWND()), -1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT); // posted again for the loops outside
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageTest, NestedModalLoopsEndInnermostFirst) {
    HWND hWnd = windows.Create(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    INT iInner = 0;
    windows.On(hWnd, [&](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == kPing) {
            // Posted before the inner loop starts, so that loop picks it up and is ended with 1.
            // The handler then goes on and ends the outer loop, which is still dispatching this
            // message, with 2.
            PostMessageA(hWnd, kPong, 0, 0);
            iInner = RunModalLoop(HWND(), HWND());
            EndModalLoop(2);
        } else if (uMsg == kPong) {
            EndModalLoop(1);
        }
        return std::nullopt;
    });
    PostMessageA(hWnd, kPing, 0, 0);
    EXPECT_EQ(RunModalLoop(HWND(), HWND()), 2);
    EXPECT_EQ(iInner, 1);
}

} // namespace
