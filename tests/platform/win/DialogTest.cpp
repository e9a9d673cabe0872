// The dialog manager: templates to windows at the pixel positions of their font,
// WM_INITDIALOG and the focus rule, the keyboard (Tab, arrows, mnemonics, Enter,
// Escape) with real keys inside a modal loop, nested modal dialogs, modeless ones.
#include "WinTestSupport.h"

#include <cstring>
#include <functional>
#include <string>

using namespace gyro::wintest;

namespace {

constexpr UINT kTestDialog = 100;
constexpr UINT kPlainDialog = 101;
constexpr UINT kPage = 102;

// What a test's dialog procedure does; one test runs at a time.
struct Script {
    // Its return value is the dialog procedure's answer. Left empty, it answers FALSE to
    // everything, which leaves each message to the dialog manager.
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> onMessage;
    std::vector<Message> log;
};
// A dialog procedure is a plain function and can't carry the fixture, so it finds the running
// test's script here.
Script* g_pScript = nullptr;

INT_PTR ScriptProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (!g_pScript)
        return FALSE;
    // Logged before the handler runs. A handler that opens a nested dialog therefore leaves its
    // own message ahead of those of the inner dialog.
    g_pScript->log.push_back(Message{hDlg, uMsg, wParam, lParam});
    return g_pScript->onMessage ? g_pScript->onMessage(hDlg, uMsg, wParam, lParam) : FALSE;
}

// The clicks a dialog (or any, for null) received, in order (ids).
std::vector<INT> Commands(const Script& script, HWND hDlg) {
    std::vector<INT> ids;
    // Enter and Escape arrive as WM_COMMAND with a high word of 0, which equals BN_CLICKED, so
    // they count here like real button clicks.
    for (const Message& m : script.log)
        if ((!hDlg || m.hWnd == hDlg) && m.uMsg == WM_COMMAND && HIWORD(m.wParam) == BN_CLICKED)
            ids.push_back(LOWORD(m.wParam));
    return ids;
}

SIZE UnitsOf(HFONT hFont) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(hFont));
    SIZE size{};
    TEXTMETRICA tm{};
    GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    GetTextMetricsA(hdc, &tm);
    // The old font goes back in before the DC is deleted, so the dialog's font isn't left
    // selected.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    // The average width of the 52 letters, rounded, by halving in two steps: an extent of 390
    // gives 390 / 26 = 15, then (15 + 1) / 2 = 8. The height is that of the whole font.
    return SIZE{(size.cx / 26 + 1) / 2, tm.tmHeight};
}

LONG Round(LONG value, LONG num, LONG den) {
    // Adding half the divisor rounds to the nearest whole number for values that aren't negative:
    // Round(10, 7, 4) = 72 / 4 = 18.
    return (value * num + den / 2) / den;
}

RECT Pixels(SIZE units, const DialogItemTemplate& item) {
    // Position and size are rounded on their own and then added. With units.cx 6, x 1 and cx 1
    // each give 2, so the right edge is 4; rounding the sum of 2 units would give 3.
    LONG x = Round(item.x, units.cx, 4), y = Round(item.y, units.cy, 8);
    return RECT{x, y, x + Round(item.cx, units.cx, 4), y + Round(item.cy, units.cy, 8)};
}

