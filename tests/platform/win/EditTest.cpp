// EDIT, single line: typing, caret and selection by keys and mouse, clipboard keys,
// notifications, the limit and scrolling, driven by real input; then a few pixels.
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

// Shared by the edits that Make creates, so Notifications adds up the messages of two edits when a
// test has made a second one.
constexpr UINT kId = 201;

// A pixel is ink when red, green and blue are all below 100. Black text and the caret pass; the
// grey text of a disabled edit has to fail, and the look test relies on that.
bool IsInk(COLORREF cr) {
    return GetRValue(cr) < 100 && GetGValue(cr) < 100 && GetBValue(cr) < 100;
}

// Input sent through screen goes to the window that has the focus or lies under the mouse, and the
// results are read back with messages, the log of the parent frame, or pixels. A test that makes a
// second edit must therefore move the focus itself before typing.
class EditTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 300, 200});
        PaintWith(hFrame, kWhite);
        hEdit = Make(ES_AUTOHSCROLL, 150);
        SetFocus(hEdit);
        // Comes last so that whatever creation and focusing logged is gone and the EN_CHANGE
        // counts of a test start at zero.
        windows.ClearLog();
    }

    HWND Make(DWORD dwStyle, INT cx, LPCSTR pszText = "") {
        HWND h = CreateWindowExA(0, "EDIT", pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle,
                                 20, m_y, cx, 20, hFrame, HMENU(kId), HINSTANCE(), nullptr);
        // Steps by more than the height of 20, so edits made one after the other do not overlap:
        // the first sits at y 20, the next at y 50.
        m_y += 30;
        screen.Flush();
        return h;
    }

    std::string Text(HWND h) {
        // Longer text would come back cut to 255 bytes plus the terminator; the tests stay far
        // below that.
        char buffer[256];
        GetWindowTextA(h, buffer, sizeof buffer);
        return buffer;
    }
    std::pair<DWORD, DWORD> Selection(HWND h) {
        // EM_GETSEL reports the range twice, through the two pointers and packed into the result,
        // and both must agree. Starting at 99 makes a pointer that was not written show up as a
        // wrong position.
        DWORD dwStart = 99, dwEnd = 99;
        LRESULT packed = SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                                      reinterpret_cast<LPARAM>(&dwEnd));
        EXPECT_EQ(LOWORD(packed), dwStart);
        EXPECT_EQ(HIWORD(packed), dwEnd);
        return {dwStart, dwEnd};
    }
    // Counts since the last ClearLog, so the numbers a test expects grow from check to check.
    // WM_COMMAND carries the notification code in the high word of wParam and the control's id in
    // the low word.
    INT Notifications(WORD wCode) const {
        INT n = 0;
        for (const Message& m : windows.MessagesOf(hFrame, WM_COMMAND))
            n += HIWORD(m.wParam) == wCode && LOWORD(m.wParam) == kId;
        return n;
    }
    // The modifier has to be released again, or the keys and clicks that follow would still be
    // read as Shift or Ctrl combinations.
    void WithKey(UINT uModifier, UINT uVk) {
        screen.KeyDown(uModifier);
        screen.Key(uVk);
        screen.KeyUp(uModifier);
    }
    POINT ToScreen(HWND h, INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(h, &pt);
        return pt;
    }
    // The columns (client coordinates) that hold dark pixels.
    std::vector<INT> InkColumns(HWND h) {
        // Taken from the composed screen, not from the control, so the caret counts as ink too
        // when it is drawn.
        gyro::gfx::Surface pixels = screen.ComposeScreen();
        RECT rc;
        GetClientRect(h, &rc);
        POINT origin = ToScreen(h, 0, 0);
        std::vector<INT> columns;
        // Going from left to right with one entry for a column keeps the result ascending: front()
        // is the leftmost ink and back() the rightmost. Both are valid only when the result is not
        // empty, which the callers assert first.
        for (INT x = 0; x < rc.right; ++x)
            for (INT y = 0; y < rc.bottom; ++y)
                if (IsInk(gyro::gfx::ToColorRef(pixels.GetPixel(origin.x + x, origin.y + y)))) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }

    HWND hFrame, hEdit;

private:
    INT m_y = 20;
};

TEST_F(EditTest, TypingInsertsAtTheCaretWithOneChangeEach) {
    screen.Text("Zoom");
    EXPECT_EQ(Text(hEdit), "Zoom");
    EXPECT_EQ(Notifications(EN_CHANGE), 4);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{4}, DWORD{4}));
    screen.Key(VK_HOME);
    screen.Text("é");
    EXPECT_EQ(Text(hEdit), "éZoom");
    // é takes two bytes in UTF-8, so the length is 2 + 4 = 6 while the caret behind it stands at
    // 1.
    EXPECT_EQ(GetWindowTextLengthA(hEdit), 6) << "the window text is UTF-8";
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{1}, DWORD{1})) << "positions count characters";
    // With the caret between é and Z, Delete takes the Z behind it and Backspace the é before it.
    screen.Key(VK_DELETE);
    screen.Key(VK_BACK);
    EXPECT_EQ(Text(hEdit), "oom");
    screen.Key(VK_BACK); // nothing before the caret
    EXPECT_EQ(Text(hEdit), "oom");
    // Four letters, the é, Delete and Backspace make 7; the last Backspace found nothing to
    // remove.
    EXPECT_EQ(Notifications(EN_CHANGE), 7) << "no change, no notification";
}

