// The property sheet with three test pages, driven by clicks and keys inside its modal
// loop: pages made the first time they are shown, a page that refuses to be left, Apply
// (enabled by changes) to the pages made only, OK, Cancel, Ctrl+Tab and Tab into the
// page; then the modeless form, the component's pages and a few pixels of the look.
#include "WinTestSupport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

using namespace gyro::wintest;

namespace {

constexpr UINT kAlpha = 300;
constexpr UINT kBeta = 301;
constexpr UINT kGamma = 302;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);

// The stream operator below uses these values as indexes into its table of names, so both must
// keep the same order.
enum class Ev { Init, SetActive, KillActive, Apply, Reset, QueryCancel };

// Compared as a whole, lParam included. For Apply it tells the two buttons apart: TRUE comes from
// OK, FALSE from Apply.
struct Event {
    INT iPage;
    Ev ev;
    LPARAM lParam = 0;
    bool operator==(const Event&) const = default;
};

// The test framework prints events with this when two lists differ.
std::ostream& operator<<(std::ostream& os, const Event& e) {
    static const char* const kNames[] = {"Init",  "SetActive", "KillActive",
                                         "Apply", "Reset",     "QueryCancel"};
    return os << "{" << e.iPage << " " << kNames[static_cast<int>(e.ev)] << " " << e.lParam << "}";
}

// What the test pages do; one sheet runs at a time.
struct PageScript {
    std::vector<Event> events;
    // Filled in as each page gets its WM_INITDIALOG; an entry that is still null shows that the
    // page was never made.
    HWND hPages[3];
    std::string titles[3]; // the title in the page's copy of its PROPSHEETPAGE
    // Stays set after the sheet has gone, so a test can still ask IsWindow about it.
    HWND hSheet;
    // A page's answer to a notification; nullopt leaves it to the dialog manager (0).
    std::function<std::optional<LRESULT>(INT iPage, UINT uCode)> answer;
    // Called at the end of a page's WM_INITDIALOG, when its handles and its Init event are already
    // recorded.
    std::function<void(HWND hPage, INT iPage)> onInit;
    // Answers every notification TRUE without setting DWLP_MSGRESULT.
    bool bTrueWithoutResult = false;
};
// PageProc is a plain function with no context of its own and finds the running test's script
// here. The fixture sets it before a sheet is made and clears it afterwards.
PageScript* g_pScript = nullptr;

// Codes that the tests do not follow give nullopt, and PageProc then leaves them unhandled and
// unrecorded.
std::optional<Ev> EventOf(UINT uCode) {
    switch (uCode) {
    case PSN_SETACTIVE:
        return Ev::SetActive;
    case PSN_KILLACTIVE:
        return Ev::KillActive;
    case PSN_APPLY:
        return Ev::Apply;
    case PSN_RESET:
        return Ev::Reset;
    case PSN_QUERYCANCEL:
        return Ev::QueryCancel;
    default:
        return std::nullopt;
    }
}

// The one dialog procedure behind all the pages. It records what the sheet tells a page, in order,
// and takes the answers from the script, so a test can steer a page without a procedure of its
// own.
INT_PTR PageProc(HWND hPage, UINT uMsg, WPARAM, LPARAM lParam) {
    PageScript& script = *g_pScript;
    if (uMsg == WM_INITDIALOG) {
        // A page's WM_INITDIALOG carries its PROPSHEETPAGE in lParam; SetUp put the page's number
        // in that structure's own lParam.
        const auto& psp = *reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
        auto iPage = static_cast<INT>(psp.lParam);
        script.titles[iPage] = psp.pszTitle ? psp.pszTitle : "";
        // Later notifications do not bring the page structure along, so the number is kept with
        // the window.
        SetWindowLongPtrA(hPage, DWLP_USER, iPage);
        script.hPages[iPage] = hPage;
        // Has to be set before onInit runs, because Sheet and Tabs in the fixture look it up and a
        // test uses them from there.
        script.hSheet = GetParent(hPage);
        script.events.push_back(Event{iPage, Ev::Init});
        if (script.onInit)
            script.onInit(hPage, iPage);
        return TRUE;
    }
    if (uMsg != WM_NOTIFY)
        return FALSE;
    const auto& notify = *reinterpret_cast<const PSHNOTIFY*>(lParam);
    auto iPage = static_cast<INT>(GetWindowLongPtrA(hPage, DWLP_USER));
    EXPECT_EQ(notify.hdr.hwndFrom, script.hSheet);
    std::optional<Ev> ev = EventOf(notify.hdr.code);
    if (!ev)
        return FALSE;
    // Recorded before the answer is worked out, so a notification the page refuses is in the list
    // as well.
    script.events.push_back(Event{iPage, *ev, notify.lParam});
    if (script.bTrueWithoutResult)
        return TRUE;
    std::optional<LRESULT> answer =
        script.answer ? script.answer(iPage, notify.hdr.code) : std::nullopt;
    if (!answer)
        return FALSE;
    // The return value of a dialog procedure says only that the message was handled; the answer
    // itself travels in DWLP_MSGRESULT.
    SetWindowLongPtrA(hPage, DWLP_MSGRESULT, *answer);
    return TRUE;
}

