// msctls_trackbar32: the range and position messages, then the keys, clicks beside the
// thumb and thumb drags on the headless screen with the WM_HSCROLL each one sends, then
// a few pixels of the look.
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

constexpr UINT kId = 203;
// A trackbar 120 wide: the thumb's centre runs from x 9 to x 110, so over a range of
// 0 to 101 each position is one pixel: the centre of position p is at 9 + p.
constexpr RECT kPlace{20, 20, 140, 45};
constexpr INT kFirstX = 9;
// From the thumb's centre to the column of its left highlight, so at position p that column is at
// 9 + p - 5.
constexpr INT kThumbHalf = 5;
// The centre travels from 9 to 110, which is 101 pixels.
constexpr INT kPixelRange = 101;
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);

// One WM_HSCROLL taken apart: the code is the low word of wParam and the position the high word.
// The position is filled in for TB_THUMBTRACK and TB_THUMBPOSITION and is 0 with the other codes.
struct Scroll {
    WORD wCode;
    WORD wPos;
    bool operator==(const Scroll&) const = default;
};

// Lets a failed comparison print the codes and positions instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Scroll& s) {
    return os << "{" << s.wCode << ", " << s.wPos << "}";
}

class TrackbarTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        PaintWith(hFrame, kWhite);
        screen.Flush();
    }

    // Creates a trackbar as a child of the frame, with rc in the frame's client coordinates, and
    // flushes so that its pixels can be read at once. A second trackbar in the same test needs its
    // own uId.
    HWND Make(DWORD dwStyle = TBS_AUTOTICKS | TBS_NOTICKS, RECT rc = kPlace, UINT uId = kId) {
        HWND hBar = CreateWindowExA(0, "msctls_trackbar32", "Slider1",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, rc.left, rc.top,
                                    rc.right - rc.left, rc.bottom - rc.top, hFrame, HMENU(uId),
                                    HINSTANCE(), nullptr);
        screen.Flush();
        return hBar;
    }
    // The range, line, page and position a page of the preferences gives its trackbar.
    void SetUpLikeAPage(HWND hBar, INT iMax, INT iLine, INT iPage, INT iPos) {
        // The range has to be set before the position: a new trackbar ends at 100, so a position
        // of 500 sent first would be cut to 100.
        SendMessageA(hBar, TBM_SETRANGE, TRUE, MAKELPARAM(0, iMax));
        SendMessageA(hBar, TBM_SETLINESIZE, 0, iLine);
        SendMessageA(hBar, TBM_SETPAGESIZE, 0, iPage);
        SendMessageA(hBar, TBM_SETPOS, TRUE, iPos);
        screen.Flush();
        // Clearing last means that Scrolls reports only what the test does after the set-up.
        windows.ClearLog();
    }
    LRESULT Pos(HWND hBar) { return SendMessageA(hBar, TBM_GETPOS, 0, 0); }

    POINT ToScreen(HWND hBar, INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(hBar, &pt);
        return pt;
    }
    // A point at mid-height of the thumb, x in the trackbar's client coordinates.
    POINT At(HWND hBar, INT x) { return ToScreen(hBar, x, 10); }

    // What the frame heard from the trackbar, in order; each must name the trackbar.
    std::vector<Scroll> Scrolls(HWND hBar) const {
        std::vector<Scroll> scrolls;
        for (const Message& m : windows.MessagesOf(hFrame, WM_HSCROLL)) {
            EXPECT_EQ(m.lParam, static_cast<LPARAM>(hBar.value));
            scrolls.push_back(Scroll{LOWORD(m.wParam), HIWORD(m.wParam)});
        }
        return scrolls;
    }

    // Reads what is on the screen now, so a change to the trackbar needs a Flush before it shows
    // here.
    COLORREF Pixel(HWND hBar, INT x, INT y) {
        POINT pt = ToScreen(hBar, x, y);
        return screen.ScreenPixel(pt.x, pt.y);
    }
    // The x of the thumb's left highlight on a row above the channel, -1 if none.
    INT ThumbLeft(HWND hBar) {
        // The left highlight is a single column, so the match is a highlight pixel followed by one
        // of another colour.
        for (INT x = 0; x < kPlace.right - kPlace.left; ++x)
            if (Pixel(hBar, x, 5) == kHighlight && Pixel(hBar, x + 1, 5) != kHighlight)
                return x;
        return -1;
    }
    // Counts from row yFrom down to the bottom. The first and last columns are left out, as the
    // edge of the control is where the focus ring runs. The size is taken from kPlace, so a
    // trackbar measured here must be as large as that.
    INT CountBelowThumb(HWND hBar, COLORREF cr, INT yFrom) {
        INT n = 0;
        for (INT y = yFrom; y < kPlace.bottom - kPlace.top; ++y)
            for (INT x = 1; x < kPlace.right - kPlace.left - 1; ++x)
                n += Pixel(hBar, x, y) == cr;
        return n;
    }

    HWND hFrame;
};