// The control's rectangle in its dialog's client coordinates.
RECT PlaceOf(HWND hCtl) {
    RECT rc;
    GetWindowRect(hCtl, &rc);
    // The null source window stands for screen coordinates. Both corners are mapped in one call.
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    MapWindowPoints(HWND(), GetParent(hCtl), pts, 2);
    return RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

std::string ClassOf(HWND hWnd) {
    char sz[64] = {};
    GetClassNameA(hWnd, sz, 64);
    return sz;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The template is loaded anew for each test, so a test may change test.style without touching the
// next one.
class DialogTest : public WinTest {
protected:
    void SetUp() override {
        g_pScript = &script;
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {20, 20, 620, 460});
        // Makes the frame the active window, which is the owner a dialog gets when it is created
        // without a parent.
        SetActiveWindow(hFrame);
        ASSERT_TRUE(LoadDialogTemplate(TestModule(), kTestDialog, &test));
    }
    void TearDown() override { g_pScript = nullptr; }

    HWND Modeless(const DialogTemplate& dlg, HWND hParent, LPARAM lInit = 0) {
        HWND hDlg = CreateDialogIndirectParamA(TestModule(), &dlg, hParent, ScriptProc, lInit);
        screen.Flush();
        return hDlg;
    }
    // Runs the test dialog modally; the steps run one by one while the loop waits.
    INT_PTR Modal(std::vector<std::function<void()>> steps, HWND hParent = HWND()) {
        // Queued before the dialog starts, because DialogBoxIndirectParamA doesn't return until
        // the dialog ends. One of the steps therefore has to call EndDialog, whose value comes
        // back as the result.
        for (auto& step : steps)
            screen.WhenIdle(step);
        return DialogBoxIndirectParamA(TestModule(), &test, hParent ? hParent : hFrame, ScriptProc,
                                       0);
    }
    // Works only while the focus is inside the dialog. GA_ROOT follows parents and not owners, so
    // with the focus in an owned pop-up this gives the pop-up.
    static HWND Dialog() { return GetAncestor(GetFocus(), GA_ROOT); }
    static HWND Item(INT iId) { return GetDlgItem(Dialog(), iId); }
    static INT FocusId() { return GetDlgCtrlID(GetFocus()); }
    void AltKey(UINT uVk) {
        screen.KeyDown(VK_MENU);
        screen.Key(uVk);
        screen.KeyUp(VK_MENU);
    }

    Script script;
    HWND hFrame;
    DialogTemplate test;
};

TEST_F(DialogTest, TemplateComesUpInOrderAtThePixelsOfItsOwnFont) {
    HWND hDlg = Modeless(test, hFrame);
    ASSERT_TRUE(hDlg);
    EXPECT_EQ(ClassOf(hDlg), WC_DIALOG);
    EXPECT_EQ(GetWindow(hDlg, GW_OWNER), hFrame);
    auto dwExStyle = static_cast<DWORD>(GetWindowLongPtrA(hDlg, GWL_EXSTYLE));
    EXPECT_TRUE(dwExStyle & WS_EX_DLGMODALFRAME) << "DS_MODALFRAME";
    EXPECT_TRUE(dwExStyle & WS_EX_TOOLWINDOW) << "the template's extended style";

    auto hFont = HFONT(HGDIOBJ(static_cast<std::uint32_t>(SendMessageA(hDlg, WM_GETFONT, 0, 0))));
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(HGDIOBJ(hFont), sizeof lf, &lf));
    // 10 * 96 / 72 is 13.3, so 13. The minus sign marks a character height instead of a cell
    // height.
    EXPECT_EQ(lf.lfHeight, -13) << "10 points at 96 pixels per inch";
    EXPECT_EQ(lf.lfWeight, 700);
    SIZE units = UnitsOf(hFont);
    LONG gui = GetDialogBaseUnits();
    // Makes sure the test can tell the two fonts apart. With equal units, the positions below
    // would fit even if the dialog used the wrong font.
    EXPECT_TRUE(units.cx != LOWORD(gui) || units.cy != HIWORD(gui))
        << "the bold 10-point font has units of its own";

    RECT rcClient;
    GetClientRect(hDlg, &rcClient);
    // The template's size is that of the client area; caption and border come on top of it.
    EXPECT_EQ(rcClient.right, Round(200, units.cx, 4));
    EXPECT_EQ(rcClient.bottom, Round(120, units.cy, 8));
    POINT ptClient{0, 0}, ptOwner{0, 0};
    ClientToScreen(hDlg, &ptClient);
    ClientToScreen(hFrame, &ptOwner);
    RECT rcWindow;
    GetWindowRect(hDlg, &rcWindow);
    EXPECT_EQ(rcWindow.left - ptOwner.x, Round(10, units.cx, 4)) << "from the owner's client area";
    EXPECT_EQ(rcWindow.top - ptOwner.y, Round(20, units.cy, 8));

    HWND hCtl = GetWindow(hDlg, GW_CHILD);
    // Walks the template and the children side by side, so a missing, extra or misplaced control
    // shows at its own item.
    for (const DialogItemTemplate& item : test.items) {
        ASSERT_TRUE(hCtl) << "control " << item.id << " missing";
        EXPECT_EQ(GetDlgCtrlID(hCtl), item.id) << "template order is the stacking order";
        EXPECT_TRUE(SameRect(PlaceOf(hCtl), Pixels(units, item))) << item.id;
        EXPECT_EQ(SendMessageA(hCtl, WM_GETFONT, 0, 0), static_cast<LRESULT>(HGDIOBJ(hFont).value));
        EXPECT_TRUE(GetWindowLongPtrA(hCtl, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
        hCtl = GetWindow(hCtl, GW_HWNDNEXT);
    }
    EXPECT_FALSE(hCtl) << "nothing beyond the template";
    // A rectangle of 4 by 8 dialog units is exactly one base unit in each direction, so the result
    // shows the units themselves.
    RECT rc{0, 0, 4, 8};
    MapDialogRect(hDlg, &rc);
    EXPECT_EQ(rc.right, units.cx);
    EXPECT_EQ(rc.bottom, units.cy);
    EXPECT_EQ(SendMessageA(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID))
        << "the template's default push button";

    // Not shown without WS_VISIBLE; shown, it is the button face with the edit's frame
    // where the font puts it.
    EXPECT_FALSE(IsWindowVisible(hDlg));
    ShowWindow(hDlg, SW_SHOWNORMAL);
    screen.Flush();
    RECT rcEdit = PlaceOf(GetDlgItem(hDlg, 11));
    // A point on the edit's left border, 4 pixels below its upper corner. The pixel one to the
    // left must still be the dialog, which pins the edge to the exact column.
    POINT ptEdit{rcEdit.left, rcEdit.top + 4};
    ClientToScreen(hDlg, &ptEdit);
    EXPECT_EQ(At(ptClient.x + 2, ptClient.y + 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(At(ptEdit.x, ptEdit.y), GetSysColor(COLOR_BTNFACE)) << "the edit's border";
    EXPECT_EQ(At(ptEdit.x - 1, ptEdit.y), GetSysColor(COLOR_BTNFACE)) << "just left of it";
}

TEST_F(DialogTest, WithoutAFontTheGuiFontGivesTheUnitsAndAMissingClassAPlaceholder) {
    DialogTemplate plain;
    ASSERT_TRUE(LoadDialogTemplate(TestModule(), kPlainDialog, &plain));
    HWND hDlg = Modeless(plain, hFrame);
    ASSERT_TRUE(hDlg) << "a control of an unknown class does not stop the dialog";
    LONG gui = GetDialogBaseUnits();
    // Without a font in the template the places must follow the GUI font, so these units come from
    // GetDialogBaseUnits and not from UnitsOf.
    SIZE units{LOWORD(gui), HIWORD(gui)};
    std::vector<INT> ids;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(h));
    // The placeholder with id 21 keeps its position between its neighbours.
    EXPECT_EQ(ids, (std::vector<INT>{20, 21, 22}));
    HWND hGhost = GetDlgItem(hDlg, 21);
    EXPECT_EQ(ClassOf(hGhost), WC_CONTROL_PLACEHOLDER);
    EXPECT_TRUE(SameRect(PlaceOf(hGhost), Pixels(units, plain.items[1])));
    char sz[16] = {};
    GetWindowTextA(hGhost, sz, 16);
    EXPECT_STREQ(sz, "Ghost");
    EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 20), FALSE), GetDlgItem(hDlg, 22))
        << "a placeholder is no tab stop";
}

