// LISTBOX with single selection: messages, then clicks, drags, double clicks, keys,
// typed initials, the wheel and the scroll bar with their notifications; a few pixels.
#include "WinTestSupport.h"

#include <string>

using namespace gyro::wintest;

namespace {

constexpr UINT kId = 401;

class ListBoxTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 400, 300});
        PaintWith(hFrame, kWhite);
        hList = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT, 20,
                                20, 150, 100, hFrame, HMENU(kId), HINSTANCE(), nullptr);
        // Fills the list with file100 to file129, so item n holds the number 100 + n and sorting
        // keeps the order of insertion. The expected indexes in the tests rest on this.
        for (INT i = 0; i < 30; ++i)
            Send(LB_ADDSTRING, 0, ("file" + std::to_string(100 + i)).c_str());
        screen.Flush();
        windows.ClearLog();
    }

    LRESULT Send(UINT uMsg, WPARAM wParam = 0, LPCSTR psz = nullptr) {
        return SendMessageA(hList, uMsg, wParam, reinterpret_cast<LPARAM>(psz));
    }
    INT Selected() { return static_cast<INT>(Send(LB_GETCURSEL)); }
    INT Top() { return static_cast<INT>(Send(LB_GETTOPINDEX)); }
    // Leaves out the focus codes, because a click also brings the list the focus and the tests
    // compare whole sequences of selection and double-click codes.
    std::vector<WORD> Notifications() const {
        std::vector<WORD> codes;
        for (const Message& m : windows.MessagesOf(hFrame, WM_COMMAND))
            if (LOWORD(m.wParam) == kId && HIWORD(m.wParam) != LBN_SETFOCUS &&
                HIWORD(m.wParam) != LBN_KILLFOCUS)
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }
    // The middle of a visible row, in screen coordinates.
    POINT Row(INT iRow) {
        // iRow counts from the first visible row, not from the first item. With a row height of
        // 16, row 2 gives client y 2 * 16 + 8 = 40.
        INT cy = static_cast<INT>(Send(LB_GETITEMHEIGHT));
        POINT pt{30, iRow * cy + cy / 2};
        ClientToScreen(hList, &pt);
        return pt;
    }
    // Hides WinTest::At, which reads a pixel's colour, so Look has to name that one in full.
    POINT At(INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(hList, &pt);
        return pt;
    }

    HWND hFrame, hList;
};

TEST_F(ListBoxTest, MessagesChangeTheSelectionWithoutNotifying) {
    EXPECT_EQ(Selected(), -1);
    // file105 is item 5, so the new string lands at 6. LB_DELETESTRING answers with the number of
    // items that remain, 30.
    EXPECT_EQ(Send(LB_ADDSTRING, 0, "File105a"), 6) << "sorted without regard to case";
    EXPECT_EQ(Send(LB_DELETESTRING, 6), 30);
    EXPECT_EQ(Send(LB_SETCURSEL, 25), 25);
    EXPECT_GE(25, Top());
    EXPECT_LT(25, Top() + 100 / static_cast<INT>(Send(LB_GETITEMHEIGHT))) << "scrolled into view";
    char buffer[32];
    EXPECT_EQ(SendMessageA(hList, LB_GETTEXT, 25, reinterpret_cast<LPARAM>(buffer)), 7);
    EXPECT_STREQ(buffer, "file125");
    // A search starts at the item after the given index: from 25 the first match is file126, and
    // from 29 it starts over and finds file100.
    EXPECT_EQ(Send(LB_SELECTSTRING, 25, "FILE1"), 26) << "searches after the index";
    EXPECT_EQ(Send(LB_FINDSTRING, 29, "file10"), 0) << "and wraps";
    EXPECT_EQ(Send(LB_FINDSTRINGEXACT, WPARAM(-1), "file1"), LB_ERR);
    // Clearing the selection returns LB_ERR although it succeeds, so the next line looks at the
    // selection itself.
    EXPECT_EQ(Send(LB_SETCURSEL, WPARAM(-1)), LB_ERR);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Send(LB_SETTOPINDEX, 99), LB_ERR);
    Send(LB_RESETCONTENT);
    EXPECT_EQ(Send(LB_GETCOUNT), 0);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ListBoxTest, ClicksDragsAndDoubleClicks) {
    screen.Click(Row(2).x, Row(2).y);
    EXPECT_EQ(GetFocus(), hList);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(GetCapture(), HWND());
    screen.Click(Row(2).x, Row(2).y);
    EXPECT_EQ(Notifications(), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}))
        << "a second click soon after is a double click; no change, no LBN_SELCHANGE";

    windows.ClearLog();
    screen.Advance(1000);
    screen.MouseDown(Row(0).x, Row(0).y);
    EXPECT_EQ(GetCapture(), hList);
    screen.MouseMove(Row(3).x, Row(3).y);
    screen.MouseUp(Row(3).x, Row(3).y);
    EXPECT_EQ(Selected(), 3) << "a drag moves the selection";
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(Notifications(), std::vector<WORD>(2, LBN_SELCHANGE))
        << "the press on 0, the move to 3";

    windows.ClearLog();
    SetWindowLongA(hList, GWL_STYLE, GetWindowLongA(hList, GWL_STYLE) & ~LBS_NOTIFY);
    screen.Advance(1000);
    screen.Click(Row(1).x, Row(1).y);
    screen.Click(Row(1).x, Row(1).y);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Notifications().empty()) << "without LBS_NOTIFY, no notifications";
}