// Exactly one EN_CHANGE per SetWindowText, even when the text stays the same.
TEST_F(EditTest, SetWindowTextNotifiesOnceEvenWhenUnchanged) {
    SetWindowTextA(hEdit, "1.5");
    EXPECT_EQ(Notifications(EN_CHANGE), 1);
    SetWindowTextA(hEdit, "1.5");
    EXPECT_EQ(Notifications(EN_CHANGE), 2);
    SendMessageA(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(Notifications(EN_CHANGE), 3);
    EXPECT_EQ(SendMessageA(hEdit, WM_GETTEXTLENGTH, 0, 0), 0);
    SetWindowTextA(hEdit, "2.25");
    // Room for two characters and the terminator, so "2.25" is cut to "2." and the result counts
    // only the 2 copied.
    char buffer[3];
    EXPECT_EQ(SendMessageA(hEdit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_STREQ(buffer, "2.");
    // Setting the text puts the caret at the start, which is why other tests press End before they
    // work from the end.
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, SelectionByKeys) {
    SetWindowTextA(hEdit, "seconds");
    screen.Key(VK_END);
    WithKey(VK_SHIFT, VK_LEFT);
    WithKey(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{5}, DWORD{7}));
    screen.Text("x");
    EXPECT_EQ(Text(hEdit), "seconx") << "typing replaces the selection";
    WithKey(VK_SHIFT, VK_HOME);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{0}, DWORD{6}));
    // Right goes to the right edge of the selection 0 to 6, and not one character on from there.
    screen.Key(VK_RIGHT);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{6}, DWORD{6})) << "an arrow collapses it";
    SendMessageA(hEdit, EM_SETSEL, 2, 4);
    // Removes characters 2 and 3, the "co" of "seconx".
    screen.Key(VK_DELETE);
    EXPECT_EQ(Text(hEdit), "senx");
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{0}, DWORD{4}));
    // A start of -1 drops the selection and leaves the caret at its end, here 4.
    SendMessageA(hEdit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{4}, DWORD{4}));
    SendMessageA(hEdit, EM_SETSEL, 3, 99);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{3}, DWORD{4})) << "kept inside the text";
}

TEST_F(EditTest, ClipboardKeys) {
    SetWindowTextA(hEdit, "45");
    WithKey(VK_CONTROL, 'A');
    WithKey(VK_CONTROL, 'C');
    // Drops the selection left by Ctrl+A; otherwise the paste would replace "45" and not append to
    // it.
    screen.Key(VK_END);
    WithKey(VK_CONTROL, 'V');
    EXPECT_EQ(Text(hEdit), "4545");
    WithKey(VK_CONTROL, 'A');
    WithKey(VK_CONTROL, 'X');
    EXPECT_EQ(Text(hEdit), "");
    WithKey(VK_CONTROL, 'V');
    EXPECT_EQ(Text(hEdit), "4545");
    EXPECT_EQ(Notifications(EN_CHANGE), 4) << "SetWindowText, paste, cut, paste";

    HWND hReadOnly = Make(ES_READONLY, 100, "fixed");
    SetFocus(hReadOnly);
    WithKey(VK_CONTROL, 'A');
    // The text stays, but it must still reach the clipboard: no Ctrl+C is pressed here, and before
    // this the clipboard held "4545". The paste into hEdit further down proves the copy.
    WithKey(VK_CONTROL, 'X');
    screen.Text("z");
    screen.Key(VK_BACK);
    EXPECT_EQ(Text(hReadOnly), "fixed") << "read only: no edits";
    SetFocus(hEdit);
    WithKey(VK_CONTROL, 'A');
    WithKey(VK_CONTROL, 'V');
    EXPECT_EQ(Text(hEdit), "fixed") << "but copying works";
}

TEST_F(EditTest, SelectionByMouse) {
    SetWindowTextA(hEdit, "Multiplier");
    // Left of the middle of the first character, so it maps to position 0; x 140 lies behind the
    // last character of the word but still inside the 150 wide edit.
    POINT ptStart = ToScreen(hEdit, 1, 10);
    POINT ptEnd = ToScreen(hEdit, 140, 10);
    screen.Click(ptEnd.x, ptEnd.y);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{10}, DWORD{10})) << "past the text: the end";
    screen.MouseDown(ptStart.x, ptStart.y);
    EXPECT_EQ(GetCapture(), hEdit);
    screen.MouseMove(ptEnd.x, ptEnd.y);
    screen.MouseUp(ptEnd.x, ptEnd.y);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{0}, DWORD{10})) << "a drag selects";
    EXPECT_EQ(GetCapture(), HWND());

    // Takes the focus away so that the next click has to bring it back. That click also sets the
    // anchor at 0 from which Shift+click extends.
    SetFocus(hFrame);
    screen.Click(ptStart.x, ptStart.y);
    EXPECT_EQ(GetFocus(), hEdit) << "a click gives the focus";
    screen.KeyDown(VK_SHIFT);
    screen.Click(ptEnd.x, ptEnd.y);
    screen.KeyUp(VK_SHIFT);
    EXPECT_EQ(Selection(hEdit), std::make_pair(DWORD{0}, DWORD{10})) << "Shift+click extends";
}