// The component's pages: every control comes up in order at its place; a class that is
// not built yet stands as a placeholder, a built one as itself.
TEST_F(DialogTest, TheComponentsPagesComeUpWithEveryControl) {
    HMODULE hComponent = LoadLibraryA("testmod_component.dll");
    ASSERT_TRUE(hComponent);
    for (UINT id : {106u, 212u, 213u}) {
        DialogTemplate page;
        ASSERT_TRUE(LoadDialogTemplate(hComponent, id, &page)) << id;
        HWND hPage = Modeless(page, hFrame);
        ASSERT_TRUE(hPage) << id;
        EXPECT_EQ(GetParent(hPage), hFrame) << "a WS_CHILD page is a child";
        auto hFont =
            HFONT(HGDIOBJ(static_cast<std::uint32_t>(SendMessageA(hPage, WM_GETFONT, 0, 0))));
        SIZE units = UnitsOf(hFont);
        HWND hCtl = GetWindow(hPage, GW_CHILD);
        for (const DialogItemTemplate& item : page.items) {
            ASSERT_TRUE(hCtl) << id << ": control " << item.id;
            // An id of -1 in the template reads back from the control as the 16-bit value 0xFFFF.
            EXPECT_EQ(GetDlgCtrlID(hCtl), item.id == -1 ? 0xFFFF : item.id) << id;
            RECT rcPlace = Pixels(units, item);
            // A drop-down list's template height includes its list; the box keeps its
            // field's height.
            if (strcasecmp(item.className.c_str(), WC_COMBOBOX) == 0)
                rcPlace.bottom = rcPlace.top + (PlaceOf(hCtl).bottom - PlaceOf(hCtl).top);
            EXPECT_TRUE(SameRect(PlaceOf(hCtl), rcPlace)) << id << ": " << item.id;
            WNDCLASSA wc;
            // The expected class depends on what is registered at run time, so the test still
            // holds when a class that had a placeholder gets built. The placeholder's own class
            // doesn't count as built.
            bool bBuilt = GetClassInfoA(HINSTANCE(), item.className.c_str(), &wc) &&
                          item.className != WC_CONTROL_PLACEHOLDER;
            std::string strClass = ClassOf(hCtl);
            if (bBuilt)
                EXPECT_EQ(strcasecmp(strClass.c_str(), item.className.c_str()), 0) << item.id;
            else
                EXPECT_EQ(strClass, WC_CONTROL_PLACEHOLDER) << id << ": " << item.className;
            hCtl = GetWindow(hCtl, GW_HWNDNEXT);
        }
        EXPECT_FALSE(hCtl);
        // Each page is destroyed before the component that holds its template is unloaded.
        DestroyWindow(hPage);
    }
    FreeLibrary(hComponent);
}