TEST_F(ListBoxTest, KeysTypeAheadAndScrolling) {
    SetFocus(hList);
    INT iRows = 100 / static_cast<INT>(Send(LB_GETITEMHEIGHT));
    struct Step {
        UINT uVk;
        INT iSelected;
    } steps[] = {{VK_DOWN, 0},         {VK_DOWN, 1}, {VK_UP, 0},
                 {VK_NEXT, iRows - 1}, {VK_END, 29}, {VK_PRIOR, 29 - (iRows - 1)},
                 {VK_HOME, 0}};
    // Nothing is selected at first, so the first Down goes to item 0. A page is one row less than
    // the view: with 6 visible rows, Page Down goes from 0 to 5 and Page Up from 29 to 24. Each of
    // the seven steps changes the selection, hence seven notifications below.
    for (const Step& s : steps) {
        screen.Key(s.uVk);
        EXPECT_EQ(Selected(), s.iSelected) << s.uVk;
        EXPECT_GE(Selected(), Top()) << "kept in view";
        EXPECT_LT(Selected(), Top() + iRows);
    }
    EXPECT_EQ(Notifications().size(), 7u);
    // The characters add up to one prefix instead of six separate searches; file120, item 20, is
    // its first match.
    screen.Text("file12");
    EXPECT_EQ(Selected(), 20) << "typing makes a prefix";

    Send(LB_SETTOPINDEX, 0);
    POINT pt = Row(1);
    // One notch towards the user scrolls three rows. The point must lie over the list, as the
    // wheel goes to the window under the pointer.
    screen.Wheel(pt.x, pt.y, -WHEEL_DELTA);
    EXPECT_EQ(Top(), 3);
    RECT rc;
    GetClientRect(hList, &rc);
    POINT ptDown = At(rc.right - 4, rc.bottom - 4);
    screen.Click(ptDown.x, ptDown.y);
    EXPECT_EQ(Top(), 4) << "the down arrow";
    screen.Advance(1000);
    // 20 pixels above the bottom is past the arrow button and below the thumb, so the click
    // scrolls by a page, from 4 to 4 + iRows.
    POINT ptTrack = At(rc.right - 4, rc.bottom - 20);
    screen.Click(ptTrack.x, ptTrack.y);
    EXPECT_EQ(Top(), 4 + iRows) << "a page down";
    EXPECT_EQ(Selected(), 20) << "scrolling keeps the selection";
}

TEST_F(ListBoxTest, Look) {
    Send(LB_SETCURSEL, 1);
    screen.Flush();
    POINT pt0 = Row(0), pt1 = Row(1);
    // Client x 30 + 60 is beyond the end of the short text, so the pixel shows the row's
    // background and not a glyph.
    EXPECT_EQ(WinTest::At(pt0.x + 60, pt0.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(WinTest::At(pt1.x + 60, pt1.y), GetSysColor(COLOR_HIGHLIGHT));
    RECT rc;
    GetClientRect(hList, &rc);
    POINT ptArrow = At(rc.right - 8, 8);
    EXPECT_EQ(WinTest::At(ptArrow.x, ptArrow.y), GetSysColor(COLOR_BTNTEXT)) << "the scroll arrow";
    EnableWindow(hList, FALSE);
    screen.Flush();
    EXPECT_EQ(WinTest::At(pt1.x + 60, pt1.y), GetSysColor(COLOR_WINDOW))
        << "disabled: no highlight";
}

} // namespace