// Prepares a sheet of three pages over a frame window. Tests adjust the header, the pages or the
// script before they open it, then look at the script's handles and events while the sheet runs
// and after it has closed.
class PropertySheetTest : public WinTest {
protected:
    void SetUp() override {
        // Pages are created inside PropertySheetA, so the script must be in place before any test
        // opens a sheet.
        g_pScript = &script;
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {20, 20, 620, 460});
        SetActiveWindow(hFrame);
        UINT ids[] = {kAlpha, kBeta, kGamma};
        for (INT i = 0; i < 3; ++i) {
            pages[i].hInstance = TestModule();
            pages[i].uTemplateId = ids[i];
            pages[i].pfnDlgProc = PageProc;
            // The page number, which PageProc uses as its index into the script's arrays.
            pages[i].lParam = i;
        }
        // Only the last page brings its own title; the other two fall back on the caption of their
        // template.
        pages[2].dwFlags = PSP_USETITLE;
        pages[2].pszTitle = "Custom";
        header.hwndParent = hFrame;
        header.hInstance = TestModule();
        header.pszCaption = "Options";
        header.nPages = 3;
        header.ppsp = pages;
    }
    void TearDown() override { g_pScript = nullptr; }

    // Runs the sheet modally; each step gives the loop input when it waits.
    INT_PTR Run(std::vector<std::function<void()>> steps) {
        // Queued before the sheet opens, because PropertySheetA returns only when the modal sheet
        // has closed. One of the steps therefore has to close it, usually the last.
        for (auto& step : steps)
            screen.WhenIdle(step);
        return PropertySheetA(&header);
    }

    HWND Sheet() const { return script.hSheet; }
    HWND Tabs() const { return GetDlgItem(Sheet(), IDC_SHEET_TABS); }
    HWND Current() const { return PropSheet_GetCurrentPageHwnd(Sheet()); }
    INT SelectedTab() const { return static_cast<INT>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0)); }
    bool ApplyEnabled() const { return IsWindowEnabled(GetDlgItem(Sheet(), ID_APPLY_NOW)); }
    INT FocusId() const { return GetDlgCtrlID(GetFocus()); }
    // Empties the list as it hands it over, so each check sees just the events since the one
    // before.
    std::vector<Event> TakeEvents() { return std::exchange(script.events, {}); }

    RECT TabOnScreen(INT iTab) const {
        RECT rc{};
        SendMessageA(Tabs(), TCM_GETITEMRECT, static_cast<WPARAM>(iTab),
                     reinterpret_cast<LPARAM>(&rc));
        // The tab control answers in its own client coordinates; clicks and pixel reads need
        // screen ones. A null target window means the screen.
        POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
        MapWindowPoints(Tabs(), HWND(), pts, 2);
        return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    }
    void ClickTab(INT iTab) {
        RECT rc = TabOnScreen(iTab);
        screen.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    void ClickButton(INT iId) {
        RECT rc;
        GetWindowRect(GetDlgItem(Sheet(), iId), &rc);
        screen.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Holds the given keys down around a single press of uVk, so the sheet sees them as modifiers,
    // and releases them all so that the next step starts clean.
    void Chord(std::initializer_list<UINT> held, UINT uVk) {
        for (UINT u : held)
            screen.KeyDown(u);
        screen.Key(uVk);
        for (UINT u : held)
            screen.KeyUp(u);
    }
    std::string Caption(INT iTab) const {
        // A caption of "?" in a failed check means that the control wrote no text at all.
        char sz[32] = "?";
        TCITEMA item;
        item.mask = TCIF_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        SendMessageA(Tabs(), TCM_GETITEM, static_cast<WPARAM>(iTab),
                     reinterpret_cast<LPARAM>(&item));
        return sz;
    }
    static SIZE SizeOf(HWND hWnd) {
        RECT rc;
        GetWindowRect(hWnd, &rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }

    PageScript script;
    HWND hFrame;
    PROPSHEETPAGEA pages[3];
    PROPSHEETHEADERA header;
};

TEST_F(PropertySheetTest, OpensOnItsFirstPageOnlyWithTabsButtonsAndTheSizeOfTheLargestPage) {
    bool bButtonsBeforePage = false;
    // Runs while the first page is still being initialised, which shows how much of the sheet a
    // page can already rely on at that moment.
    script.onInit = [&](HWND hPage, INT) {
        HWND hSheet = GetParent(hPage);
        bButtonsBeforePage = GetDlgItem(hSheet, IDOK) && GetDlgItem(hSheet, IDCANCEL) &&
                             GetDlgItem(hSheet, ID_APPLY_NOW) && Tabs();
    };
    INT_PTR result = Run({[&] {
        EXPECT_TRUE(bButtonsBeforePage);
        EXPECT_EQ(TakeEvents(), (std::vector<Event>{{0, Ev::Init}, {0, Ev::SetActive}}));
        EXPECT_EQ(Caption(0), "Alpha") << "a page without a title shows its template's caption";
        EXPECT_EQ(Caption(1), "Beta");
        EXPECT_EQ(Caption(2), "Custom");
        HWND hPage = script.hPages[0];
        EXPECT_EQ(Current(), hPage);
        EXPECT_EQ(GetParent(hPage), Sheet());
        EXPECT_TRUE(IsWindowVisible(hPage));
        auto dwStyle = static_cast<DWORD>(GetWindowLongPtrA(hPage, GWL_STYLE));
        auto dwExStyle = static_cast<DWORD>(GetWindowLongPtrA(hPage, GWL_EXSTYLE));
        // Checks that the page lost the styles of a free-standing dialog and became a child of the
        // sheet.
        EXPECT_EQ(dwStyle & (WS_CAPTION | WS_SYSMENU | WS_POPUP), 0u);
        EXPECT_TRUE(dwStyle & WS_CHILD);
        // This style lets the dialog manager move the focus into the page's controls and out
        // again.
        EXPECT_TRUE(dwExStyle & WS_EX_CONTROLPARENT);
        char szCaption[32] = {};
        GetWindowTextA(Sheet(), szCaption, 32);
        EXPECT_STREQ(szCaption, "Options");
        // The pages share the font, so the largest (Beta) maps in the first's units.
        RECT rcBeta{0, 0, 200, 140};
        // 200 by 140 are dialog units; mapping turns them into pixels for the page's font, and the
        // first page must have that size although its own template is smaller.
        MapDialogRect(hPage, &rcBeta);
        EXPECT_EQ(SizeOf(hPage).cx, rcBeta.right);
        EXPECT_EQ(SizeOf(hPage).cy, rcBeta.bottom);
        RECT rcPage, rcTabs, rcOk;
        GetWindowRect(hPage, &rcPage);
        GetWindowRect(Tabs(), &rcTabs);
        GetWindowRect(GetDlgItem(Sheet(), IDOK), &rcOk);
        // All four comparisons are strict: the tab control shows on every side of the page.
        EXPECT_TRUE(rcPage.left > rcTabs.left && rcPage.right < rcTabs.right &&
                    rcPage.top > rcTabs.top && rcPage.bottom < rcTabs.bottom);
        EXPECT_GT(rcOk.top, rcTabs.bottom) << "the buttons are below the tabs";
        EXPECT_FALSE(ApplyEnabled());
        EXPECT_EQ(GetFocus(), Tabs());
        EXPECT_FALSE(IsWindowEnabled(hFrame)) << "modal: the owner is disabled";
        // Escape stands for Cancel and ends the modal loop, after which Run returns.
        screen.Key(VK_ESCAPE);
    }});
    EXPECT_EQ(result, 0) << "Cancel without an Apply";
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{0, Ev::QueryCancel}, {0, Ev::Reset}}));
    EXPECT_FALSE(IsWindow(Sheet()));
    EXPECT_TRUE(IsWindowEnabled(hFrame));
    EXPECT_FALSE(script.hPages[1]) << "never shown, never made";
}

TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndOkAppliesOnlyThose) {
    using Events = std::vector<Event>;
    INT_PTR result =
        Run({[&] {
                 TakeEvents();
                 ClickTab(2);
             },
             [&] {
                 // The page being left is asked first; only when it agrees is the new page made
                 // and then activated.
                 EXPECT_EQ(TakeEvents(),
                           (Events{{0, Ev::KillActive}, {2, Ev::Init}, {2, Ev::SetActive}}));
                 EXPECT_EQ(Current(), script.hPages[2]);
                 EXPECT_FALSE(IsWindowVisible(script.hPages[0]));
                 EXPECT_TRUE(IsWindowVisible(script.hPages[2]));
                 EXPECT_EQ(SelectedTab(), 2);
                 EXPECT_EQ(SizeOf(script.hPages[2]).cx, SizeOf(script.hPages[0]).cx)
                     << "every page has the room of the largest";
                 ClickTab(0);
             },
             [&] {
                 // No second Init for page 0: leaving a page hides it, and coming back shows the
                 // same window.
                 EXPECT_EQ(TakeEvents(), (Events{{2, Ev::KillActive}, {0, Ev::SetActive}}))
                     << "made once";
                 ClickButton(IDOK);
             }});
    EXPECT_EQ(result, 1);
    // OK first asks the page shown whether it can be left, then applies the pages made so far in
    // page order. Page 1 was never visited and does not appear.
    EXPECT_EQ(TakeEvents(),
              (Events{{0, Ev::KillActive}, {0, Ev::Apply, TRUE}, {2, Ev::Apply, TRUE}}))
        << "the page never shown gets nothing";
    EXPECT_FALSE(script.hPages[1]);
    EXPECT_EQ(script.titles[2], "Custom") << "the sheet's copy keeps its title";
}

// The window's close box is Cancel.
TEST_F(PropertySheetTest, ClosingTheSheetsWindowCancelsIt) {
    INT_PTR result = Run({[&] {
        TakeEvents();
        // Asks the window to close as its close box would, which must give the same two events as
        // Escape.
        screen.RequestClose(Sheet());
    }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{0, Ev::QueryCancel}, {0, Ev::Reset}}));
}

