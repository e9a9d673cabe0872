// COMBOBOX as a drop-down list: its messages, then the list pop-up driven by real
// clicks, drags, keys and the wheel, the notifications and their order; then a few
// pixels of its look.
#include "WinTestSupport.h"

#include <string>

using namespace gyro::wintest;

namespace {

// Each box that Make creates has this id, so Notifications() can't tell two boxes in the same
// frame apart.
constexpr UINT kId = 301;
constexpr INT kWidth = 120;

// The frame is the parent and so receives the box's WM_COMMAND notifications. The helpers act on
// whatever hCombo holds, so a test turns them to another box by assigning it.
class ComboBoxTest : public WinTest {
protected:
    // Leaves a box with nothing selected and the items Orbit 0, Pan 1, Zoom 2, Fly 3, Walk 4, the
    // indices the tests count on. The log is cleared last, so creation adds nothing to what a test
    // expects.
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 400, 300});
        PaintWith(hFrame, kWhite);
        hCombo = Make(0, {"Orbit", "Pan", "Zoom", "Fly", "Walk"});
        windows.ClearLog();
    }

    // The height includes a list of about six rows.
    HWND Make(DWORD dwStyle, std::initializer_list<LPCSTR> items, INT y = 20) {
        // A second box in the same frame needs its own y, or it would lie over the first one.
        HWND h = CreateWindowExA(0, "COMBOBOX", "",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | dwStyle,
                                 20, y, kWidth, 120, hFrame, HMENU(kId), HINSTANCE(), nullptr);
        // Added with CB_ADDSTRING and not inserted at an index, so that CBS_SORT in dwStyle can
        // decide where each item goes.
        for (LPCSTR psz : items)
            SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
        screen.Flush();
        return h;
    }

    LRESULT Send(UINT uMsg, WPARAM wParam = 0, LPCSTR psz = nullptr) {
        return SendMessageA(hCombo, uMsg, wParam, reinterpret_cast<LPARAM>(psz));
    }
    INT Selected() { return static_cast<INT>(Send(CB_GETCURSEL)); }
    std::string ItemText(INT i) {
        // CB_GETLBTEXT is told no buffer size, so test items must stay below 64 characters. The
        // "?" is what the caller gets if the message fails and writes nothing.
        char buffer[64] = "?";
        EXPECT_NE(Send(CB_GETLBTEXT, static_cast<WPARAM>(i), buffer), CB_ERR);
        return buffer;
    }
    std::string WindowText() {
        char buffer[64];
        GetWindowTextA(hCombo, buffer, sizeof buffer);
        return buffer;
    }
    bool IsOpen() { return Send(CB_GETDROPPEDSTATE) != 0; }
    // Found through the mouse capture, which the list holds while it is open. It gives null once
    // the list is closed, so a test that needs the handle later must keep it. Any other window
    // that takes the capture would be returned as well.
    HWND List() {
        HWND h = GetCapture();
        return h && h != hCombo ? h : HWND();
    }
    // The combo box's notifications, in order.
    std::vector<WORD> Notifications() const {
        // Covers the time since the last ClearLog. The focus codes are left out because clicks and
        // SetFocus cause them in passing, and they would blur the order under test.
        std::vector<WORD> codes;
        for (const Message& m : windows.MessagesOf(hFrame, WM_COMMAND))
            if (LOWORD(m.wParam) == kId && HIWORD(m.wParam) != CBN_SETFOCUS &&
                HIWORD(m.wParam) != CBN_KILLFOCUS)
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }
    POINT OnScreen(HWND h, INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(h, &pt);
        return pt;
    }
    void ClickAt(POINT pt) { screen.Click(pt.x, pt.y); }
    // The point (30, 8) lies in the field, left of the button at the right edge.
    void ClickCombo() { ClickAt(OnScreen(hCombo, 30, 8)); }
    // The middle of a visible row of the open list.
    POINT Row(INT iRow) {
        RECT rc;
        GetClientRect(hCombo, &rc);
        // A row is taken to be as high as the field without 2 pixels at the top and bottom: a
        // client height of 20 gives rows of 16, and Row(2) aims at 2 * 16 + 8 = 40. iRow counts
        // from the top visible row, not from item 0, and the list must be open because List() is
        // null otherwise.
        INT cyItem = rc.bottom - 4;
        return OnScreen(List(), 20, iRow * cyItem + cyItem / 2);
    }
    void WithKey(UINT uModifier, UINT uVk) {
        // The modifier is down before the key and goes up after it, so the box sees the whole key
        // press as a combination.
        screen.KeyDown(uModifier);
        screen.Key(uVk);
        screen.KeyUp(uModifier);
    }

    HWND hFrame, hCombo;
};

