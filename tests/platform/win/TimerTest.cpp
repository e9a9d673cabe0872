/*
 * Checks when window timers fire, whom they reach and what ends them, against a clock that the
 * tests move with screen.Advance. The fixture's popup has a handler that logs the id and tick
 * count of each WM_TIMER it gets, while timers set with a procedure are logged in g_procFired.
 * Tests compare these two logs, so an empty one shows that a timer took the other route or did not
 * fire. g_procFired outlives a test and has to be cleared before use.
 */
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

class TimerTest : public WinTest {
protected:
    void SetUp() override {
        hWnd = windows.Create(WS_POPUP, {0, 0, 10, 10});
        windows.On(hWnd, [this](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (uMsg == WM_TIMER)
                fired.emplace_back(wParam, GetTickCount());
            return std::nullopt;
        });
    }

    HWND hWnd;
    std::vector<std::pair<WPARAM, DWORD>> fired;
};

// At namespace scope because a TIMERPROC is a plain function pointer and cannot capture the
// fixture.
std::vector<std::pair<WPARAM, DWORD>> g_procFired;

void RecordTimer(HWND, UINT uMsg, UINT_PTR idEvent, DWORD dwTime) {
    if (uMsg == WM_TIMER)
        g_procFired.emplace_back(idEvent, dwTime);
}

TEST_F(TimerTest, AdvanceFiresEachTimerAtItsDueTimeInOrder) {
    DWORD dwStart = GetTickCount();
    SetTimer(hWnd, 1, 30, nullptr);
    SetTimer(hWnd, 2, 50, nullptr);
    SetTimer(hWnd, 3, 30, nullptr); // due with timer 1: set later, fires later
    screen.Advance(100);
    std::vector<std::pair<WPARAM, DWORD>> expected{{1, 30}, {3, 30}, {2, 50}, {1, 60},
                                                   {3, 60}, {1, 90}, {3, 90}, {2, 100}};
    // The table holds offsets from the start, while the log holds tick counts.
    for (auto& [id, time] : expected)
        time += dwStart;
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(GetTickCount(), dwStart + 100);
}

TEST_F(TimerTest, KillingStopsAndSettingAgainRestarts) {
    SetTimer(hWnd, 1, 40, nullptr);
    screen.Advance(30);
    // At 30 the due time moves from 40 to 70, so advancing to 60 passes the old one silently and
    // the last 10 reach the new one.
    EXPECT_EQ(SetTimer(hWnd, 1, 40, nullptr), 1u); // restarts from now
    screen.Advance(30);
    EXPECT_TRUE(fired.empty());
    screen.Advance(10);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(KillTimer(hWnd, 1));
    EXPECT_FALSE(KillTimer(hWnd, 1));
    screen.Advance(1000);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerTest, ElapseBelowTheMinimumIsRaisedToIt) {
    SetTimer(hWnd, 1, 1, nullptr);
    screen.Advance(USER_TIMER_MINIMUM - 1);
    EXPECT_TRUE(fired.empty());
    screen.Advance(1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerTest, ATimerProcedureIsCalledInsteadOfTheWindow) {
    g_procFired.clear();
    SetTimer(hWnd, 5, 20, &RecordTimer);
    // Without a window the id passed in is not used; the returned one is what arrives in the
    // procedure and what KillTimer needs.
    UINT_PTR idThread = SetTimer(HWND(), 0, 25, &RecordTimer);
    EXPECT_NE(idThread, 0u);
    screen.Advance(25);
    EXPECT_TRUE(fired.empty());
    ASSERT_EQ(g_procFired.size(), 2u);
    EXPECT_EQ(g_procFired[0].first, 5u);
    EXPECT_EQ(g_procFired[1].first, idThread);
    KillTimer(HWND(), idThread);
}

void OtherProcedure(HWND, UINT, UINT_PTR idEvent, DWORD dwTime) {
    g_procFired.emplace_back(idEvent + 1000, dwTime);
}

// Only a procedure that a timer was set with is ever called; any other address in
// lParam of a WM_TIMER is not jumped to.
TEST_F(TimerTest, AWmTimerCallsOnlyTheProcedureOfALiveTimer) {
    g_procFired.clear();
    SetTimer(hWnd, 5, 20, &RecordTimer);
    // Id 5 is live but was set with another procedure, 6 has a known procedure but no timer, and 7
    // has neither. The clock stands still, so the real timer 5 is not due during the pump.
    const std::vector<std::pair<UINT_PTR, TIMERPROC>> forged{
        {5, &OtherProcedure}, {6, &RecordTimer}, {7, &OtherProcedure}};
    for (const auto& [id, pfn] : forged)
        PostMessageA(hWnd, WM_TIMER, id, reinterpret_cast<LPARAM>(pfn));
    gyro::PumpMessages();
    EXPECT_TRUE(g_procFired.empty());
    EXPECT_TRUE(fired.empty());
    KillTimer(hWnd, 5);
}

TEST_F(TimerTest, TheTimersOfADestroyedWindowGoWithIt) {
    SetTimer(hWnd, 1, 10, nullptr);
    DestroyWindow(hWnd);
    screen.Advance(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(gyro::NextTimerDueTime());
    EXPECT_EQ(SetTimer(hWnd, 1, 10, nullptr), 0u);
}

TEST_F(TimerTest, TimersSetWhileTheWindowIsBeingDestroyedGoWithItToo) {
    // WM_NCDESTROY is the last message a window gets, so its timers have to be dropped after that
    // handler returns.
    for (UINT uLast : {WM_DESTROY, WM_NCDESTROY}) {
        HWND hDying = windows.Create(WS_POPUP, {0, 0, 10, 10});
        windows.On(hDying, [&](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (uMsg == uLast)
                SetTimer(h, 1, 10, nullptr);
            return std::nullopt;
        });
        DestroyWindow(hDying);
        EXPECT_FALSE(gyro::NextTimerDueTime()) << uLast;
    }
}

TEST_F(TimerTest, AModalLoopWaitsOnTheVirtualClockForItsTimers) {
    DWORD dwStart = GetTickCount();
    // This replaces the handler from SetUp, so fired stays empty here. The ticks at 100 and 200
    // fail the test and the one at 300 ends the loop; nothing calls Advance, so the loop itself
    // must move the clock.
    windows.On(hWnd, [&](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_TIMER && GetTickCount() - dwStart >= 300)
            EndModalLoop(9);
        return std::nullopt;
    });
    SetTimer(hWnd, 1, 100, nullptr);
    EXPECT_EQ(RunModalLoop(HWND(), HWND()), 9);
    EXPECT_EQ(GetTickCount(), dwStart + 300);
}

} // namespace