// A page keeps itself shown with a non-zero DWLP_MSGRESULT for PSN_KILLACTIVE; a
// procedure that answers TRUE but leaves the result at 0 lets go.
TEST_F(PropertySheetTest, APageCanRefuseToBeLeftByTabOkOrCtrlTab) {
    using Events = std::vector<Event>;
    // Captured by reference, so a later step can make the page give way while the sheet is
    // running.
    bool bRefuse = true;
    script.answer = [&](INT iPage, UINT uCode) -> std::optional<LRESULT> {
        if (iPage == 0 && uCode == PSN_KILLACTIVE)
            return bRefuse ? PSNRET_INVALID : 0;
        return std::nullopt;
    };
    INT_PTR result = Run(
        {[&] {
             TakeEvents();
             ClickTab(1);
         },
         [&] {
             EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive}}));
             EXPECT_EQ(SelectedTab(), 0);
             EXPECT_EQ(Current(), script.hPages[0]);
             // The refusal comes before the new page is made, so page 1 does not exist yet.
             EXPECT_FALSE(script.hPages[1]);
             ClickButton(IDOK);
         },
         [&] {
             EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive}})) << "no apply, the sheet stays";
             EXPECT_TRUE(IsWindowVisible(Sheet()));
             // Puts the focus on a control inside the page, so the next step can tell that a
             // refused Ctrl+Tab did not move it.
             SetFocus(GetDlgItem(script.hPages[0], 311));
             Chord({VK_CONTROL}, VK_TAB);
         },
         [&] {
             EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive}}));
             EXPECT_EQ(FocusId(), 311) << "the focus stays in the page";
             bRefuse = false;
             Chord({VK_CONTROL}, VK_TAB);
         },
         [&] {
             EXPECT_EQ(TakeEvents(),
                       (Events{{0, Ev::KillActive}, {1, Ev::Init}, {1, Ev::SetActive}}));
             EXPECT_EQ(SelectedTab(), 1);
             EXPECT_EQ(FocusId(), 320) << "into the new page";
             screen.Key(VK_ESCAPE);
         }});
    EXPECT_EQ(result, 0);
    // Only the page shown is asked whether the sheet may be cancelled; the reset then goes to both
    // pages made, in page order.
    EXPECT_EQ(TakeEvents(), (Events{{1, Ev::QueryCancel}, {0, Ev::Reset}, {1, Ev::Reset}}))
        << "Cancel resets every page made";
}

TEST_F(PropertySheetTest, AnAnswerOfTrueWithoutAResultLetsThePageGo) {
    // If the sheet took the TRUE itself for the answer, the page would seem to refuse and the
    // selection would stay at tab 0.
    script.bTrueWithoutResult = true;
    INT_PTR result = Run({[&] { ClickTab(1); },
                          [&] {
                              EXPECT_EQ(SelectedTab(), 1);
                              screen.Key(VK_ESCAPE);
                          }});
    EXPECT_EQ(result, 0);
}

TEST_F(PropertySheetTest, ChangesEnableApplyWhichAppliesTheMadePagesAndStaysOpen) {
    using Events = std::vector<Event>;
    // Marked changed inside its own WM_INITDIALOG: the sheet opens with Apply enabled.
    script.onInit = [](HWND hPage, INT iPage) {
        if (iPage == 0)
            PropSheet_Changed(GetParent(hPage), hPage);
    };
    INT_PTR result = Run({[&] {
                              EXPECT_TRUE(ApplyEnabled());
                              ClickTab(2);
                          },
                          [&] {
                              // Drops the events of the opening and of the tab change, so the next
                              // check starts at the click on Apply.
                              TakeEvents();
                              ClickButton(ID_APPLY_NOW);
                          },
                          [&] {
                              // Apply runs like OK up to the notifications, which carry FALSE; the
                              // sheet stays, so the page shown is activated again at the end.
                              EXPECT_EQ(TakeEvents(), (Events{{2, Ev::KillActive},
                                                              {0, Ev::Apply, FALSE},
                                                              {2, Ev::Apply, FALSE},
                                                              {2, Ev::SetActive}}));
                              EXPECT_FALSE(ApplyEnabled()) << "nothing left to apply";
                              EXPECT_NE(GetFocus(), GetDlgItem(Sheet(), ID_APPLY_NOW))
                                  << "no focus on a disabled button";
                              EXPECT_TRUE(IsWindowVisible(Sheet()));
                              // Changes are kept for each page separately: unmarking page 2 leaves
                              // Apply enabled because of page 0, and it goes grey only when page 0
                              // is unmarked too.
                              PropSheet_Changed(Sheet(), script.hPages[0]);
                              PropSheet_Changed(Sheet(), script.hPages[2]);
                              PropSheet_UnChanged(Sheet(), script.hPages[2]);
                              EXPECT_TRUE(ApplyEnabled()) << "the first page still has changes";
                              PropSheet_UnChanged(Sheet(), script.hPages[0]);
                              EXPECT_FALSE(ApplyEnabled());
                              ClickButton(ID_APPLY_NOW);
                          },
                          [&] {
                              EXPECT_EQ(TakeEvents(), (Events{}))
                                  << "a disabled Apply does nothing";
                              screen.Key(VK_ESCAPE);
                          }});
    // Cancel alone gives 0, but here changes were already applied and the caller has to learn of
    // it.
    EXPECT_EQ(result, 1) << "an Apply before Cancel";
    EXPECT_EQ(TakeEvents(), (Events{{2, Ev::QueryCancel}, {0, Ev::Reset}, {2, Ev::Reset}}));
}