TEST_F(ComboBoxTest, ItemsSortedOrInTheOrderAdded) {
    EXPECT_EQ(Send(CB_GETCOUNT), 5);
    EXPECT_EQ(ItemText(3), "Fly") << "unsorted: in the order added";
    HWND hSorted = Make(CBS_SORT, {"pan", "Orbit", "zoom", "Fly", "walk"}, 60);
    // From here the helpers ask the sorted box.
    hCombo = hSorted;
    std::vector<std::string> order;
    for (INT i = 0; i < 5; ++i)
        order.push_back(ItemText(i));
    EXPECT_EQ(order, (std::vector<std::string>{"Fly", "Orbit", "pan", "walk", "zoom"}))
        << "sorted without regard to case";
    // "Move" belongs between "Fly" at 0 and "Orbit" at 1, so it takes index 1.
    EXPECT_EQ(Send(CB_ADDSTRING, 0, "Move"), 1) << "CB_ADDSTRING answers where it went";
    EXPECT_EQ(Send(CB_INSERTSTRING, 0, "First"), 0) << "inserting does not sort";
    // The list has seven items now, so 99 is past the end for inserting and for reading. The null
    // buffer below doesn't matter because the index is refused first.
    EXPECT_EQ(Send(CB_INSERTSTRING, 99, "x"), CB_ERR);
    EXPECT_EQ(Send(CB_GETLBTEXT, 99, nullptr), CB_ERR);
    // "First" at 0 has pushed "Fly" to 1. The length 3 leaves out the terminating null.
    EXPECT_EQ(Send(CB_GETLBTEXTLEN, 1), 3);
}

