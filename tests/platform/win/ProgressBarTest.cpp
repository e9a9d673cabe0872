// msctls_progress32: the range and position messages and the filled part of its look.
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

constexpr COLORREF kHighlightColour = RGB(0, 0, 128);

class ProgressBarTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        PaintWith(hFrame, kWhite);
        // 204 wide: a well of one pixel and an inset of one leave 200 pixels to fill.
        hBar = CreateWindowExA(0, "msctls_progress32", "", WS_CHILD | WS_VISIBLE, 10, 10, 204, 18,
                               hFrame, HMENU(7), HINSTANCE(), nullptr);
        screen.Flush();
    }
    LRESULT Send(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(hBar, uMsg, wParam, lParam);
    }
    // The highlighted pixels of the row through the middle of the bar.
    INT Filled() {
        // Paints what the last message left pending; without it the count could describe the
        // previous position.
        screen.Flush();
        POINT pt{0, 9};
        ClientToScreen(hBar, &pt);
        INT n = 0;
        for (INT x = 0; x < 204; ++x)
            n += screen.ScreenPixel(pt.x + x, pt.y) == kHighlightColour;
        return n;
    }
    // The x of the last highlighted pixel on that row, -1 if none.
    INT FilledTo() {
        // Does not flush, unlike Filled, so the caller has to call that or screen.Flush first.
        POINT pt{0, 9};
        ClientToScreen(hBar, &pt);
        INT xLast = -1;
        for (INT x = 0; x < 204; ++x)
            if (screen.ScreenPixel(pt.x + x, pt.y) == kHighlightColour)
                xLast = x;
        return xLast;
    }

    HWND hFrame;
    HWND hBar;
};

TEST_F(ProgressBarTest, PositionStaysInsideTheRangeAndAnswersTheOldValue) {
    EXPECT_EQ(Send(PBM_GETPOS), 0);
    EXPECT_EQ(Send(PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELPARAM(0, 100))
        << "answers the old range";
    struct Case {
        WPARAM wSet;
        LRESULT old;
        LRESULT now;
    };
    // The cases build on each other: each old value is the position the case before left. 80 is
    // cut to the upper end 50, and -4 to 0.
    for (Case c : {Case{20, 0, 20}, Case{80, 20, 50}, Case{static_cast<WPARAM>(-4), 50, 0},
                   Case{50, 0, 50}}) {
        EXPECT_EQ(Send(PBM_SETPOS, c.wSet), c.old) << c.wSet;
        EXPECT_EQ(Send(PBM_GETPOS), c.now) << c.wSet;
    }
    Send(PBM_SETRANGE, 0, MAKELPARAM(0, 30));
    EXPECT_EQ(Send(PBM_GETPOS), 30) << "a new range takes the position in";
    EXPECT_EQ(Send(PBM_DELTAPOS, static_cast<WPARAM>(-5)), 30);
    EXPECT_EQ(Send(PBM_GETPOS), 25);
    // Answers the step it replaces, 10. The first step then goes from 25 to 29; the second would
    // reach 33, which is 3 past the end at 30 and comes out as 3.
    EXPECT_EQ(Send(PBM_SETSTEP, 4), 10);
    Send(PBM_STEPIT);
    EXPECT_EQ(Send(PBM_GETPOS), 29);
    Send(PBM_STEPIT);
    EXPECT_EQ(Send(PBM_GETPOS), 3) << "a step past the end goes round";
}

TEST_F(ProgressBarTest, LookFillsInProportionWithBlocks) {
    EXPECT_EQ(Filled(), 0);
    Send(PBM_SETPOS, 100);
    INT iFull = Filled();
    EXPECT_GT(iFull, 150) << "blocks with gaps across the well";
    EXPECT_LT(iFull, 200);
    // The well starts at column 2 and is 200 wide, so its last column is 201.
    EXPECT_EQ(FilledTo(), 201) << "up to the end of the well";
    Send(PBM_SETPOS, 50);
    screen.Flush();
    INT xHalf = FilledTo();
    // Half of 200 is 100 pixels, columns 2 to 101. A block begun before that point is drawn whole,
    // so the fill may run a few columns further.
    EXPECT_GE(xHalf, 2 + 100 - 1);
    EXPECT_LT(xHalf, 2 + 100 + 12) << "half the well, to the end of its last block";
    Send(PBM_SETRANGE, 0, MAKELPARAM(0, 1000));
    // 1 of 1000 over 200 pixels is 0.2 of a pixel, which rounds down to an empty bar.
    Send(PBM_SETPOS, 1);
    EXPECT_EQ(Filled(), 0) << "less than one pixel shows nothing";
}

} // namespace