TEST_F(TrackbarTest, PositionStaysInsideTheRange) {
    HWND hBar = Make();
    // These are the values of a new trackbar before any message has set them.
    EXPECT_EQ(SendMessageA(hBar, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETLINESIZE, 0, 0), 1);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETPAGESIZE, 0, 0), 20);
    EXPECT_EQ(Pos(hBar), 0);

    SendMessageA(hBar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 1000));
    struct Case {
        LPARAM lSet;
        LRESULT expected;
    };
    for (Case c : {Case{500, 500}, Case{5000, 1000}, Case{-3, 0}, Case{1000, 1000}, Case{0, 0},
                   Case{999, 999}}) {
        SendMessageA(hBar, TBM_SETPOS, TRUE, c.lSet);
        EXPECT_EQ(Pos(hBar), c.expected) << c.lSet;
    }

    // The last case left the position at 999, so the new maximum pulls it down to 200.
    SendMessageA(hBar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 200));
    EXPECT_EQ(Pos(hBar), 200) << "a new range takes the position in";
    // The new minimum lies above the maximum of 200 and pushes it up, and the position with it.
    SendMessageA(hBar, TBM_SETRANGEMIN, TRUE, 250);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETRANGEMAX, 0, 0), 250) << "an empty range is one position";
    EXPECT_EQ(Pos(hBar), 250);
    // The bounds travel as 16-bit words and must be read as signed, or -50 would come back as
    // 65486. The position is taken in from 250 to 50 even though no redraw is asked for.
    SendMessageA(hBar, TBM_SETRANGE, FALSE, MAKELPARAM(-50, 50));
    EXPECT_EQ(SendMessageA(hBar, TBM_GETRANGEMIN, 0, 0), -50);
    EXPECT_EQ(Pos(hBar), 50);

    EXPECT_EQ(SendMessageA(hBar, TBM_SETLINESIZE, 0, 25), 1) << "answers the old size";
    EXPECT_EQ(SendMessageA(hBar, TBM_SETPAGESIZE, 0, 100), 20);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETLINESIZE, 0, 0), 25);
    EXPECT_EQ(SendMessageA(hBar, TBM_GETPAGESIZE, 0, 0), 100);
    EXPECT_TRUE(Scrolls(hBar).empty()) << "messages never notify";
}