TEST_F(EditTest, TheLimitCutsWhatTheUserEntersOnly) {
    SetWindowTextA(hEdit, "abcdef");
    WithKey(VK_CONTROL, 'A');
    WithKey(VK_CONTROL, 'C');
    SetWindowTextA(hEdit, "");
    // The two SetWindowText calls above have logged EN_CHANGE, which would spoil the counts below.
    windows.ClearLog();
    SendMessageA(hEdit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(hEdit, EM_GETLIMITTEXT, 0, 0), 3);
    screen.Text("12345");
    EXPECT_EQ(Text(hEdit), "123");
    // Of five characters three fit and change the text; the two refused send EN_MAXTEXT instead.
    EXPECT_EQ(Notifications(EN_CHANGE), 3);
    EXPECT_EQ(Notifications(EN_MAXTEXT), 2);
    // Selecting the "2" frees one place under the limit of 3, so only the "a" of the copied
    // "abcdef" goes in.
    SendMessageA(hEdit, EM_SETSEL, 1, 2);
    WithKey(VK_CONTROL, 'V');
    EXPECT_EQ(Text(hEdit), "1a3") << "a paste is cut to fit";
    SetWindowTextA(hEdit, "a longer text");
    EXPECT_EQ(Text(hEdit), "a longer text") << "the program's text is not limited";
    // Zero stands for the default limit and not for an edit that takes nothing.
    SendMessageA(hEdit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(hEdit, EM_GETLIMITTEXT, 0, 0), 30000);
}

TEST_F(EditTest, WithoutAutoScrollTextThatDoesNotFitIsRefused) {
    HWND hNarrow = Make(0, 30);
    SetFocus(hNarrow);
    screen.Text("0123456789");
    std::string strKept = Text(hNarrow);
    // Only bounds are checked, because how many digits fit in 30 pixels depends on the font.
    EXPECT_LT(strKept.size(), 10u);
    EXPECT_FALSE(strKept.empty());

    SetFocus(hEdit);
    HWND hScrolling = hEdit;
    MoveWindow(hScrolling, 20, 20, 30, 20, TRUE);
    screen.Text("0123456789");
    EXPECT_EQ(Text(hScrolling), "0123456789") << "ES_AUTOHSCROLL takes it all";
    screen.Flush();
    std::vector<INT> columns = InkColumns(hScrolling);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.back(), 24) << "the caret end is in view";
    screen.Key(VK_HOME);
    screen.Flush();
    columns = InkColumns(hScrolling);
    ASSERT_FALSE(columns.empty());
    EXPECT_LE(columns.front(), 3) << "Home scrolls back to the start";
}

TEST_F(EditTest, LookEnabledDisabledFocusedAndSelected) {
    SetWindowTextA(hEdit, "1.0");
    // Puts the caret behind the last character, so the rightmost ink column is the caret's own.
    SendMessageA(hEdit, EM_SETSEL, 3, 3);
    screen.Flush();
    POINT ptBack = ToScreen(hEdit, 140, 3);
    EXPECT_EQ(At(ptBack.x, ptBack.y), kWhite) << "the window colour behind the text";
    std::vector<INT> columns = InkColumns(hEdit);
    ASSERT_FALSE(columns.empty());
    INT xCaret = columns.back();

    SetFocus(hFrame);
    screen.Flush();
    columns = InkColumns(hEdit);
    ASSERT_FALSE(columns.empty());
    EXPECT_LT(columns.back(), xCaret) << "the caret shows only with the focus";

    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    screen.Flush();
    POINT ptSel = ToScreen(hEdit, 3, 3);
    EXPECT_EQ(At(ptSel.x, ptSel.y), GetSysColor(COLOR_HIGHLIGHT)) << "the selection highlighted";

    // Earlier painting of the enabled edit may have logged WM_CTLCOLOREDIT. From here on only the
    // disabled edit paints, and it must ask its parent as a static does.
    windows.ClearLog();
    EnableWindow(hEdit, FALSE);
    screen.Flush();
    EXPECT_EQ(At(ptBack.x, ptBack.y), GetSysColor(COLOR_BTNFACE)) << "disabled: the face colour";
    EXPECT_TRUE(InkColumns(hEdit).empty()) << "and grey text";
    EXPECT_FALSE(windows.MessagesOf(hFrame, WM_CTLCOLORSTATIC).empty());
    EXPECT_TRUE(windows.MessagesOf(hFrame, WM_CTLCOLOREDIT).empty());
    // Compared for equality, so DLGC_WANTTAB and DLGC_WANTALLKEYS must be absent as well.
    EXPECT_EQ(SendMessageA(hEdit, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

} // namespace
