// SysTabControl32, the tab strip of a property sheet: its items, selection by a press,
// the arrows and Ctrl+Tab with TCN_SELCHANGING (which may refuse) and TCN_SELCHANGE,
// then a few pixels of its look.
#include "WinTestSupport.h"

#include <string>

using namespace gyro::wintest;

namespace {

constexpr UINT kId = 12320;
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);

struct Heard {
    UINT uCode;
    LRESULT selected; // the selection at the time
    // Lets whole vectors of notifications be compared in one check, order included.
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    // Notification codes are negative numbers held in a UINT; the cast prints TCN_SELCHANGE as
    // -551 instead of a huge value.
    return os << "{" << static_cast<INT>(h.uCode) << ", " << h.selected << "}";
}

// Tests drive the strip by messages or by simulated input, while the frame's handler logs each
// notification in heard. Comparing that log with the strip's selection shows both what changed and
// in which order the parent was told.
class TabStripTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 400, 300});
        PaintWith(hFrame, kWhite);
        hTabs = CreateWindowExA(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10,
                                10, 300, 200, hFrame, HMENU(kId), HINSTANCE(), nullptr);
        // Inserting at Count() appends, so the tabs get indexes 0 to 2 and lParam values 100 to
        // 102.
        for (LPCSTR psz : {"General", "Seek", "Display"})
            Insert(Count(), psz);
        windows.On(hFrame, [this](HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) {
            std::optional<LRESULT> answer;
            if (uMsg != WM_NOTIFY)
                return answer;
            const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            EXPECT_EQ(pHdr->hwndFrom, hTabs);
            EXPECT_EQ(pHdr->idFrom, kId);
            EXPECT_EQ(wParam, kId);
            // The selection is read while the notification is being handled, so TCN_SELCHANGING
            // logs the old index and TCN_SELCHANGE the new one.
            heard.push_back(Heard{pHdr->code, Selected()});
            // The condition groups as (changing && bRefuse). TRUE refuses the change; the other
            // notifications get FALSE.
            answer = pHdr->code == TCN_SELCHANGING && bRefuse ? TRUE : FALSE;
            return answer;
        });
        screen.Flush();
    }

    LRESULT Insert(INT iAt, LPCSTR psz) {
        TCITEMA item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPSTR>(psz);
        // Taken from the count before the insertion, so the value tells when a tab was added, not
        // where: "First", put at index 0 as the fifth tab, gets 104.
        item.lParam = 100 + Count();
        return SendMessageA(hTabs, TCM_INSERTITEM, static_cast<WPARAM>(iAt),
                            reinterpret_cast<LPARAM>(&item));
    }
    INT Count() { return static_cast<INT>(SendMessageA(hTabs, TCM_GETITEMCOUNT, 0, 0)); }
    LRESULT Selected() { return SendMessageA(hTabs, TCM_GETCURSEL, 0, 0); }
    std::string Caption(INT iTab) {
        // The "?" remains if the message writes no text, which makes a failed query visible in the
        // comparison.
        char sz[32] = "?";
        TCITEMA item;
        item.mask = TCIF_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        SendMessageA(hTabs, TCM_GETITEM, static_cast<WPARAM>(iTab),
                     reinterpret_cast<LPARAM>(&item));
        return sz;
    }
    RECT TabRect(INT iTab) {
        RECT rc{};
        SendMessageA(hTabs, TCM_GETITEMRECT, static_cast<WPARAM>(iTab),
                     reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    POINT ScreenOf(INT x, INT y) {
        POINT pt{x, y};
        ClientToScreen(hTabs, &pt);
        return pt;
    }
    // The rectangle is asked for at each click, as insertions and deletions can move the tabs.
    void ClickTab(INT iTab) {
        RECT rc = TabRect(iTab);
        POINT pt = ScreenOf((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        screen.Click(pt.x, pt.y);
    }
    // The modifiers are held down around the Tab press and released in reverse order, so none
    // stays down for the next key.
    void CtrlTab(bool bShift) {
        screen.KeyDown(VK_CONTROL);
        if (bShift)
            screen.KeyDown(VK_SHIFT);
        screen.Key(VK_TAB);
        if (bShift)
            screen.KeyUp(VK_SHIFT);
        screen.KeyUp(VK_CONTROL);
    }
    COLORREF Pixel(INT x, INT y) {
        POINT pt = ScreenOf(x, y);
        return screen.ScreenPixel(pt.x, pt.y);
    }

    HWND hFrame;
    HWND hTabs;
    // Grows over the whole test; a test clears it before a step whose notifications it wants to
    // see alone.
    std::vector<Heard> heard;
    bool bRefuse = false;
};

TEST_F(TabStripTest, ItemsAndTheSelectionByMessage) {
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Selected(), 0) << "the first tab inserted is selected";
    EXPECT_EQ(Caption(1), "Seek");
    EXPECT_EQ(Insert(99, "Last"), 3) << "past the end appends";
    EXPECT_EQ(Insert(0, "First"), 0);
    // The new tab went in before the selected one, so "General" moved from index 0 to 1 and the
    // selection followed.
    EXPECT_EQ(Selected(), 1) << "the same tab stays selected";
    EXPECT_EQ(Caption(1), "General");

    EXPECT_EQ(SendMessageA(hTabs, TCM_SETCURSEL, 3, 0), 1) << "answers the old selection";
    EXPECT_EQ(Selected(), 3);
    // There are five tabs now, so 4 is the last valid index and 5 the first bad one.
    EXPECT_EQ(SendMessageA(hTabs, TCM_SETCURSEL, 5, 0), -1) << "a bad index changes nothing";
    EXPECT_EQ(SendMessageA(hTabs, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0), -1);
    EXPECT_EQ(Selected(), 3);

    TCITEMA item;
    item.mask = TCIF_PARAM;
    SendMessageA(hTabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
    // "General" was inserted when the count was 0, so it still carries 100 although it now sits at
    // index 1.
    EXPECT_EQ(item.lParam, 100);
    // Room for three letters and the terminating zero.
    char szShort[4];
    item.mask = TCIF_TEXT;
    item.pszText = szShort;
    item.cchTextMax = sizeof szShort;
    SendMessageA(hTabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(szShort, "Gen") << "cut to the buffer";

    EXPECT_TRUE(SendMessageA(hTabs, TCM_DELETEITEM, 0, 0));
    // Removing "First" moves every later tab down by one, so the selection goes from 3 to 2 and
    // stays on "Display".
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(SendMessageA(hTabs, TCM_DELETEITEM, 2, 0));
    EXPECT_EQ(Selected(), -1) << "deleting the selected tab leaves none";
    EXPECT_FALSE(SendMessageA(hTabs, TCM_DELETEITEM, 7, 0));
    EXPECT_TRUE(heard.empty()) << "messages never notify";

    RECT rcPage{0, 0, 300, 200};
    // FALSE turns the strip's rectangle into the page area inside it, and TRUE does the reverse.
    // The round trip must restore the exact numbers.
    SendMessageA(hTabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcPage));
    EXPECT_GE(rcPage.top, TabRect(0).bottom) << "a page goes below the tabs";
    EXPECT_GT(rcPage.left, 0);
    SendMessageA(hTabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rcPage));
    EXPECT_EQ(rcPage, (RECT{0, 0, 300, 200})) << "and back";
}

TEST_F(TabStripTest, APressSelectsAfterAskingAndARefusalKeepsTheSelection) {
    ClickTab(2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(GetFocus(), hTabs);
    // The question comes while tab 0 is still selected, the news once tab 2 is.
    EXPECT_EQ(heard, (std::vector<Heard>{{TCN_SELCHANGING, 0}, {TCN_SELCHANGE, 2}}));

    heard.clear();
    ClickTab(2);
    EXPECT_TRUE(heard.empty()) << "the selected tab again: nothing to change";

    bRefuse = true;
    ClickTab(1);
    EXPECT_EQ(Selected(), 2);
    // After a refusal the question stands alone: no TCN_SELCHANGE follows.
    EXPECT_EQ(heard, (std::vector<Heard>{{TCN_SELCHANGING, 2}}));

    bRefuse = false;
    heard.clear();
    POINT below = ScreenOf(150, 150);
    screen.Click(below.x, below.y);
    EXPECT_TRUE(heard.empty()) << "a press on the panel selects nothing";
    EXPECT_EQ(Selected(), 2);
}

TEST_F(TabStripTest, ArrowsStopAtTheEndsCtrlTabGoesRound) {
    SetFocus(hTabs);
    struct Step {
        UINT uVk; // 0: Ctrl+Tab, 1: Ctrl+Shift+Tab
        LRESULT selected;
    };
    // The strip starts at 0. Right at 2 and Left at 0 stay put, while Ctrl+Tab goes from 2 to 0
    // and Ctrl+Shift+Tab from 0 to 2.
    for (Step s : {Step{VK_RIGHT, 1}, Step{VK_RIGHT, 2}, Step{VK_RIGHT, 2}, Step{VK_LEFT, 1},
                   Step{VK_HOME, 0}, Step{VK_LEFT, 0}, Step{VK_END, 2}, Step{0, 0}, Step{0, 1},
                   Step{1, 0}, Step{1, 2}}) {
        if (s.uVk > 1)
            screen.Key(s.uVk);
        else
            CtrlTab(s.uVk == 1);
        EXPECT_EQ(Selected(), s.selected) << s.uVk;
    }
    // Two of the eleven steps hit an end, leaving nine moves with two notifications each, 18 in
    // all.
    EXPECT_EQ(heard.size(), 2u * 9) << "each move asked and told, no move at an end";

    heard.clear();
    bRefuse = true;
    CtrlTab(false);
    screen.Key(VK_LEFT);
    EXPECT_EQ(Selected(), 2);
    // Both keys would have moved, to 0 and to 1, so each asks once and the selection stays at 2.
    EXPECT_EQ(heard, (std::vector<Heard>{{TCN_SELCHANGING, 2}, {TCN_SELCHANGING, 2}}));

    heard.clear();
    screen.Key(VK_TAB);
    EXPECT_TRUE(heard.empty()) << "a plain Tab is not the strip's";
    EXPECT_EQ(SendMessageA(hTabs, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(TabStripTest, LookSelectedTabRisesAndJoinsThePanelFocusOnItsCaption) {
    RECT rc0 = TabRect(0);
    RECT rc1 = TabRect(1);
    INT x0 = (rc0.left + rc0.right) / 2;
    INT x1 = (rc1.left + rc1.right) / 2;
    // The selected tab's top line is two pixels above the others'.
    EXPECT_EQ(Pixel(x0, rc0.top - 2), kHighlight);
    EXPECT_NE(Pixel(x1, rc1.top - 2), kHighlight);
    EXPECT_EQ(Pixel(x1, rc1.top), kHighlight);
    // The panel's top edge runs under the other tabs, not under the selected one.
    EXPECT_EQ(Pixel(x1, rc1.bottom), kHighlight);
    EXPECT_EQ(Pixel(x0, rc0.bottom), kFace);

    // The click also gives the strip the focus, which the dotted mark checked below depends on.
    ClickTab(1);
    screen.Flush();
    EXPECT_EQ(Pixel(x1, rc1.top - 2), kHighlight);
    EXPECT_EQ(Pixel(x0, rc0.bottom), kHighlight);
    EXPECT_EQ(Pixel(x1, rc1.bottom), kFace);

    // Focused: a dotted mark round the caption of the selected tab, gone with the focus.
    auto darkOnLeftOfCaption = [&] {
        INT n = 0;
        for (INT y = rc1.top; y < rc1.bottom; ++y)
            n += Pixel(rc1.left + 2, y) != kFace;
        return n;
    };
    EXPECT_GT(darkOnLeftOfCaption(), 2);
    SetFocus(hFrame);
    screen.Flush();
    EXPECT_EQ(darkOnLeftOfCaption(), 0);
}

} // namespace