// PSNRET_INVALID from a page's apply shows that page; PSNRET_INVALID_NOCHANGEPAGE keeps
// the one shown; either way the sheet stays open. A non-zero PSN_QUERYCANCEL keeps it too.
TEST_F(PropertySheetTest, AFailedApplyOrARefusedCancelKeepsTheSheetOpen) {
    using Events = std::vector<Event>;
    // What page 2 answers to PSN_APPLY; a later step changes it to the second kind of refusal.
    LRESULT applyOfLast = PSNRET_INVALID;
    bool bRefuseCancel = true;
    script.answer = [&](INT iPage, UINT uCode) -> std::optional<LRESULT> {
        if (iPage == 2 && uCode == PSN_APPLY)
            return applyOfLast;
        if (uCode == PSN_QUERYCANCEL)
            return bRefuseCancel ? TRUE : FALSE;
        return std::nullopt;
    };
    // Visits page 2 and goes back, so two pages exist and the one that will refuse is not the one
    // shown.
    INT_PTR result = Run({[&] { ClickTab(2); }, [&] { ClickTab(0); },
                          [&] {
                              TakeEvents();
                              // Return presses OK, the sheet's default button.
                              screen.Key(VK_RETURN);
                          },
                          [&] {
                              // Page 0 accepts and page 2 does not, so the sheet switches to page
                              // 2: the closing SetActive goes there and not to page 0.
                              EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive},
                                                              {0, Ev::Apply, TRUE},
                                                              {2, Ev::Apply, TRUE},
                                                              {2, Ev::SetActive}}));
                              EXPECT_EQ(SelectedTab(), 2);
                              EXPECT_EQ(Current(), script.hPages[2]);
                              EXPECT_TRUE(ApplyEnabled())
                                  << "the page that failed keeps its changes";
                              applyOfLast = PSNRET_INVALID_NOCHANGEPAGE;
                              ClickTab(0);
                          },
                          [&] {
                              TakeEvents();
                              ClickButton(IDOK);
                          },
                          [&] {
                              // The same sequence as before, except that the closing SetActive
                              // goes to page 0, which stays in front.
                              EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive},
                                                              {0, Ev::Apply, TRUE},
                                                              {2, Ev::Apply, TRUE},
                                                              {0, Ev::SetActive}}));
                              EXPECT_EQ(SelectedTab(), 0);
                              screen.Key(VK_ESCAPE);
                          },
                          [&] {
                              // No Reset follows, because the refusal stops the cancel before any
                              // page is told to drop its changes.
                              EXPECT_EQ(TakeEvents(), (Events{{0, Ev::QueryCancel}}));
                              EXPECT_TRUE(IsWindowVisible(Sheet()));
                              bRefuseCancel = false;
                              ClickButton(IDCANCEL);
                          }});
    // Both tries at OK failed, so nothing counts as applied and the sheet answers as for a plain
    // Cancel.
    EXPECT_EQ(result, 0);
}

// Tab runs from the tab strip through the page's controls to the buttons; Ctrl+Tab and
// Ctrl+Page Down go round the pages from inside a page, with Shift or Page Up back.
TEST_F(PropertySheetTest, TabRunsIntoThePageAndCtrlTabGoesRoundThePages) {
    std::vector<INT> focus;
    std::vector<INT> tabs;
    // Called at the start of each step, before its key is sent, so every entry describes the
    // effect of the key in the step before. The first entry is the state on opening.
    auto note = [&] {
        focus.push_back(FocusId());
        tabs.push_back(SelectedTab());
    };
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 3; ++i)
        steps.push_back([&] { note(), screen.Key(VK_TAB); });
    steps.push_back([&] { note(), Chord({VK_SHIFT}, VK_TAB); });
    steps.push_back([&] { note(), Chord({VK_CONTROL}, VK_TAB); });
    steps.push_back([&] { note(), Chord({VK_CONTROL}, VK_TAB); });
    steps.push_back([&] { note(), Chord({VK_CONTROL}, VK_TAB); });
    steps.push_back([&] { note(), Chord({VK_CONTROL, VK_SHIFT}, VK_TAB); });
    // VK_PRIOR is Page Up and VK_NEXT is Page Down.
    steps.push_back([&] { note(), Chord({VK_CONTROL}, VK_PRIOR); });
    steps.push_back([&] { note(), Chord({VK_CONTROL}, VK_NEXT); });
    steps.push_back([&] { note(), screen.Key(VK_ESCAPE); });
    Run(steps);
    // Three Tabs go from the strip over 310 and 311 to OK, and Shift+Tab returns to 311. Ctrl+Tab
    // gives 320, 330 and, round the end, 310; with Shift it goes back round to 330. Page Up then
    // leads to 320 and Page Down to 330.
    EXPECT_EQ(focus, (std::vector<INT>{IDC_SHEET_TABS, 310, 311, IDOK, 311, 320, 330, 310, 330, 320,
                                       330}));
    EXPECT_EQ(tabs, (std::vector<INT>{0, 0, 0, 0, 0, 1, 2, 0, 2, 1, 2}));
}