TEST_F(ComboBoxTest, SelectionByMessagesWithoutNotifications) {
    EXPECT_EQ(Selected(), -1) << "nothing selected at first";
    EXPECT_EQ(Send(CB_SETCURSEL, 2), 2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(WindowText(), "Zoom") << "the window text is the selected item";
    EXPECT_EQ(Send(CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(Selected(), -1) << "an invalid index removes the selection";
    EXPECT_EQ(WindowText(), "");
    Send(CB_SETCURSEL, 4);
    // Answers with the number of items left. Removing item 0 moves "Walk" from 4 to 3, and the
    // selection with it.
    EXPECT_EQ(Send(CB_DELETESTRING, 0), 4);
    EXPECT_EQ(Selected(), 3) << "the selection follows its item";
    // Item 3 is the selected "Walk" itself, so the selection goes with it and doesn't pass to a
    // neighbour.
    EXPECT_EQ(Send(CB_DELETESTRING, 3), 3);
    EXPECT_EQ(Selected(), -1);
    // Pan, Zoom and Fly are left, and "fly" matches "Fly" at index 2 without regard to case.
    EXPECT_EQ(SetWindowTextA(hCombo, "fly") ? 1 : 0, 1);
    EXPECT_EQ(Selected(), 2) << "WM_SETTEXT selects the item with that text";
    EXPECT_EQ(Send(CB_LIMITTEXT, 10), TRUE);
    Send(CB_RESETCONTENT);
    EXPECT_EQ(Send(CB_GETCOUNT), 0);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(WindowText(), "");
    // Notifications report what the user does. A handler that sets the selection by message is
    // therefore not called again by its own change.
    EXPECT_TRUE(Notifications().empty());
}

// CB_SELECTSTRING and CB_FINDSTRING search from the item after wParam (-1: the first) and
// wrap, so every item is tried, the one at wParam last; prefixes compare without case.
TEST_F(ComboBoxTest, SearchesStartAfterTheIndexAndWrap) {
    // The indices used below are Alpha 0, beta 1, Alps 2, Gamma 3, alto 4.
    Send(CB_RESETCONTENT);
    for (LPCSTR psz : {"Alpha", "beta", "Alps", "Gamma", "alto"})
        Send(CB_ADDSTRING, 0, psz);
    struct Case {
        WPARAM iAfter;
        LPCSTR pszPrefix;
        LRESULT iFound;
    } cases[] = {
        {WPARAM(-1), "al", 0}, {0, "al", 2},   {2, "AL", 4},
        {4, "al", 0},          {3, "beta", 1}, {1, "beta", 1},
        {1, "x", CB_ERR},      {9, "gam", 3},  {WPARAM(-1), "alto", 4},
    };
    // For "AL" after 2 the search tries Gamma, then finds alto at 4; for "al" after 4 it wraps and
    // finds Alpha at 0. "beta" after 1 goes the whole round 2, 3, 4, 0 and ends at 1 itself. An
    // index past the end, such as 9, is no error.
    for (const Case& c : cases) {
        EXPECT_EQ(Send(CB_FINDSTRING, c.iAfter, c.pszPrefix), c.iFound)
            << c.pszPrefix << " after " << static_cast<INT>(c.iAfter);
        // Set again in each round, so that a failed search has a known selection to keep and no
        // earlier case shows through.
        Send(CB_SETCURSEL, 3);
        EXPECT_EQ(Send(CB_SELECTSTRING, c.iAfter, c.pszPrefix), c.iFound);
        EXPECT_EQ(Selected(), c.iFound == CB_ERR ? 3 : c.iFound) << "a failed search keeps it";
    }
    // The exact search compares the whole text, still without case: "ALPS" finds Alps, but the
    // mere prefix "Alp" finds nothing.
    EXPECT_EQ(Send(CB_FINDSTRINGEXACT, WPARAM(-1), "ALPS"), 2);
    EXPECT_EQ(Send(CB_FINDSTRINGEXACT, WPARAM(-1), "Alp"), CB_ERR);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(ComboBoxTest, AClickOpensTheListAndAClickOnAnItemChoosesIt) {
    Send(CB_SETCURSEL, 0);
    ClickCombo();
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(GetFocus(), hCombo) << "the combo box keeps the focus";
    ASSERT_TRUE(List()) << "the list holds the capture";
    EXPECT_TRUE(IsWindowVisible(List()));
    EXPECT_EQ(Notifications(), std::vector<WORD>{CBN_DROPDOWN});
    // Kept because List() finds nothing once the click below has closed the list.
    HWND hList = List();
    ClickAt(Row(3));
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(IsWindowVisible(hList));
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(WindowText(), "Fly");
    // CBN_SELCHANGE comes after CBN_CLOSEUP, so a handler for the change runs with the list
    // already closed.
    EXPECT_EQ(Notifications(),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    windows.ClearLog();
    ClickCombo();
    ClickAt(Row(3));
    EXPECT_EQ(Notifications(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}))
        << "the same item again: no CBN_SELCHANGE";
}

TEST_F(ComboBoxTest, ThePressThatOpensCanBeDraggedOntoAnItem) {
    POINT ptField = OnScreen(hCombo, 30, 8);
    // Press and release are sent apart here, because the list has to open on the press for a drag
    // to be possible.
    screen.MouseDown(ptField.x, ptField.y);
    ASSERT_TRUE(IsOpen());
    screen.MouseUp(ptField.x, ptField.y);
    EXPECT_TRUE(IsOpen()) << "released on the field: the list stays";
    screen.MouseMove(Row(1).x, Row(1).y);
    EXPECT_EQ(Selected(), -1) << "hovering moves the highlight only";
    // The highlight is on row 1 at this point, so the selection of -1 below shows that closing
    // through the field doesn't choose it.
    ClickCombo();
    EXPECT_FALSE(IsOpen()) << "a second click on the field closes";
    EXPECT_EQ(Selected(), -1);

    // One gesture from press to release: the button goes up over row 2, and that release chooses
    // the item.
    screen.MouseDown(ptField.x, ptField.y);
    screen.MouseMove(Row(2).x, Row(2).y);
    screen.MouseUp(Row(2).x, Row(2).y);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Selected(), 2);
}

TEST_F(ComboBoxTest, AClickOutsideOrEscapeKeepsTheSelection) {
    Send(CB_SETCURSEL, 1);
    // Lies to the right of the 400 pixel wide frame, so a click at (500, 50) is meant for this
    // window alone.
    HWND hOther = windows.Create(WS_POPUP | WS_VISIBLE, {450, 10, 550, 100});
    // Four ways to cancel: Escape, a click on the frame, a click on another window, and loss of
    // the focus.
    for (INT iWay = 0; iWay < 4; ++iWay) {
        ClickCombo();
        ASSERT_TRUE(IsOpen());
        // Takes the highlight off item 1. Otherwise a list that wrongly accepted the highlighted
        // item could still end with selection 1.
        screen.Key(VK_DOWN);
        screen.Key(VK_DOWN);
        EXPECT_EQ(Selected(), 1) << "the open list moves the highlight only";
        // Drops CBN_DROPDOWN, so only the notifications of the closing remain.
        windows.ClearLog();
        if (iWay == 0)
            screen.Key(VK_ESCAPE);
        else if (iWay == 1)
            screen.Click(300, 250); // the frame, outside the list
        else if (iWay == 2)
            screen.Click(500, 50); // another top-level window
        else
            SetFocus(hFrame);
        EXPECT_FALSE(IsOpen()) << iWay;
        EXPECT_EQ(Selected(), 1) << iWay;
        EXPECT_EQ(Notifications(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP})) << iWay;
        // The last way moves the focus to the frame, so each round gives it back to the box.
        SetFocus(hCombo);
    }
    EXPECT_TRUE(windows.MessagesOf(hOther, WM_LBUTTONDOWN).empty()) << "the closing click is eaten";
}

TEST_F(ComboBoxTest, KeysOnTheClosedBoxChooseAtOnce) {
    SetFocus(hCombo);
    // With nothing selected, Down chooses item 0. Left and Right act as Up and Down, the ends
    // don't wrap (Up at 0 stays 0, Down at 4 stays 4), and Page Down goes from 0 to 4 in this
    // short list.
    struct Step {
        UINT uVk;
        INT iSelected;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_RIGHT, 2}, {VK_UP, 1},   {VK_LEFT, 0},
                 {VK_UP, 0},   {VK_END, 4},  {VK_DOWN, 4},  {VK_HOME, 0}, {VK_NEXT, 4}};
    INT iChanges = 0;
    INT iLast = -1;
    for (const Step& s : steps) {
        screen.Key(s.uVk);
        EXPECT_EQ(Selected(), s.iSelected) << s.uVk;
        // Counts the steps whose result differs from the one before. Of the ten keys, Up at 0 and
        // Down at 4 change nothing, which leaves eight notifications.
        iChanges += s.iSelected != iLast;
        iLast = s.iSelected;
    }
    EXPECT_EQ(Notifications(), std::vector<WORD>(static_cast<std::size_t>(iChanges), CBN_SELCHANGE))
        << "one CBN_SELCHANGE per change, none when the key changes nothing";
    EXPECT_FALSE(IsOpen());

    windows.ClearLog();
    screen.Text("p");
    EXPECT_EQ(Selected(), 1) << "an initial selects";
    // No item starts with "pz", so the z must count as a new initial although no time was advanced
    // since the p.
    screen.Text("z");
    EXPECT_EQ(WindowText(), "Zoom");
    // A pause this long ends the prefix typed so far, so the next letter starts a new one.
    screen.Advance(2000);
    screen.Text("f");
    EXPECT_EQ(WindowText(), "Fly");
    screen.Advance(2000);
    screen.Text("wa");
    EXPECT_EQ(WindowText(), "Walk") << "quick typing makes a prefix";
    // One each for p, z and f, and one for "wa": the w already selects Walk, and the a only
    // confirms it.
    EXPECT_EQ(Notifications().size(), 4u);

    windows.ClearLog();
    POINT pt = OnScreen(hCombo, 30, 8);
    screen.Wheel(pt.x, pt.y, WHEEL_DELTA);
    EXPECT_EQ(WindowText(), "Fly") << "the wheel up selects the item before";
    // Two notches down from Fly at 3 would pass the end. The selection stops at 4, and the move
    // sends a single notification.
    screen.Wheel(pt.x, pt.y, -2 * WHEEL_DELTA);
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(Notifications(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, KeysOfTheOpenList) {
    SetFocus(hCombo);
    screen.Key(VK_F4);
    ASSERT_TRUE(IsOpen());
    // A dialog asks for this code before it handles a key. Without DLGC_WANTALLKEYS, Enter would
    // press the default button and Escape would cancel the dialog, while the list stayed open.
    EXPECT_EQ(SendMessageA(hCombo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS)
        << "open, it wants Enter and Escape";
    screen.Key(VK_DOWN);
    screen.Key(VK_DOWN);
    // The letter moves the highlight to Walk at 4 and Up takes it back to Fly at 3, the item that
    // Enter then chooses.
    screen.Text("w");
    screen.Key(VK_UP);
    EXPECT_EQ(Selected(), -1);
    screen.Key(VK_RETURN);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(WindowText(), "Fly") << "Enter chooses the highlighted item";
    // Closed, the box must give Enter and Escape back to the dialog.
    EXPECT_EQ(SendMessageA(hCombo, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);

    WithKey(VK_MENU, VK_DOWN);
    ASSERT_TRUE(IsOpen()) << "Alt+Down opens";
    screen.Key(VK_HOME);
    screen.Key(VK_F4);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(WindowText(), "Orbit") << "F4 closes with the highlighted item";
}

TEST_F(ComboBoxTest, ALongListScrollsByWheelAndScrollBar) {
    Send(CB_RESETCONTENT);
    for (INT i = 0; i < 40; ++i)
        Send(CB_ADDSTRING, 0, ("Item " + std::to_string(i)).c_str());
    ClickCombo();
    ASSERT_TRUE(IsOpen());
    RECT rcList;
    GetClientRect(List(), &rcList);
    INT cyRow = Row(1).y - Row(0).y;
    // Whole rows only, so Row(iRows - 1) is the last row that is fully visible.
    INT iRows = rcList.bottom / cyRow;
    EXPECT_GE(iRows, 3);
    EXPECT_LT(iRows, 40) << "the height given at creation sets the rows";
    POINT ptRow = Row(0);
    // The top row goes from item 0 to item 3, and Row(0) below clicks whatever item is at the top.
    screen.Wheel(ptRow.x, ptRow.y, -WHEEL_DELTA);
    ClickAt(Row(0));
    EXPECT_EQ(Selected(), 3) << "a notch scrolls three rows";

    ClickCombo();
    EXPECT_EQ(Row(0).y, ptRow.y);
    // Four pixels in from the lower right corner is the arrow at the lower end of the scroll bar.
    POINT ptDownArrow = OnScreen(List(), rcList.right - 4, rcList.bottom - 4);
    ClickAt(ptDownArrow);
    EXPECT_TRUE(IsOpen()) << "a click on the scroll bar keeps the list";
    ClickAt(Row(0));
    EXPECT_EQ(Selected(), 4) << "it opened where it was left, one line down";

    screen.Key(VK_F4);
    screen.Key(VK_END);
    screen.Key(VK_RETURN);
    EXPECT_EQ(Selected(), 39);
    ClickCombo();
    // With item 39 selected the list is scrolled to its end, so the last full row shows item 39.
    ClickAt(Row(iRows - 1));
    EXPECT_EQ(Selected(), 39) << "the list opens scrolled to the selection";
    ClickCombo();
    // Scrolled to the end, the thumb rests just above the lower arrow, about 20 pixels from the
    // bottom.
    POINT ptThumb = OnScreen(List(), rcList.right - 4, rcList.bottom - 20);
    screen.MouseDown(ptThumb.x, ptThumb.y);
    POINT ptTop = OnScreen(List(), rcList.right - 4, 0);
    screen.MouseMove(ptTop.x, ptTop.y);
    screen.MouseUp(ptTop.x, ptTop.y);
    EXPECT_TRUE(IsOpen());
    ClickAt(Row(0));
    EXPECT_EQ(Selected(), 0) << "the thumb dragged to the top";
}

TEST_F(ComboBoxTest, AHandlerMayDestroyTheBoxOrOpenAnotherPopup) {
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // CBN_CLOSEUP comes before CBN_SELCHANGE, so the box dies in the middle of its own
        // sequence. After sending a notification, the control must not count on its window or
        // state still being there.
        if (uMsg == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP)
            DestroyWindow(hCombo);
        return std::nullopt;
    });
    ClickCombo();
    HWND hList = List();
    ClickAt(Row(2));
    EXPECT_FALSE(IsWindow(hCombo));
    EXPECT_FALSE(IsWindow(hList)) << "the list goes with its combo box";
    EXPECT_EQ(GetCapture(), HWND());

    hCombo = Make(0, {"a", "b"});
    HWND hPopup = windows.Create(WS_POPUP, {300, 10, 350, 60});
    windows.On(hFrame, [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The list must have let go of the capture before this notification goes out. Releasing it
        // afterwards would take it from the new pop-up.
        if (uMsg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
            SetCapture(hPopup);
        return std::nullopt;
    });
    ClickCombo();
    ClickAt(Row(1));
    EXPECT_EQ(GetCapture(), hPopup) << "a pop-up opened by the notification keeps the capture";
    DestroyWindow(hCombo);
    EXPECT_TRUE(IsWindow(hFrame));
}

TEST_F(ComboBoxTest, DisabledItNeitherOpensNorChooses) {
    Send(CB_SETCURSEL, 0);
    ClickCombo();
    EnableWindow(hCombo, FALSE);
    EXPECT_FALSE(IsOpen()) << "disabling closes the list";
    ClickCombo();
    screen.Key(VK_DOWN);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Selected(), 0);
}

// The closed box: a white field, a button face at the right with a dark arrow; focused,
// the item in the highlight colour; open, the highlighted row; disabled, the face colour.
TEST_F(ComboBoxTest, Look) {
    Send(CB_SETCURSEL, 0);
    RECT rc;
    GetClientRect(hCombo, &rc);
    // Make asked for a height of 120, which counts the list too.
    EXPECT_LT(rc.bottom, 30) << "the window keeps the height of the field";
    screen.Flush();
    // This pixel is compared with a plain background colour, so it has to miss the letters of the
    // item as well as the button.
    POINT ptField = OnScreen(hCombo, 60, rc.bottom / 2);
    POINT ptButton = OnScreen(hCombo, rc.right - 5, 4);
    POINT ptArrow = OnScreen(hCombo, rc.right - 10, rc.bottom / 2);
    EXPECT_EQ(At(ptField.x, ptField.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(ptButton.x, ptButton.y), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(ptArrow.x, ptArrow.y), GetSysColor(COLOR_BTNTEXT)) << "the arrow";
    EXPECT_EQ(At(ptArrow.x, ptArrow.y - 3), GetSysColor(COLOR_BTNFACE)) << "only 4 rows high";

    SetFocus(hCombo);
    screen.Flush();
    EXPECT_EQ(At(ptField.x, ptField.y), GetSysColor(COLOR_HIGHLIGHT)) << "focused";

    screen.Key(VK_F4);
    screen.Key(VK_DOWN);
    screen.Flush();
    POINT ptRow0 = Row(0), ptRow1 = Row(1);
    // Row 0 is still the selected item but is drawn plain: the colour follows the highlight, not
    // the selection.
    EXPECT_EQ(At(ptRow0.x + 60, ptRow0.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(ptRow1.x + 60, ptRow1.y), GetSysColor(COLOR_HIGHLIGHT)) << "the highlighted row";
    EXPECT_EQ(At(ptField.x, ptField.y), GetSysColor(COLOR_WINDOW)) << "open: the field is plain";
    screen.Key(VK_ESCAPE);

    EnableWindow(hCombo, FALSE);
    screen.Flush();
    EXPECT_EQ(At(ptField.x, ptField.y), GetSysColor(COLOR_BTNFACE)) << "disabled";
    EXPECT_EQ(At(ptArrow.x, ptArrow.y), GetSysColor(COLOR_GRAYTEXT));
}

} // namespace