TEST_F(DialogTest, InitDialogComesAfterTheControlsAndTrueFocusesTheFirstTabStop) {
    HWND hEditSeen;
    script.onMessage = [&](HWND hDlg, UINT uMsg, WPARAM, LPARAM) -> INT_PTR {
        if (uMsg == WM_INITDIALOG)
            hEditSeen = GetDlgItem(hDlg, 11);
        // TRUE for WM_INITDIALOG asks the dialog manager to set the focus itself.
        return uMsg == WM_INITDIALOG;
    };
    test.style |= WS_VISIBLE;
    HWND hDlg = Modeless(test, hFrame, 77);
    ASSERT_TRUE(hDlg);
    std::vector<Message> inits;
    for (const Message& m : script.log)
        if (m.uMsg == WM_INITDIALOG)
            inits.push_back(m);
    ASSERT_EQ(inits.size(), 1u);
    // wParam names the control that will get the focus if the procedure answers TRUE.
    EXPECT_EQ(inits[0].wParam, GetDlgItem(hDlg, 11).value) << "the first tab stop";
    EXPECT_EQ(inits[0].lParam, 77);
    EXPECT_EQ(hEditSeen, GetDlgItem(hDlg, 11)) << "the controls exist by then";
    EXPECT_EQ(script.log.front().uMsg, WM_SETFONT) << "the font comes first";
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 11));
    EXPECT_EQ(GetActiveWindow(), hDlg);

    // Deactivation keeps the focus control; activation gives it back.
    SetFocus(GetDlgItem(hDlg, 13));
    SetActiveWindow(hFrame);
    EXPECT_EQ(GetFocus(), hFrame);
    SetActiveWindow(hDlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 13));
}

TEST_F(DialogTest, InitDialogFalseLeavesTheFocusWhereTheProcedurePutIt) {
    script.onMessage = [&](HWND hDlg, UINT uMsg, WPARAM, LPARAM) -> INT_PTR {
        // FALSE tells the dialog manager that the procedure has placed the focus, so it must not
        // move it to the edit, 11.
        if (uMsg == WM_INITDIALOG)
            SetFocus(GetDlgItem(hDlg, 14));
        return FALSE;
    };
    INT iFocus = 0;
    EXPECT_EQ(Modal({[&] {
                  // Read inside the loop, because the dialog and its focus are gone when Modal
                  // returns.
                  iFocus = FocusId();
                  EndDialog(Dialog(), 5);
              }}),
              5);
    EXPECT_EQ(iFocus, 14);
}