// Alt with a letter reaches the controls of the page shown, never those of a hidden one.
TEST_F(PropertySheetTest, MnemonicsReachTheControlsOfThePageShown) {
    auto alt = [&](UINT uVk) { Chord({VK_MENU}, uVk); };
    HWND hOne;
    Run({[&] {
             // Fetched while page 0 is shown and kept, because the last step asks about this
             // control after its page was hidden.
             hOne = GetDlgItem(script.hPages[0], 310);
             alt('O');
         },
         [&] {
             EXPECT_EQ(GetFocus(), hOne);
             EXPECT_EQ(SendMessageA(hOne, BM_GETCHECK, 0, 0), BST_CHECKED);
             Chord({VK_CONTROL}, VK_TAB);
         },
         [&] {
             EXPECT_EQ(FocusId(), 320);
             // Page 0 is hidden by now. A letter that still reached its check box would toggle it,
             // and the mark set in the first step would be gone.
             alt('O');
         },
         [&] {
             EXPECT_EQ(SendMessageA(hOne, BM_GETCHECK, 0, 0), BST_CHECKED) << "hidden";
             EXPECT_EQ(FocusId(), 320);
             screen.Key(VK_ESCAPE);
         }});
}

TEST_F(PropertySheetTest, AModelessSheetWorksByClicksAndGoesWithOk) {
    header.dwFlags |= PSH_MODELESS;
    // A modeless sheet returns at once, with its window handle in place of a result.
    auto hSheet = HWND(static_cast<std::uint32_t>(PropertySheetA(&header)));
    ASSERT_TRUE(hSheet);
    screen.Flush();
    EXPECT_EQ(Sheet(), hSheet);
    EXPECT_TRUE(IsWindowVisible(hSheet));
    EXPECT_TRUE(IsWindowEnabled(hFrame)) << "modeless: the owner stays enabled";
    ClickTab(1);
    EXPECT_EQ(Current(), script.hPages[1]);
    // The application's loop hands its keys to the sheet.
    MSG msg{};
    msg.hwnd = script.hPages[1];
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    screen.KeyDown(VK_CONTROL);
    EXPECT_TRUE(PropSheet_IsDialogMessage(hSheet, &msg));
    screen.KeyUp(VK_CONTROL);
    EXPECT_EQ(Current(), script.hPages[2]);
    TakeEvents();
    ClickButton(IDOK);
    // All three pages have been shown by now, page 2 through the keyboard, so each of them gets
    // its Apply.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{2, Ev::KillActive},
                                                {0, Ev::Apply, TRUE},
                                                {1, Ev::Apply, TRUE},
                                                {2, Ev::Apply, TRUE}}));
    EXPECT_FALSE(IsWindow(hSheet)) << "OK closes a modeless sheet";
}

// The callbacks: the sheet's once it stands, a page's before it is made (0 keeps it
// from being made: the tab stays where it was) and once more when the sheet has gone.
struct CallbackLog {
    // Create and release calls in the order they came; a page is known by the number SetUp gave
    // it.
    std::vector<std::pair<UINT, LPARAM>> pageCalls; // code, the page's lParam
    std::vector<HWND> sheetsInitialized;
    // Affects page 1 only; the other pages can always be made.
    bool bRefuseCreate = false;
};
// The callbacks are plain functions as well, so they find the log of the running test through this
// pointer.
CallbackLog* g_pCallbacks = nullptr;

UINT PageCallback(HWND hWnd, UINT uMsg, PROPSHEETPAGEA* ppsp) {
    // Neither call comes with a window: the page does not exist yet at the first and is gone at
    // the second.
    EXPECT_FALSE(hWnd);
    g_pCallbacks->pageCalls.emplace_back(uMsg, ppsp->lParam);
    // Gives 0 just for creating page 1 while that is refused, and 1 otherwise.
    return uMsg == PSPCB_CREATE && g_pCallbacks->bRefuseCreate && ppsp->lParam == 1 ? 0 : 1;
}

INT SheetCallback(HWND hSheet, UINT uMsg, LPARAM) {
    if (uMsg == PSCB_INITIALIZED)
        g_pCallbacks->sheetsInitialized.push_back(hSheet);
    return 0;
}

