/*
 * Checks which control Tab reaches next in a dialog and how dialog units turn into pixels. The
 * fixture builds a pop-up whose children mix tab stops with plain, disabled and hidden controls,
 * and the tests ask GetNextDlgTabItem from several starting points. The order in which SetUp
 * creates the children fixes the expected neighbours.
 */
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

class DialogNavigationTest : public WinTest {
protected:
    void SetUp() override {
        hDlg = windows.Create(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
        hFirst = Control(WS_TABSTOP, 1);
        hPlain = Control(0, 2);
        hDisabled = Control(WS_TABSTOP | WS_DISABLED, 3);
        hSecond = Control(WS_TABSTOP, 4);
        hHidden = Control(WS_TABSTOP, 5, 0);
        hThird = Control(WS_TABSTOP, 6);
    }

    // Tab order is the children's z-order; like a dialog built from a template, each
    // control goes below the ones before it.
    HWND Control(DWORD style, UINT id, DWORD visible = WS_VISIBLE) {
        HWND h = windows.Create(WS_CHILD | visible | style, {0, 0, 10, 10}, hDlg, id);
        // A new child starts at the top of the z-order, which would reverse the tab order. The
        // flags make the zero position and size count for nothing.
        SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return h;
    }

    HWND hDlg, hFirst, hPlain, hDisabled, hSecond, hHidden, hThird;
};

TEST_F(DialogNavigationTest, TabOrderVisitsEnabledVisibleTabStopsAndWraps) {
    struct Case {
        HWND from;
        BOOL previous;
        HWND expected;
    };
    // hPlain is no tab stop but still marks a place to search from. A null start gives the first
    // tab stop forwards and the last one backwards.
    const Case cases[] = {
        {hFirst, FALSE, hSecond}, {hSecond, FALSE, hThird}, {hThird, FALSE, hFirst},
        {hFirst, TRUE, hThird},   {hThird, TRUE, hSecond},  {hPlain, FALSE, hSecond},
        {HWND(), FALSE, hFirst},  {HWND(), TRUE, hThird},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNextDlgTabItem(hDlg, c.from, c.previous), c.expected)
            << "from " << c.from.value << (c.previous ? " back" : " on");
}

TEST_F(DialogNavigationTest, AloneOrForeignControls) {
    EnableWindow(hSecond, FALSE);
    EnableWindow(hThird, FALSE);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hFirst, FALSE), hFirst) << "no other tab stop";
    HWND hOther = windows.Create(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hOther, FALSE), HWND()) << "not a child of the dialog";
    EXPECT_EQ(GetNextDlgTabItem(HWND(0xDEAD), hFirst, FALSE), HWND());
}

TEST_F(DialogNavigationTest, DialogUnitsFollowTheBaseUnits) {
    LONG units = GetDialogBaseUnits();
    LONG cx = LOWORD(static_cast<DWORD>(units));
    LONG cy = HIWORD(static_cast<DWORD>(units));
    RECT rc{0, 0, 10, 10};
    ASSERT_TRUE(MapDialogRect(hDlg, &rc));
    // Rounded to the nearest pixel, as the dialog manager places controls.
    EXPECT_EQ(rc.right, (10 * cx + 2) / 4);
    // With a base height of 16 this is (160 + 4) / 8 = 20. A base width of 7 gives (70 + 2) / 4 =
    // 18, from 17.5.
    EXPECT_EQ(rc.bottom, (10 * cy + 4) / 8);
    EXPECT_FALSE(MapDialogRect(hDlg, nullptr));
    EXPECT_FALSE(MapDialogRect(HWND(0xDEAD), &rc));
}

} // namespace