// Each step checks where the last key left the focus, then presses the next one.
TEST_F(DialogTest, TabShiftTabAndArrowsMoveAsOnAClassicDesktop) {
    std::vector<INT> visited;
    // A step notes the focus first and presses its key last. The loop handles the key after the
    // step returns, so its effect shows only in the next step.
    auto note = [&] { visited.push_back(FocusId()); };
    std::vector<std::function<void()>> steps;
    // Each step must give the loop input, or its wait ends the run.
    for (int i = 0; i < 6; ++i)
        steps.push_back([&] { note(), screen.Key(VK_TAB); });
    steps.push_back([&] {
        note();
        screen.KeyDown(VK_SHIFT);
        screen.Key(VK_TAB);
        screen.KeyUp(VK_SHIFT);
    });
    // Puts the focus on check box 12 first, since the Shift+Tab before it left the focus in the
    // edit.
    steps.push_back([&] { note(), SetFocus(Item(12)), screen.Key(VK_DOWN); });
    steps.push_back([&] { note(), screen.Key(VK_DOWN); });
    steps.push_back([&] { note(), screen.Key(VK_DOWN); });
    steps.push_back([&] { note(), screen.Key(VK_UP); });
    steps.push_back([&] { note(), screen.Key(VK_RIGHT); });
    steps.push_back([&] {
        note();
        EXPECT_EQ(SendMessageA(Item(12), BM_GETCHECK, 0, 0), 0) << "arrows check nothing";
        EndDialog(Dialog(), 1);
    });
    Modal(std::move(steps));
    // Tab round the five tab stops and on; Shift+Tab back; arrows within the group of
    // check boxes, wrapping.
    std::vector<INT> expected{11, 12, 1, 2, 15, 11, 12, 11, 13, 14, 12, 14, 12};
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(Commands(script, HWND()).empty()) << "moving the focus clicks nothing";
}

TEST_F(DialogTest, EnterEscapeAndTheDefaultButton) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<INT> commands;
    };
    const Case cases[] = {
        {"Enter in the edit: the default button", [&] { screen.Key(VK_RETURN); }, {IDOK}},
        {"Enter on a push button: that button",
         [&] { SetFocus(Item(15)), screen.Key(VK_RETURN); },
         {15}},
        {"Escape: Cancel", [&] { screen.Key(VK_ESCAPE); }, {IDCANCEL}},
        {"a new default id",
         [&] { SendMessageA(Dialog(), DM_SETDEFID, 15, 0), screen.Key(VK_RETURN); },
         {15}},
        {"a disabled default button: nothing",
         [&] { EnableWindow(Item(IDOK), FALSE), screen.Key(VK_RETURN); },
         {}},
    };
    for (const Case& c : cases) {
        // The cases share one script, so the clicks of the case before have to go.
        script.log.clear();
        HWND hDlg;
        DWORD dwOkStyle = 0, dwApplyStyle = 0;
        // The first step presses the key, and the second runs once the loop has handled it. The
        // handler is empty, so neither IDOK nor IDCANCEL closes the dialog, and the styles can
        // still be read.
        Modal({[&] { hDlg = Dialog(), c.act(); },
               [&] {
                   dwOkStyle = static_cast<DWORD>(GetWindowLongPtrA(Item(IDOK), GWL_STYLE));
                   dwApplyStyle = static_cast<DWORD>(GetWindowLongPtrA(Item(15), GWL_STYLE));
                   EndDialog(Dialog(), 0);
               }});
        EXPECT_EQ(Commands(script, hDlg), c.commands) << c.name;
        if (std::strcmp(c.name, "a new default id") == 0) {
            // Setting a default id also moves the look: button 15 becomes the default type and OK
            // an ordinary one. The type is a number in the low bits and not a single flag, hence
            // the mask.
            EXPECT_EQ(dwApplyStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
            EXPECT_EQ(dwOkStyle & BS_TYPEMASK, BS_PUSHBUTTON);
        }
    }
}

TEST_F(DialogTest, MnemonicsFocusAfterALabelAndClickButtons) {
    std::vector<INT> focus;
    LRESULT gridCheck = -1;
    // From check box 12, the n of a label leads to the edit, 11. There g is ordinary text and the
    // focus stays; Alt+G moves to check box 13 and clicks it; Alt+A clicks button 15 without
    // moving the focus.
    Modal({[&] { SetFocus(Item(12)), screen.Text("n"); },         // a label: the next control
           [&] { focus.push_back(FocusId()), screen.Text("g"); }, // the edit takes the letter
           [&] { focus.push_back(FocusId()), AltKey('G'); },      // with Alt, the check box
           [&] {
               focus.push_back(FocusId());
               gridCheck = SendMessageA(Item(13), BM_GETCHECK, 0, 0);
               AltKey('A'); // a push button is clicked, the focus stays
           },
           [&] { focus.push_back(FocusId()), EndDialog(Dialog(), 0); }});
    EXPECT_EQ(focus, (std::vector<INT>{11, 11, 13, 13}));
    EXPECT_EQ(gridCheck, 1) << "the mnemonic clicked the check box";
    EXPECT_EQ(Commands(script, HWND()), (std::vector<INT>{13, 15}));
}