TEST_F(PropertySheetTest, CallbacksSeeTheSheetStandAndEachPageMadeAndReleased) {
    CallbackLog log;
    // Points to a local variable, so it must be cleared before the test ends and set before the
    // sheet can call back.
    g_pCallbacks = &log;
    log.bRefuseCreate = true;
    for (PROPSHEETPAGEA& page : pages) {
        page.dwFlags |= PSP_USECALLBACK;
        page.pfnCallback = PageCallback;
    }
    header.dwFlags |= PSH_USECALLBACK | PSH_NOAPPLYNOW;
    header.pfnCallback = SheetCallback;
    using Calls = std::vector<std::pair<UINT, LPARAM>>;
    Run({[&] {
             EXPECT_EQ(log.sheetsInitialized, std::vector<HWND>{Sheet()});
             // Opening the sheet asks for the first page alone; the others wait until their tab is
             // chosen.
             EXPECT_EQ(log.pageCalls, (Calls{{PSPCB_CREATE, 0}}));
             EXPECT_FALSE(GetDlgItem(Sheet(), ID_APPLY_NOW)) << "PSH_NOAPPLYNOW";
             RECT rcTabs, rcCancel;
             GetWindowRect(Tabs(), &rcTabs);
             GetWindowRect(GetDlgItem(Sheet(), IDCANCEL), &rcCancel);
             EXPECT_EQ(rcCancel.right, rcTabs.right) << "the last button ends with the tabs";
             TakeEvents();
             ClickTab(1);
         },
         [&] {
             // Page 0 had already agreed to be left, so when page 1 is not made it has to be
             // activated again.
             EXPECT_EQ(TakeEvents(), (std::vector<Event>{{0, Ev::KillActive}, {0, Ev::SetActive}}))
                 << "a page that is not made is not shown";
             EXPECT_EQ(SelectedTab(), 0);
             EXPECT_EQ(Current(), script.hPages[0]);
             log.bRefuseCreate = false;
             ClickTab(1);
         },
         [&] {
             EXPECT_EQ(Current(), script.hPages[1]);
             screen.Key(VK_ESCAPE);
         }});
    // Page 1 asks twice, once refused and once allowed. The release goes to every page in the
    // header, including page 2, which was never made.
    EXPECT_EQ(log.pageCalls, (Calls{{PSPCB_CREATE, 0},
                                    {PSPCB_CREATE, 1},
                                    {PSPCB_CREATE, 1},
                                    {PSPCB_RELEASE, 0},
                                    {PSPCB_RELEASE, 1},
                                    {PSPCB_RELEASE, 2}}));
    g_pCallbacks = nullptr;
}

// What the class framework sends: PSM_SETCURSEL as a tab, PSM_APPLY and PSM_PRESSBUTTON
// as the buttons (here on a modeless sheet, which needs no loop).
TEST_F(PropertySheetTest, TheSheetsMessagesActAsItsTabsAndButtons) {
    using Events = std::vector<Event>;
    header.dwFlags |= PSH_MODELESS;
    auto hSheet = HWND(static_cast<std::uint32_t>(PropertySheetA(&header)));
    ASSERT_TRUE(hSheet);
    // Discards the Init and SetActive of the first page, which happened while the sheet was
    // opening.
    TakeEvents();
    EXPECT_EQ(SendMessageA(hSheet, PSM_SETCURSEL, 2, 0), TRUE);
    EXPECT_EQ(TakeEvents(), (Events{{0, Ev::KillActive}, {2, Ev::Init}, {2, Ev::SetActive}}));
    EXPECT_EQ(SelectedTab(), 2);
    // Index 7 is beyond the three pages; the sheet refuses it, and the next list of events shows
    // that no page was notified.
    EXPECT_EQ(SendMessageA(hSheet, PSM_SETCURSEL, 7, 0), FALSE);
    EXPECT_EQ(SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0), static_cast<LRESULT>(Tabs().value));
    // TRUE says that all the pages made accepted; the sheet stays open, as after a click on Apply.
    EXPECT_EQ(SendMessageA(hSheet, PSM_APPLY, 0, 0), TRUE);
    EXPECT_EQ(TakeEvents(), (Events{{2, Ev::KillActive},
                                    {0, Ev::Apply, FALSE},
                                    {2, Ev::Apply, FALSE},
                                    {2, Ev::SetActive}}));
    SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_EQ(TakeEvents(), (Events{{2, Ev::QueryCancel}, {0, Ev::Reset}, {2, Ev::Reset}}));
    EXPECT_FALSE(IsWindow(hSheet));
}

TEST_F(PropertySheetTest, ASheetThatCannotBeMadeFails) {
    header.nPages = 0;
    EXPECT_EQ(PropertySheetA(&header), -1);
    // Put back so that the next call can fail only because of the missing template.
    header.nPages = 3;
    pages[1].uTemplateId = 399;
    // Page 1 would not be made on opening, yet its missing template is enough to stop the sheet
    // before any page exists.
    EXPECT_EQ(PropertySheetA(&header), -1) << "a page without its template";
    header.dwFlags |= PSH_MODELESS;
    // A modeless call returns a window handle, so its failure is 0 and not -1.
    EXPECT_EQ(PropertySheetA(&header), 0);
    EXPECT_EQ(PropertySheetA(nullptr), -1);
    EXPECT_TRUE(script.events.empty());
}