TEST_F(TrackbarTest, KeysStepAndReportEachWithItsCodeThenEndTrack) {
    HWND hBar = Make();
    SetUpLikeAPage(hBar, 1000, 25, 100, 500);
    SetFocus(hBar);
    // Asking for the arrows keeps a dialog from using them to move the focus between its controls.
    EXPECT_EQ(SendMessageA(hBar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    struct Case {
        UINT uVk;
        WORD wCode;
        LRESULT pos;
    };
    // Each case starts from 500 with a line of 25 and a page of 100, so left gives 475 and page up
    // gives 400.
    for (Case c : {Case{VK_LEFT, TB_LINEUP, 475}, Case{VK_UP, TB_LINEUP, 475},
                   Case{VK_RIGHT, TB_LINEDOWN, 525}, Case{VK_DOWN, TB_LINEDOWN, 525},
                   Case{VK_PRIOR, TB_PAGEUP, 400}, Case{VK_NEXT, TB_PAGEDOWN, 600},
                   Case{VK_HOME, TB_TOP, 0}, Case{VK_END, TB_BOTTOM, 1000}}) {
        // Starting over each time keeps one key's step from carrying into the next case.
        SendMessageA(hBar, TBM_SETPOS, TRUE, 500);
        windows.ClearLog();
        screen.Key(c.uVk);
        EXPECT_EQ(Pos(hBar), c.pos) << c.uVk;
        EXPECT_EQ(Scrolls(hBar), (std::vector<Scroll>{{c.wCode, 0}, {TB_ENDTRACK, 0}})) << c.uVk;
    }

    // The steps the transition-time pair relies on: 250, one line down, one page up.
    SendMessageA(hBar, TBM_SETPOS, TRUE, 250);
    screen.Key(VK_RIGHT);
    EXPECT_EQ(Pos(hBar), 275);
    screen.Key(VK_PRIOR);
    EXPECT_EQ(Pos(hBar), 175);

    // At the end a step is still reported, and the position stays inside.
    SendMessageA(hBar, TBM_SETPOS, TRUE, 990);
    windows.ClearLog();
    // A page from 990 would reach 1090 and stops at 1000; the line after it moves nothing but
    // still sends its two messages.
    screen.Key(VK_NEXT);
    screen.Key(VK_RIGHT);
    EXPECT_EQ(Pos(hBar), 1000);
    EXPECT_EQ(Scrolls(hBar),
              (std::vector<Scroll>{
                  {TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}, {TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}));
    windows.ClearLog();
    screen.Key('A');
    EXPECT_TRUE(Scrolls(hBar).empty()) << "other keys are not the trackbar's";
}

TEST_F(TrackbarTest, APressBesideTheThumbPagesUntilTheThumbReachesThePointer) {
    HWND hBar = Make();
    SetUpLikeAPage(hBar, kPixelRange, 1, 10, 50);

    // The pointer is at x 109. At position 90 the thumb's centre is at 99 and it does not yet
    // cover the pointer; at 100 it is centred on it. The pages thus go 60, 70, 80, 90, 100, which
    // makes the five TB_PAGEDOWN below.
    POINT right = At(hBar, kFirstX + 100);
    screen.MouseDown(right.x, right.y);
    EXPECT_EQ(GetFocus(), hBar) << "a press gives the focus";
    EXPECT_EQ(GetCapture(), hBar);
    EXPECT_EQ(Pos(hBar), 60) << "one page at once";
    screen.Advance(400);
    EXPECT_EQ(Pos(hBar), 70) << "then repeated";
    screen.Advance(1000);
    EXPECT_EQ(Pos(hBar), 100) << "until the thumb covers the pointer";
    screen.MouseUp(right.x, right.y);
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(Scrolls(hBar), (std::vector<Scroll>{{TB_PAGEDOWN, 0},
                                                  {TB_PAGEDOWN, 0},
                                                  {TB_PAGEDOWN, 0},
                                                  {TB_PAGEDOWN, 0},
                                                  {TB_PAGEDOWN, 0},
                                                  {TB_ENDTRACK, 0}}));
    windows.ClearLog();
    // If the repeat timer survived the release, this wait would bring more messages.
    screen.Advance(1000);
    EXPECT_TRUE(Scrolls(hBar).empty()) << "the repeat ends with the press";

    // The pointer is far left of the thumb, but no time passes between press and release, so there
    // is one page and no repeat.
    POINT left = At(hBar, kFirstX + 2);
    screen.Click(left.x, left.y);
    EXPECT_EQ(Pos(hBar), 90);
    EXPECT_EQ(Scrolls(hBar), (std::vector<Scroll>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
}

TEST_F(TrackbarTest, DraggingTheThumbTracksAndReportsThePositionAtTheRelease) {
    HWND hBar = Make();
    SetUpLikeAPage(hBar, kPixelRange, 1, 10, 40);
    // Grabbed two pixels right of its centre: the thumb keeps that offset.
    POINT grab = At(hBar, kFirstX + 40 + 2);
    screen.MouseDown(grab.x, grab.y);
    EXPECT_EQ(GetCapture(), hBar);
    EXPECT_TRUE(Scrolls(hBar).empty()) << "pressing the thumb moves nothing";
    // The capture brings the moves in from outside, and only x counts: ten pixels right take 40 to
    // 50.
    screen.MouseMove(grab.x + 10, grab.y + 30); // off the control, still tracking
    EXPECT_EQ(Pos(hBar), 50);
    screen.MouseMove(grab.x + 10, grab.y); // the same position: nothing new
    // Measured from the grab point and not from the last move, so 40 - 15 gives 25.
    screen.MouseMove(grab.x - 15, grab.y);
    EXPECT_EQ(Pos(hBar), 25);
    screen.MouseUp(grab.x - 15, grab.y);
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(
        Scrolls(hBar),
        (std::vector<Scroll>{
            {TB_THUMBTRACK, 50}, {TB_THUMBTRACK, 25}, {TB_THUMBPOSITION, 25}, {TB_ENDTRACK, 0}}));

    // Past the ends the thumb stops at them.
    SetUpLikeAPage(hBar, 1000, 25, 100, 500);
    // Position 500 of 1000 lies about halfway along the 101 pixels, so this point is on the thumb.
    // One pixel is now worth about ten positions.
    POINT centre = At(hBar, kFirstX + 50);
    screen.MouseDown(centre.x, centre.y);
    screen.MouseMove(centre.x + 500, centre.y);
    EXPECT_EQ(Pos(hBar), 1000);
    screen.MouseMove(centre.x - 500, centre.y);
    EXPECT_EQ(Pos(hBar), 0);
    screen.MouseUp(centre.x - 500, centre.y);
    EXPECT_EQ(
        Scrolls(hBar),
        (std::vector<Scroll>{
            {TB_THUMBTRACK, 1000}, {TB_THUMBTRACK, 0}, {TB_THUMBPOSITION, 0}, {TB_ENDTRACK, 0}}));
}

TEST_F(TrackbarTest, LosingTheCaptureEndsADragAndLeavesTheCaptureWhereItIs) {
    HWND hBar = Make();
    SetUpLikeAPage(hBar, kPixelRange, 1, 10, 40);
    // The popup lies clear of the trackbar and serves only as another window to take the capture.
    HWND hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {200, 150, 260, 190}, hFrame);
    POINT grab = At(hBar, kFirstX + 40);
    screen.MouseDown(grab.x, grab.y);
    screen.MouseMove(grab.x + 5, grab.y);
    // The trackbar learns of the loss through WM_CAPTURECHANGED and closes the drag as a release
    // would, with the last tracked position of 45.
    SetCapture(hPopup);
    EXPECT_EQ(Scrolls(hBar),
              (std::vector<Scroll>{{TB_THUMBTRACK, 45}, {TB_THUMBPOSITION, 45}, {TB_ENDTRACK, 0}}));
    windows.ClearLog();
    // The mouse now belongs to the popup, so neither the move nor the release may reach the
    // trackbar.
    screen.MouseMove(grab.x + 20, grab.y);
    screen.MouseUp(grab.x + 20, grab.y);
    EXPECT_EQ(Pos(hBar), 45);
    EXPECT_TRUE(Scrolls(hBar).empty());
    EXPECT_EQ(GetCapture(), hPopup) << "the trackbar never releases another window's capture";
}

TEST_F(TrackbarTest, ADisabledTrackbarTakesNoInput) {
    HWND hBar = Make();
    SetUpLikeAPage(hBar, kPixelRange, 1, 10, 40);
    EnableWindow(hBar, FALSE);
    POINT thumb = At(hBar, kFirstX + 40);
    POINT beside = At(hBar, kFirstX + 90);
    // Both ways of moving the thumb are tried: a click beside it, which would page, and then a
    // drag.
    screen.Click(beside.x, beside.y);
    screen.MouseDown(thumb.x, thumb.y);
    screen.MouseMove(thumb.x + 20, thumb.y);
    screen.MouseUp(thumb.x + 20, thumb.y);
    EXPECT_EQ(Pos(hBar), 40);
    EXPECT_TRUE(Scrolls(hBar).empty());
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(TrackbarTest, LookThumbAtItsPositionTicksFocusAndDisabled) {
    HWND hBar = Make(TBS_AUTOTICKS | TBS_NOTICKS);
    SetUpLikeAPage(hBar, kPixelRange, 1, 10, 0);
    EXPECT_EQ(ThumbLeft(hBar), kFirstX - kThumbHalf);
    // The left highlight is expected at 9 + 30 - 5 = 34 and at 9 + 101 - 5 = 105.
    for (INT iPos : {30, kPixelRange}) {
        SendMessageA(hBar, TBM_SETPOS, TRUE, iPos);
        screen.Flush();
        EXPECT_EQ(ThumbLeft(hBar), kFirstX + iPos - kThumbHalf) << iPos;
    }
    // The position changes without a repaint, so the screen still shows the thumb at 101.
    SendMessageA(hBar, TBM_SETPOS, FALSE, 60);
    screen.Flush();
    EXPECT_EQ(ThumbLeft(hBar), kFirstX + kPixelRange - kThumbHalf) << "no redraw asked";
    EXPECT_EQ(CountBelowThumb(hBar, kText, 23), 0) << "TBS_NOTICKS: no tick marks";

    // Same size as kPlace but lower down, and without TBS_NOTICKS, so the marks are drawn.
    HWND hTicked = Make(TBS_AUTOTICKS, {20, 60, 140, 85}, kId + 1);
    SendMessageA(hTicked, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    screen.Flush();
    // Positions 0 to 10 give eleven marks: the two at the ends are 3 pixels high and the nine
    // between them 2, which makes 24 pixels.
    EXPECT_EQ(CountBelowThumb(hTicked, kText, 20), 2 * 3 + 9 * 2) << "both ends and 9 between";

    // Focused: a dotted ring along the edge of the control; disabled: a dithered thumb.
    EXPECT_EQ(Pixel(hBar, 2, 0), Pixel(hBar, 3, 0));
    // Two neighbours on the top row were alike before; a dotted ring makes them differ.
    SetFocus(hBar);
    screen.Flush();
    EXPECT_NE(Pixel(hBar, 2, 0), Pixel(hBar, 3, 0));
    // Looked up again instead of computed, because the repaint for the focus can bring the thumb
    // to the position 60 set above.
    INT xThumb = ThumbLeft(hBar);
    EXPECT_NE(Pixel(hBar, xThumb + 4, 8), kHighlight);
    EXPECT_NE(Pixel(hBar, xThumb + 5, 8), kHighlight);
    EnableWindow(hBar, FALSE);
    screen.Flush();
    // In a dither one of two neighbours is a highlight pixel, and which one depends on where the
    // thumb stands, so either will do.
    EXPECT_TRUE(Pixel(hBar, xThumb + 4, 8) == kHighlight ||
                Pixel(hBar, xThumb + 5, 8) == kHighlight);
}

} // namespace