TEST_F(DialogTest, KeysForAPopupTheDialogOwnsReachThePopupUntouched) {
    HWND hPopup;
    INT iFocusAfter = 0;
    Modal({[&] {
               // Owned by the dialog but not its child, so its messages don't belong to the
               // dialog's keyboard handling.
               hPopup = windows.Create(WS_POPUP | WS_VISIBLE, {300, 300, 360, 360}, Dialog());
               windows.ClearLog();
               SetFocus(hPopup);
               screen.Key(VK_TAB);
               screen.Key(VK_ESCAPE);
           },
           [&] {
               iFocusAfter = GetFocus() == hPopup;
               // Dialog() would give the pop-up here, since the focus is in it, so the dialog is
               // found as its owner.
               HWND hDlg = GetWindow(hPopup, GW_OWNER);
               // Asks the dialog manager directly too, with a Tab key message addressed to the
               // pop-up.
               MSG msg{hPopup, WM_KEYDOWN, VK_TAB, 0, 0, {}};
               EXPECT_FALSE(IsDialogMessageA(hDlg, &msg)) << "not the dialog's";
               EndDialog(hDlg, 0);
           }});
    auto keys = windows.MessagesOf(hPopup, WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, VK_TAB);
    EXPECT_EQ(keys[1].wParam, VK_ESCAPE);
    EXPECT_EQ(iFocusAfter, 1);
    EXPECT_TRUE(Commands(script, HWND()).empty()) << "no Cancel for the pop-up's Escape";
}

// EndDialog of the outer dialog from inside the inner one ends the outer loop only once
// the inner one has returned.
TEST_F(DialogTest, NestedModalDialogsEachEndTheirOwnLoop) {
    HWND hOuter, hInner;
    INT_PTR innerResult = 0;
    bool bOuterEndedEarly = false;
    bool bFrameDisabled = false;
    // Runs in the outer loop and only posts command 99. The handler for that message then opens
    // the inner dialog from inside the outer loop.
    screen.WhenIdle([&] {
        hOuter = Dialog();
        bFrameDisabled = !IsWindowEnabled(hFrame);
        PostMessageA(hOuter, WM_COMMAND, 99, 0);
    });
    script.onMessage = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> INT_PTR {
        if (uMsg != WM_COMMAND || LOWORD(wParam) != 99)
            return FALSE;
        // Both steps are queued before the inner dialog starts, because the call that runs it
        // blocks until the second step ends it.
        screen.WhenIdle([&] {
            hInner = Dialog();
            EXPECT_NE(hInner, hOuter);
            // Only marks the outer dialog with result 7. Its loop is further down the call stack
            // and can't return before the inner call does.
            EndDialog(hOuter, 7);
            PostMessageA(hInner, WM_USER + 50, 0, 0); // input, so the loop waits again
        });
        screen.WhenIdle([&] {
            // The outer dialog must still be there and visible although it has been ended already.
            bOuterEndedEarly = !IsWindow(hOuter) || !IsWindowVisible(hOuter);
            EXPECT_EQ(Dialog(), hInner) << "the inner loop goes on";
            EndDialog(hInner, 3);
        });
        innerResult = DialogBoxIndirectParamA(TestModule(), &test, hDlg, ScriptProc, 0);
        return TRUE;
    };
    INT_PTR outerResult = DialogBoxIndirectParamA(TestModule(), &test, hFrame, ScriptProc, 0);
    EXPECT_EQ(innerResult, 3);
    EXPECT_EQ(outerResult, 7);
    EXPECT_FALSE(bOuterEndedEarly);
    EXPECT_TRUE(bFrameDisabled) << "the owner is disabled while the dialog runs";
    // By now the owner is enabled again, both dialogs are destroyed, and the frame is the active
    // window.
    EXPECT_TRUE(IsWindowEnabled(hFrame));
    EXPECT_FALSE(IsWindow(hOuter));
    EXPECT_FALSE(IsWindow(hInner));
    EXPECT_EQ(GetActiveWindow(), hFrame);
}