// The component's pages in the order its sheet adds them.
TEST_F(PropertySheetTest, TheComponentsPagesMakeASheetOfTheirCaptions) {
    HMODULE hComponent = LoadLibraryA("testmod_component.dll");
    ASSERT_TRUE(hComponent);
    // Only the templates come from the component; PageProc still answers for the pages, so their
    // behaviour stays scripted.
    UINT ids[] = {106, 213, 212};
    for (INT i = 0; i < 3; ++i) {
        pages[i].hInstance = hComponent;
        pages[i].uTemplateId = ids[i];
    }
    // Takes away PSP_USETITLE, which SetUp gave this page, so the caption comes from the template
    // and not from "Custom".
    pages[2].dwFlags = PSP_DEFAULT;
    INT_PTR result = Run({[&] {
                              EXPECT_EQ(Caption(0), "General");
                              EXPECT_EQ(Caption(1), "Display");
                              EXPECT_EQ(Caption(2), "Seek");
                              // In dialog units, the room that the largest of these templates asks
                              // for.
                              RECT rc{0, 0, 210, 207};
                              MapDialogRect(script.hPages[0], &rc);
                              EXPECT_EQ(SizeOf(script.hPages[0]).cx, rc.right);
                              EXPECT_EQ(SizeOf(script.hPages[0]).cy, rc.bottom);
                              screen.Key(VK_TAB);
                          },
                          [&] {
                              EXPECT_EQ(FocusId(), 202) << "the page's first tab stop";
                              ClickTab(2);
                          },
                          [&] {
                              EXPECT_TRUE(IsWindowVisible(GetDlgItem(script.hPages[2], 220)));
                              ClickButton(IDOK);
                          }});
    EXPECT_EQ(result, 1);
    // Released after the sheet has closed, since its pages were built from templates in this
    // module.
    FreeLibrary(hComponent);
}

// A page lies above the tab strip: its controls take the clicks and show after the
// strip has repainted for a new selection.
TEST_F(PropertySheetTest, APagesControlsTakeClicksAndStayVisibleOverTheTabStrip) {
    auto centre = [](HWND hWnd) {
        RECT rc;
        GetWindowRect(hWnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    // Filled in by the first step and used by the later ones, which is safe across tab changes
    // because a page is hidden, not destroyed.
    HWND hCheck, hEdit;
    Run({[&] {
             hCheck = GetDlgItem(script.hPages[0], 310);
             hEdit = GetDlgItem(script.hPages[0], 311);
             RECT rc;
             GetWindowRect(hCheck, &rc);
             screen.Click(rc.left + 5, (rc.top + rc.bottom) / 2);
         },
         [&] {
             EXPECT_EQ(SendMessageA(hCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
             // Leaving and returning makes the strip repaint for a new selection twice, which
             // would cover the page if it lay below.
             ClickTab(1);
         },
         [&] { ClickTab(0); },
         [&] {
             POINT pt = centre(hEdit);
             EXPECT_EQ(At(pt.x, pt.y), kWhite) << "the edit box, not the tab strip's panel";
             screen.Click(pt.x, pt.y);
         },
         [&] {
             EXPECT_EQ(GetFocus(), hEdit);
             screen.Key(VK_ESCAPE);
         }});
}

// The selected tab runs into the panel; Apply's caption is black only when enabled.
TEST_F(PropertySheetTest, TheSelectedTabJoinsThePanelAndApplyLooksDisabled) {
    // Composes the screen once for the whole count.
    auto blackIn = [&](HWND hWnd) {
        gyro::gfx::Surface shot = screen.ComposeScreen();
        RECT rc;
        GetWindowRect(hWnd, &rc);
        INT n = 0;
        // Leaves out two pixels on each side, so the button's edges do not count as caption text.
        for (INT y = rc.top + 2; y < rc.bottom - 2; ++y)
            for (INT x = rc.left + 2; x < rc.right - 2; ++x)
                n += gyro::gfx::ToColorRef(shot.Row(y)[x]) == kBlack;
        return n;
    };
    Run({[&] { ClickTab(1); },
         [&] {
             screen.Flush();
             RECT rcSelected = TabOnScreen(1);
             RECT rcOther = TabOnScreen(2);
             INT xSel = (rcSelected.left + rcSelected.right) / 2;
             INT xOther = (rcOther.left + rcOther.right) / 2;
             // The bottom edge is exclusive, so this is the first row below the tab.
             INT yPanelTop = rcSelected.bottom; // the panel's raised top edge
             EXPECT_EQ(At(xOther, yPanelTop), kWhite) << "the panel's highlight";
             EXPECT_EQ(At(xSel, yPanelTop), kFace) << "open under the selected tab";
             // The same row, two above the tab's rectangle, is highlight over the selected tab and
             // plain face over its neighbour.
             EXPECT_EQ(At(xSel, rcSelected.top - 2), kWhite) << "the selected tab stands higher";
             EXPECT_EQ(At(xOther, rcOther.top), kWhite);
             EXPECT_EQ(At(xOther, rcOther.top - 2), kFace);
             HWND hApply = GetDlgItem(Sheet(), ID_APPLY_NOW);
             // A disabled caption has no black pixel at all; Cancel, which is enabled, shows that
             // the count does find black text.
             EXPECT_EQ(blackIn(hApply), 0);
             EXPECT_GT(blackIn(GetDlgItem(Sheet(), IDCANCEL)), 0);
             // Enables Apply; the next step counts again to see its caption turn black.
             PropSheet_Changed(Sheet(), script.hPages[1]);
             screen.MouseMove(0, 0); // the loop paints before the next step
         },
         [&] {
             EXPECT_GT(blackIn(GetDlgItem(Sheet(), ID_APPLY_NOW)), 0);
             screen.Key(VK_ESCAPE);
         }});
}

} // namespace