TEST_F(DialogTest, WithoutAParentTheActiveWindowOwnsTheDialog) {
    HWND hDlg = Modeless(test, HWND());
    EXPECT_EQ(GetWindow(hDlg, GW_OWNER), hFrame);
    HWND hOwnerSeen;
    bool bDisabled = false;
    script.log.clear();
    for (auto& step : std::vector<std::function<void()>>{[&] {
             hOwnerSeen = GetWindow(Dialog(), GW_OWNER);
             bDisabled = !IsWindowEnabled(hFrame);
             // A close request reaches the procedure as the IDCANCEL command, which the handler
             // below turns into the end of the dialog.
             screen.RequestClose(Dialog());
         }})
        screen.WhenIdle(step);
    script.onMessage = [&](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM) -> INT_PTR {
        if (uMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            EndDialog(hWnd, IDCANCEL);
        return uMsg == WM_COMMAND;
    };
    // Makes the frame active again, so that it becomes the owner of the modal dialog, and not the
    // modeless one created above.
    SetActiveWindow(hFrame);
    EXPECT_EQ(DialogBoxIndirectParamA(TestModule(), &test, HWND(), ScriptProc, 0), IDCANCEL)
        << "closing the window is Cancel";
    EXPECT_EQ(hOwnerSeen, hFrame);
    EXPECT_TRUE(bDisabled);
}

TEST_F(DialogTest, AControlParentPageJoinsTheTabAndGroupOrder) {
    test.style |= WS_VISIBLE;
    HWND hDlg = Modeless(test, hFrame);
    DialogTemplate page;
    ASSERT_TRUE(LoadDialogTemplate(TestModule(), kPage, &page));
    HWND hPage = Modeless(page, hDlg);
    ASSERT_TRUE(hPage);
    EXPECT_TRUE(GetWindowLongPtrA(hPage, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) << "DS_CONTROL";
    // Puts the page right after check box 14 and so before OK. Its place in the stacking order is
    // also its place in the tab and group order.
    SetWindowPos(hPage, GetDlgItem(hDlg, 14), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND hOne = GetDlgItem(hPage, 30), hTwo = GetDlgItem(hPage, 31);
    // Controls 13 and 14 are no tab stops, so Tab goes from 12 straight into the page, through 30
    // and 31, and out to OK.
    EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 12), FALSE), hOne);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hOne, FALSE), hTwo);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, hTwo, FALSE), GetDlgItem(hDlg, IDOK));
    EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, IDOK), TRUE), hTwo);
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, GetDlgItem(hDlg, 14), FALSE), hOne)
        << "the page's controls continue the group of check boxes";
    // The group is 12, 13, 14, 30, 31. Stepping on from 31 returns to 12, and stepping back from
    // 12 gives 31.
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, hTwo, FALSE), GetDlgItem(hDlg, 12)) << "and wrap in it";
    EXPECT_EQ(GetNextDlgGroupItem(hDlg, GetDlgItem(hDlg, 12), TRUE), hTwo);
    ShowWindow(hPage, SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, 12), FALSE), GetDlgItem(hDlg, IDOK))
        << "a hidden page takes no part";
}

TEST_F(DialogTest, IsDialogMessageTabsThroughAModelessDialog) {
    test.style |= WS_VISIBLE;
    script.onMessage = [](HWND, UINT uMsg, WPARAM, LPARAM) -> INT_PTR {
        return uMsg == WM_INITDIALOG;
    };
    HWND hDlg = Modeless(test, hFrame);
    ASSERT_EQ(GetFocus(), GetDlgItem(hDlg, 11));
    // A hand-made message takes the place of a message loop. TRUE means the dialog has used it up,
    // and a loop must then not dispatch it.
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(IsDialogMessageA(hDlg, &msg));
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 12));
    // The frame owns the dialog but isn't part of it, so its Tab key is left alone and the focus
    // stays at 12.
    MSG other{hFrame, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(IsDialogMessageA(hDlg, &other));
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, 12));
    EXPECT_TRUE(EndDialog(hDlg, 4));
    // EndDialog leaves the destroying to the modal loop. A modeless dialog has none, so its window
    // lives on until DestroyWindow.
    EXPECT_TRUE(IsWindow(hDlg)) << "a modeless dialog is only marked";
    EXPECT_FALSE(EndDialog(hFrame, 4)) << "no dialog";
}

} // namespace
