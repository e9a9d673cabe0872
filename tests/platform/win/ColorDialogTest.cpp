// The colour dialog with real input on the headless screen: picking in the grids with
// the mouse and the keys, OK and Cancel, CC_RGBINIT, the full part's field, bar and
// edit boxes kept in step, custom colours written back, CC_FULLOPEN and
// CC_PREVENTFULLOPEN, and a few pixels of its look. With GYRO_COLOR_DIALOG_PNG set to a
// path, one test writes a picture of the open dialog there.
#include "WinTestSupport.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/win/ColorSpace.h"
#include "platform/win/ColorWells.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

using namespace gyro::wintest;
using gyro::win::CGM_GETCOLOR;
using gyro::win::CGM_GETCURSEL;
using gyro::win::Hsl;

namespace {

using CustomColors = std::array<COLORREF, kCustomColorCount>;

// Fixture for the dialog tests. A test fills cc and perhaps custom, hands a list of steps to Run,
// and checks the result once the dialog has closed. The static helpers look up controls in the
// dialog that is open at that moment, so they belong inside steps.
class ColorDialogTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {10, 10, 630, 470});
        SetActiveWindow(hFrame);
        // White in each slot lets a test tell a slot the dialog has written from one left alone.
        custom.fill(RGB(255, 255, 255));
        cc.hwndOwner = hFrame;
        // The dialog gets a pointer to the fixture's own array, so what it writes back on OK can
        // be read straight from custom.
        cc.lpCustColors = custom.data();
    }

    // Runs the dialog; the steps run one by one while its loop waits, each seeing the
    // input of the step before processed.
    BOOL Run(std::vector<std::function<void()>> steps) {
        // The steps are queued first because ChooseColorA does not return until the dialog closes.
        // One of them, normally the last, must therefore close it with OK, Cancel, Return or
        // Escape, or Run hangs. Steps may capture the test's locals by reference, since those
        // outlive the call.
        for (auto& step : steps)
            screen.WhenIdle(step);
        return ChooseColorA(&cc);
    }

    // Finds the dialog as the top-level window above the focus, so no handle needs to be passed
    // around. This holds while the focus is inside the dialog; after Run it would give some other
    // window or none.
    static HWND Dialog() { return GetAncestor(GetFocus(), GA_ROOT); }
    static HWND Item(INT iId) { return GetDlgItem(Dialog(), iId); }
    static INT FocusId() { return GetDlgCtrlID(GetFocus()); }
    static LRESULT Send(INT iId, UINT uMsg, WPARAM wParam = 0) {
        return SendMessageA(Item(iId), uMsg, wParam, 0);
    }
    // Text that is not a number, or an empty box, reads as 0 because of atoi.
    // ABoxLeftWithoutANumberShowsItsValueAgain counts on this.
    static INT EditValue(INT iId) {
        char sz[16] = {};
        GetDlgItemTextA(Dialog(), iId, sz, sizeof sz);
        return std::atoi(sz);
    }
    static Hsl EditHsl() {
        return Hsl{EditValue(IDC_COLOR_HUE), EditValue(IDC_COLOR_SAT), EditValue(IDC_COLOR_LUM)};
    }
    // The BYTE casts keep the low eight bits: a box still showing 999 would read as 231, not 255,
    // so a comparison with 255 also proves that the box was corrected.
    static COLORREF EditRgb() {
        return RGB(BYTE(EditValue(IDC_COLOR_RED)), BYTE(EditValue(IDC_COLOR_GREEN)),
                   BYTE(EditValue(IDC_COLOR_BLUE)));
    }
    // Turns a point in the control's client area into screen coordinates, which the simulated
    // mouse and the pixel reads take.
    static POINT OnScreen(INT iId, POINT pt) {
        ClientToScreen(Item(iId), &pt);
        return pt;
    }
    void ClickAt(INT iId, POINT pt) {
        POINT ptScreen = OnScreen(iId, pt);
        screen.Click(ptScreen.x, ptScreen.y);
    }
    // The centre of cell i of a grid of eight columns.
    static POINT CellCentre(INT iGrid, INT i, INT iRows) {
        // Cells are numbered row by row from 0, so cell 13 is column 5 of row 1. A client
        // rectangle starts at 0,0, which makes right and bottom the width and height to divide.
        RECT rc;
        GetClientRect(Item(iGrid), &rc);
        INT cx = rc.right / 8, cy = rc.bottom / iRows;
        return POINT{(i % 8) * cx + cx / 2, (i / 8) * cy + cy / 2};
    }
    void ClickCell(INT iGrid, INT i) {
        // The basic grid has 6 rows, 48 cells; any other id is taken to be the custom grid with 2
        // rows, 16 cells.
        ClickAt(iGrid, CellCentre(iGrid, i, iGrid == IDC_COLOR_BASIC ? 6 : 2));
    }
    // The field's and the bar's colours start inside their sunken well.
    static RECT Inside(INT iId) {
        RECT rc;
        GetClientRect(Item(iId), &rc);
        // Takes the width of the well's edge off all four sides. As right and bottom are
        // exclusive, the last coloured pixel is at right - 1 and bottom - 1.
        INT w = gyro::gfx::EdgeWidth(gyro::gfx::Edge::Well);
        InflateRect(&rc, -w, -w);
        return rc;
    }
    // Replaces a box's content as a user would: a click in the middle gives it the focus, Ctrl+A
    // selects the old text and the new text overwrites it. An empty pszText types nothing and
    // leaves the old text selected, so a Backspace afterwards clears the box.
    void Type(INT iId, const char* pszText) {
        RECT rc;
        GetClientRect(Item(iId), &rc);
        ClickAt(iId, POINT{rc.right / 2, rc.bottom / 2});
        screen.KeyDown(VK_CONTROL);
        screen.Key('A');
        screen.KeyUp(VK_CONTROL);
        screen.Text(pszText);
    }
    // The field stands for the whole full part: its visibility decides whether the dialog counts
    // as open to full width.
    static bool IsFull() { return IsWindowVisible(Item(IDC_COLOR_FIELD)) != FALSE; }

    HWND hFrame;
    CustomColors custom{};
    CHOOSECOLORA cc;
};

TEST_F(ColorDialogTest, ABasicColourClickedAndOkIsTheResult) {
    // A colour that differs from the expected blue, so the final check cannot pass on an untouched
    // result.
    cc.rgbResult = RGB(1, 2, 3);
    BOOL bOk = Run({[&] { ClickCell(IDC_COLOR_BASIC, 13); },
                    [&] {
                        // Asked in a second step because the click is processed after the first
                        // one returns. Cell 13 is pure blue, the colour expected below.
                        EXPECT_EQ(Send(IDC_COLOR_BASIC, CGM_GETCURSEL), 13);
                        EXPECT_FALSE(IsFull());
                        ClickAt(IDOK, POINT{5, 5});
                    }});
    EXPECT_TRUE(bOk);
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
    EXPECT_EQ(custom[0], RGB(255, 255, 255)) << "the custom colours come back as they were";
}

TEST_F(ColorDialogTest, TheKeysMoveThroughTheGridAndTabThroughTheParts) {
    std::vector<INT> focus;
    BOOL bOk = Run({[&] {
                        focus.push_back(FocusId());
                        // With eight columns the selection goes from 0 to 8, then 9, then 1, and
                        // the last Up leaves it at 1 because there is no row above.
                        screen.Key(VK_DOWN);  // from the first cell to the one below
                        screen.Key(VK_RIGHT); // and on to its right
                        screen.Key(VK_UP);
                        screen.Key(VK_UP); // stops at the top row
                    },
                    [&] {
                        EXPECT_EQ(Send(IDC_COLOR_BASIC, CGM_GETCURSEL), 1);
                        // Four Tabs lead from the basic grid to Cancel, and the same number with
                        // Shift held leads back.
                        for (INT i = 0; i < 4; ++i)
                            screen.Key(VK_TAB);
                    },
                    [&] {
                        focus.push_back(FocusId());
                        screen.KeyDown(VK_SHIFT);
                        for (INT i = 0; i < 4; ++i)
                            screen.Key(VK_TAB);
                        screen.KeyUp(VK_SHIFT);
                    },
                    [&] {
                        focus.push_back(FocusId());
                        // Cell 1 must still be selected after the trip through the other controls
                        // for this to land on cell 2. Return then accepts the dialog although the
                        // focus is in a grid, not on OK.
                        screen.Key(VK_RIGHT);
                        screen.Key(VK_RETURN);
                    }});
    EXPECT_TRUE(bOk);
    EXPECT_EQ(focus, (std::vector<INT>{IDC_COLOR_BASIC, IDCANCEL, IDC_COLOR_BASIC}));
    EXPECT_EQ(cc.rgbResult, RGB(255, 255, 128)) << "row 0, cell 2";
}

TEST_F(ColorDialogTest, CancelAndEscapeChangeNothing) {
    // Both ways of giving up run in one test, so the inputs are set again for each round.
    for (bool bEscape : {false, true}) {
        cc.rgbResult = RGB(1, 2, 3);
        // The Add button is part of the full part, which has to be open for the click on it to
        // land.
        cc.Flags = CC_FULLOPEN;
        BOOL bOk =
            Run({[&] { ClickCell(IDC_COLOR_BASIC, 8); },
                 [&] {
                     ClickAt(IDC_COLOR_ADD, POINT{5, 5});
                 },
                 [&] {
                     // Shows that the dialog's own slot 0 really turned red. Without this, finding
                     // custom[0] still white afterwards would not prove that Cancel discarded
                     // anything.
                     EXPECT_EQ(Send(IDC_COLOR_CUSTOM, CGM_GETCOLOR, 0), LRESULT(RGB(255, 0, 0)));
                     if (bEscape)
                         screen.Key(VK_ESCAPE);
                     else
                         ClickAt(IDCANCEL, POINT{5, 5});
                 }});
        EXPECT_FALSE(bOk) << bEscape;
        EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3)) << bEscape;
        EXPECT_EQ(custom[0], RGB(255, 255, 255)) << bEscape;
    }
}

TEST_F(ColorDialogTest, RgbInitStartsOnTheColourAndSelectsItWhereItIs) {
    custom[3] = RGB(10, 20, 30);
    // The cell expected to be selected in each grid, with -1 for no selection. The three cases put
    // the colour in the basic grid, in the custom grid and in neither.
    struct Case {
        COLORREF cr;
        INT iBasic;
        INT iCustom;
    };
    for (Case c :
         {Case{RGB(0, 0, 128), 29, -1}, Case{RGB(10, 20, 30), -1, 3}, Case{RGB(1, 2, 3), -1, -1}}) {
        cc.rgbResult = c.cr;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        BOOL bOk = Run({[&] {
            EXPECT_EQ(Send(IDC_COLOR_BASIC, CGM_GETCURSEL), c.iBasic);
            EXPECT_EQ(Send(IDC_COLOR_CUSTOM, CGM_GETCURSEL), c.iCustom);
            // The boxes must show the starting colour even when no cell matches it, as with RGB(1,
            // 2, 3).
            EXPECT_EQ(EditRgb(), c.cr);
            EXPECT_EQ(EditHsl(), gyro::win::RgbToHsl(c.cr));
            screen.Key(VK_RETURN);
        }});
        EXPECT_TRUE(bOk);
        // Accepting without a change must give back exactly the colour passed in.
        EXPECT_EQ(cc.rgbResult, c.cr);
    }
}

TEST_F(ColorDialogTest, DefineOpensTheFullPartUnlessPrevented) {
    struct Case {
        DWORD dwFlags;
        bool bFullAtStart;
        bool bFullAfterClick;
    };
    // The last case sets both flags and expects the part to stay closed: CC_PREVENTFULLOPEN wins
    // over CC_FULLOPEN.
    for (Case c : {Case{0, false, true}, Case{CC_FULLOPEN, true, true},
                   Case{CC_PREVENTFULLOPEN, false, false},
                   Case{CC_FULLOPEN | CC_PREVENTFULLOPEN, false, false}}) {
        cc.Flags = c.dwFlags;
        // Lives outside the steps because the first one measures the width and the second compares
        // with it.
        LONG cxBasic = 0;
        Run({[&] {
                 EXPECT_EQ(IsFull(), c.bFullAtStart) << c.dwFlags;
                 // The Define button is enabled when there is something left to open: with flags 0
                 // it is, but not when the part is already open or is prevented.
                 EXPECT_EQ(IsWindowEnabled(Item(IDC_COLOR_DEFINE)) != FALSE,
                           !c.bFullAtStart && !(c.dwFlags & CC_PREVENTFULLOPEN))
                     << c.dwFlags;
                 RECT rc, rcOwner;
                 GetWindowRect(Dialog(), &rc);
                 GetWindowRect(hFrame, &rcOwner);
                 cxBasic = rc.right - rc.left;
                 // Left plus right is twice the centre, so comparing the sums avoids halving; a
                 // difference of 2 means one pixel off centre.
                 EXPECT_NEAR(rc.left + rc.right, rcOwner.left + rcOwner.right, 2)
                     << "centred over the owner at either width";
                 // Clicked in all four cases, also where the button is disabled, and there the
                 // click must change nothing.
                 ClickAt(IDC_COLOR_DEFINE, POINT{5, 5});
             },
             [&] {
                 EXPECT_EQ(IsFull(), c.bFullAfterClick) << c.dwFlags;
                 RECT rc, rcBar;
                 GetWindowRect(Dialog(), &rc);
                 GetWindowRect(Item(IDC_COLOR_LUMINOSITY), &rcBar);
                 if (c.bFullAfterClick) {
                     EXPECT_GT(rc.right, rcBar.right) << "the dialog holds the full part";
                     EXPECT_FALSE(IsWindowEnabled(Item(IDC_COLOR_DEFINE)));
                 } else {
                     EXPECT_EQ(rc.right - rc.left, cxBasic);
                     // In the narrow dialog the bar's window still has its place, beyond the
                     // dialog's right edge.
                     EXPECT_LT(rc.right, rcBar.left) << "the full part is outside";
                 }
                 // The focus moves to the hue box when the click opened the part; a part open from
                 // the start is not checked for this.
                 if (c.bFullAfterClick && !c.bFullAtStart) {
                     EXPECT_EQ(FocusId(), IDC_COLOR_HUE);
                 }
                 screen.Key(VK_ESCAPE);
             }});
    }
}

TEST_F(ColorDialogTest, FieldAndBarClicksGiveKnownColours) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(0, 255, 0); // luminosity 120 for the field's points
    // A click on one corner of the field or the bar, and what the boxes must show after it.
    struct Case {
        INT iId;
        bool bRight;
        bool bBottom;
        Hsl hsl;
        COLORREF cr;
    };
    // The order matters, as each click builds on the colour before it. The field sets hue from
    // left to right and saturation from top to bottom and keeps the luminosity; the bar sets the
    // luminosity alone. The fifth case goes back to red so that the bar starts from hue 0 and
    // saturation 240. These stay in the boxes even at white and black, where RgbToHsl would give
    // saturation 0.
    const Case cases[] = {
        {IDC_COLOR_FIELD, false, false, {0, 240, 120}, RGB(255, 0, 0)},
        {IDC_COLOR_FIELD, true, false, {239, 240, 120}, RGB(255, 0, 6)},
        {IDC_COLOR_FIELD, false, true, {0, 0, 120}, RGB(128, 128, 128)},
        {IDC_COLOR_FIELD, true, true, {239, 0, 120}, RGB(128, 128, 128)},
        {IDC_COLOR_FIELD, false, false, {0, 240, 120}, RGB(255, 0, 0)},
        {IDC_COLOR_LUMINOSITY, false, false, {0, 240, 240}, RGB(255, 255, 255)},
        {IDC_COLOR_LUMINOSITY, false, true, {0, 240, 0}, RGB(0, 0, 0)},
    };
    std::vector<std::function<void()>> steps;
    const Case* pLast = nullptr;
    for (const Case& c : cases) {
        // pLast is captured by value so that each step keeps the case before its own; by reference
        // they would all see the last one. c refers to an element of cases, which outlives the
        // steps.
        steps.push_back([&, pLast] {
            if (pLast) {
                EXPECT_EQ(EditHsl(), pLast->hsl) << pLast - cases;
                EXPECT_EQ(EditRgb(), pLast->cr) << pLast - cases;
            }
            RECT rc = Inside(c.iId);
            ClickAt(c.iId,
                    POINT{c.bRight ? rc.right - 1 : rc.left, c.bBottom ? rc.bottom - 1 : rc.top});
        });
        pLast = &c;
    }
    // No click follows the last case, so a step of its own checks it and closes the dialog. By the
    // time it runs, pLast has its final value.
    steps.push_back([&] {
        EXPECT_EQ(EditHsl(), pLast->hsl);
        EXPECT_EQ(EditRgb(), pLast->cr);
        screen.Key(VK_RETURN);
    });
    EXPECT_TRUE(Run(steps));
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 0));
}

TEST_F(ColorDialogTest, MnemonicsReachTheParts) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(128, 0, 0);
    // Presses a letter with Alt held down, and lets Alt go so that the next key is a plain one.
    auto Alt = [&](UINT uVk) {
        screen.KeyDown(VK_MENU);
        screen.Key(uVk);
        screen.KeyUp(VK_MENU);
    };
    std::vector<INT> focus;
    // Each step notes where the previous mnemonic put the focus, then sends the next. Moving into
    // a grid this way must not pick a colour, or the Add at the end would not store RGB(128, 0,
    // 0).
    BOOL bOk = Run({[&] { Alt('C'); },
                    [&] {
                        focus.push_back(FocusId());
                        Alt('R');
                    },
                    [&] {
                        focus.push_back(FocusId());
                        Alt('E');
                    },
                    [&] {
                        focus.push_back(FocusId());
                        Alt('B');
                    },
                    [&] {
                        focus.push_back(FocusId());
                        Alt('A'); // clicks "Add to Custom Colors"
                    },
                    [&] { screen.Key(VK_RETURN); }});
    EXPECT_TRUE(bOk);
    EXPECT_EQ(focus,
              (std::vector<INT>{IDC_COLOR_CUSTOM, IDC_COLOR_RED, IDC_COLOR_HUE, IDC_COLOR_BASIC}));
    EXPECT_EQ(custom[0], RGB(128, 0, 0));
}

TEST_F(ColorDialogTest, ADragAcrossTheFieldFollowsThePointer) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(255, 0, 0);
    Run({[&] {
             RECT rc = Inside(IDC_COLOR_FIELD);
             POINT ptFrom = OnScreen(IDC_COLOR_FIELD, POINT{rc.left, rc.top});
             // 40 pixels past the bottom right corner, so the position has to be limited in both
             // directions: hue to 239 and saturation to 0.
             POINT ptTo = OnScreen(IDC_COLOR_FIELD, POINT{rc.right + 40, rc.bottom + 40});
             screen.MouseDown(ptFrom.x, ptFrom.y);
             screen.MouseMove(ptTo.x, ptTo.y); // beyond the field: held at its corner
         },
         [&] {
             EXPECT_EQ(EditHsl(), (Hsl{239, 0, 120}));
             // The capture is what brings mouse moves outside the field to it; it must be held
             // during the drag and given up when the button is released.
             EXPECT_EQ(GetCapture(), Item(IDC_COLOR_FIELD));
             screen.MouseUp(0, 0);
         },
         [&] {
             EXPECT_EQ(GetCapture(), HWND());
             screen.Key(VK_ESCAPE);
         }});
}

TEST_F(ColorDialogTest, TypingOneModelUpdatesTheOther) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(0, 0, 0);
    struct Case {
        INT iId;
        const char* pszText;
        Hsl hsl;
        COLORREF cr;
    };
    // Each entry changes one box and keeps the others from the entry before. Red, then green 255,
    // gives yellow at hue 40; red 0 leaves green at hue 80. Saturation 0 makes a grey yet hue 160
    // stays in its box. Blue 999 counts as 255, which makes RGB(191, 191, 255) with luminosity
    // (191 + 255) * 240 / 510, about 210.
    const Case cases[] = {
        {IDC_COLOR_RED, "255", {0, 240, 120}, RGB(255, 0, 0)},
        {IDC_COLOR_GREEN, "255", {40, 240, 120}, RGB(255, 255, 0)},
        {IDC_COLOR_RED, "0", {80, 240, 120}, RGB(0, 255, 0)},
        {IDC_COLOR_HUE, "160", {160, 240, 120}, RGB(0, 0, 255)},
        {IDC_COLOR_LUM, "180", {160, 240, 180}, RGB(128, 128, 255)},
        {IDC_COLOR_SAT, "0", {160, 0, 180}, RGB(191, 191, 191)},
        {IDC_COLOR_BLUE, "999", {160, 240, 210}, RGB(191, 191, 255)}, // shown as 255
        {IDC_COLOR_HUE, "300", {239, 240, 210}, RGB(255, 191, 193)},  // shown as 239
    };
    // Each step checks what the one before typed (a step must give input, or the
    // dialog's loop has nothing to wait for).
    std::vector<std::function<void()>> steps;
    const Case* pLast = nullptr;
    for (const Case& c : cases) {
        // As in the field and bar test, pLast is copied so that each step checks the entry before
        // its own.
        steps.push_back([&, pLast] {
            if (pLast) {
                EXPECT_EQ(EditHsl(), pLast->hsl) << pLast->pszText;
                EXPECT_EQ(EditRgb(), pLast->cr) << pLast->pszText;
            }
            Type(c.iId, c.pszText);
        });
        pLast = &c;
    }
    steps.push_back([&] {
        EXPECT_EQ(EditHsl(), pLast->hsl);
        EXPECT_EQ(EditRgb(), pLast->cr);
        EXPECT_EQ(EditValue(IDC_COLOR_HUE), 239) << "the box shows the value it stands for";
        screen.Key(VK_RETURN);
    });
    EXPECT_TRUE(Run(steps));
    EXPECT_EQ(cc.rgbResult, RGB(255, 191, 193));
}

TEST_F(ColorDialogTest, ABoxLeftWithoutANumberShowsItsValueAgain) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(10, 20, 30);
    // The x reads as 0 through EditValue, but the dialog keeps green at 20, as the last step
    // shows.
    BOOL bOk = Run({[&] { Type(IDC_COLOR_GREEN, "x"); },
                    [&] {
                        EXPECT_EQ(EditRgb(), RGB(10, 0, 30)) << "while typing, the box has an x";
                        // Clicking into the red box takes the focus from green. The empty text
                        // just selects what red holds, and the Backspace deletes it.
                        Type(IDC_COLOR_RED, "");
                        screen.Key(VK_BACK);
                    },
                    [&] { screen.Key(VK_TAB); },
                    [&] {
                        EXPECT_EQ(FocusId(), IDC_COLOR_GREEN);
                        // The Tab out of the empty red box restored its 10 without the user typing
                        // it.
                        EXPECT_EQ(EditValue(IDC_COLOR_RED), 10);
                        screen.Key(VK_TAB);
                    },
                    [&] {
                        EXPECT_EQ(EditRgb(), RGB(10, 20, 30));
                        screen.Key(VK_RETURN);
                    }});
    EXPECT_TRUE(bOk);
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
}

TEST_F(ColorDialogTest, AddedCustomColoursAreWrittenBackOnOk) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    cc.rgbResult = RGB(0, 0, 255);
    // A colour other than white in the last slot, so that picking it at the end gives a result no
    // other step could produce.
    custom[15] = RGB(9, 9, 9);
    BOOL bOk = Run({[&] {
                        ClickAt(IDC_COLOR_ADD, POINT{5, 5});
                    }, // the first slot in turn
                    [&] { ClickCell(IDC_COLOR_BASIC, 11); },
                    [&] {
                        ClickAt(IDC_COLOR_ADD, POINT{5, 5});
                    },                                       // the next one
                    [&] { ClickCell(IDC_COLOR_CUSTOM, 5); }, // the target, white
                    [&] { Type(IDC_COLOR_RED, "0"); },
                    [&] {
                        // Typing a new red value changes the colour but must not drop the selected
                        // custom cell, since Add writes into that cell. White with red 0 is RGB(0,
                        // 255, 255).
                        EXPECT_EQ(Send(IDC_COLOR_CUSTOM, CGM_GETCURSEL), 5) << "still the target";
                        ClickAt(IDC_COLOR_ADD, POINT{5, 5});
                    },
                    [&] { ClickCell(IDC_COLOR_BASIC, 10); },
                    [&] {
                        // With no custom cell selected, Add goes back to filling slots in turn.
                        // The earlier Add into slot 5 did not move that turn, so yellow goes to
                        // slot 2 and slot 6 stays white.
                        EXPECT_EQ(Send(IDC_COLOR_CUSTOM, CGM_GETCURSEL), -1)
                            << "one selection over both grids";
                        ClickAt(IDC_COLOR_ADD, POINT{5, 5});
                    },
                    [&] { ClickCell(IDC_COLOR_CUSTOM, 15); },
                    [&] {
                        ClickAt(IDOK, POINT{5, 5});
                    }});
    EXPECT_TRUE(bOk);
    EXPECT_EQ(custom[0], RGB(0, 0, 255));
    EXPECT_EQ(custom[1], RGB(0, 255, 0));
    EXPECT_EQ(custom[2], RGB(255, 255, 0)) << "in turn after the green";
    EXPECT_EQ(custom[5], RGB(0, 255, 255)) << "the white cell redefined";
    EXPECT_EQ(custom[6], RGB(255, 255, 255));
    EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9)) << "a custom cell picked last";

    // The process keeps them: a dialog without an array of its own starts from them.
    cc.lpCustColors = nullptr;
    cc.Flags = CC_RGBINIT;
    // Yellow is now both basic cell 10 and custom slot 2; the basic cell is the one expected to be
    // selected.
    cc.rgbResult = RGB(255, 255, 0);
    EXPECT_TRUE(Run({[&] {
        EXPECT_EQ(Send(IDC_COLOR_CUSTOM, CGM_GETCOLOR, 1), LRESULT(RGB(0, 255, 0)));
        EXPECT_EQ(Send(IDC_COLOR_BASIC, CGM_GETCURSEL), 10);
        screen.Key(VK_RETURN);
    }}));
}

TEST_F(ColorDialogTest, AWrongStructSizeIsRefused) {
    // ChooseColorA is called directly, with no steps queued, because it must return FALSE before a
    // dialog opens. The null pointer is refused in the same way, and the result is left as it was.
    cc.lStructSize = sizeof(CHOOSECOLORA) - 4;
    cc.rgbResult = RGB(1, 2, 3);
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
}

TEST_F(ColorDialogTest, ItsPartsShowTheirColours) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // This is basic cell 28, row 3 and column 4, used for the selection ring below. Its luminosity
    // is 60.
    cc.rgbResult = RGB(0, 128, 128);
    custom[2] = RGB(10, 200, 30);
    // Reads a pixel of the screen at a point given in a control's client area.
    auto PixelIn = [&](INT iId, POINT pt) {
        POINT ptScreen = OnScreen(iId, pt);
        return At(ptScreen.x, ptScreen.y);
    };
    Run({[&] {
        EXPECT_EQ(PixelIn(IDC_COLOR_BASIC, CellCentre(IDC_COLOR_BASIC, 8, 6)), RGB(255, 0, 0));
        // The last cell, row 5 and column 7, shows that the grid is painted to its end.
        EXPECT_EQ(PixelIn(IDC_COLOR_BASIC, CellCentre(IDC_COLOR_BASIC, 47, 6)), RGB(224, 224, 224));
        EXPECT_EQ(PixelIn(IDC_COLOR_CUSTOM, CellCentre(IDC_COLOR_CUSTOM, 2, 2)), RGB(10, 200, 30));
        RECT rcSample;
        GetClientRect(Item(IDC_COLOR_SAMPLE), &rcSample);
        EXPECT_EQ(PixelIn(IDC_COLOR_SAMPLE, POINT{rcSample.right / 2, rcSample.bottom / 2}),
                  RGB(0, 128, 128));
        RECT rc = Inside(IDC_COLOR_FIELD);
        // Full red here means the field is drawn at luminosity 120, not at the current colour's
        // 60; the grey at the bottom is saturation 0 at the same luminosity.
        EXPECT_EQ(PixelIn(IDC_COLOR_FIELD, POINT{rc.left, rc.top}), RGB(255, 0, 0));
        EXPECT_EQ(PixelIn(IDC_COLOR_FIELD, POINT{rc.left, rc.bottom - 1}), RGB(128, 128, 128));
        RECT rcBar;
        GetClientRect(Item(IDC_COLOR_LUMINOSITY), &rcBar);
        // Measured from the whole client area, not from Inside: 4 pixels in from the left, and two
        // rows from the top and the bottom, since bottom - 1 is the last row.
        EXPECT_EQ(PixelIn(IDC_COLOR_LUMINOSITY, POINT{rcBar.left + 4, rcBar.top + 2}),
                  RGB(255, 255, 255));
        EXPECT_EQ(PixelIn(IDC_COLOR_LUMINOSITY, POINT{rcBar.left + 4, rcBar.bottom - 3}),
                  RGB(0, 0, 0));

        // The selected cell is ringed in the text colour.
        RECT rcGrid;
        GetClientRect(Item(IDC_COLOR_BASIC), &rcGrid);
        POINT ptCell = CellCentre(IDC_COLOR_BASIC, 28, 6);
        INT cx = rcGrid.right / 8;
        EXPECT_EQ(Send(IDC_COLOR_BASIC, CGM_GETCURSEL), 28);
        // Half a cell left of the centre is the cell's edge, and one pixel further in lies the
        // ring.
        EXPECT_EQ(PixelIn(IDC_COLOR_BASIC, POINT{ptCell.x - cx / 2 + 1, ptCell.y}),
                  GetSysColor(COLOR_WINDOWTEXT));
        screen.Key(VK_ESCAPE);
    }});
}

// GYRO_COLOR_DIALOG_PNG=<path> writes the open dialog there: how the picture in
// platform/win/README.md is made.
TEST_F(ColorDialogTest, WritesAPictureWhenAsked) {
    const char* pszPath = std::getenv("GYRO_COLOR_DIALOG_PNG");
    // Without the variable the test is skipped, so an ordinary run writes no file.
    if (!pszPath)
        GTEST_SKIP() << "set GYRO_COLOR_DIALOG_PNG to a path";
    custom[0] = RGB(255, 160, 64);
    custom[1] = RGB(40, 90, 160);
    custom[2] = RGB(64, 160, 96);
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // The same colour as custom[2], so the picture opens on a colour the custom grid holds.
    cc.rgbResult = RGB(64, 160, 96);
    Run({[&] {
        // Saved from inside a step, as the window exists only while the dialog's loop runs.
        EXPECT_TRUE(screen.SaveWindowPng(Dialog(), pszPath));
        screen.Key(VK_ESCAPE);
    }});
}

// Checks the conversions without a dialog. Hue wraps at 240, while saturation and luminosity run
// from 0 to 240, so the pure colours lie 40 apart in hue. Greys have hue and saturation 0.
TEST(ColorSpace, KnownColoursBothWays) {
    struct Case {
        COLORREF cr;
        Hsl hsl;
    };
    for (Case c : {Case{RGB(255, 0, 0), {0, 240, 120}}, Case{RGB(255, 255, 0), {40, 240, 120}},
                   Case{RGB(0, 255, 0), {80, 240, 120}}, Case{RGB(0, 255, 255), {120, 240, 120}},
                   Case{RGB(0, 0, 255), {160, 240, 120}}, Case{RGB(255, 0, 255), {200, 240, 120}},
                   Case{RGB(255, 255, 255), {0, 0, 240}}, Case{RGB(0, 0, 0), {0, 0, 0}},
                   Case{RGB(128, 128, 128), {0, 0, 120}}, Case{RGB(128, 0, 0), {0, 240, 60}}}) {
        // The entries are ones that survive rounding both ways: RGB(128, 0, 0) has luminosity 128
        // * 240 / 510, about 60, and converts back to 128.
        EXPECT_EQ(gyro::win::RgbToHsl(c.cr), c.hsl) << std::hex << c.cr;
        EXPECT_EQ(gyro::win::HslToRgb(c.hsl), c.cr) << std::hex << c.cr;
    }
    // Hue 320 wraps to 80, green, and saturation 300 is held at 240. This differs from the hue
    // box, where a typed 300 becomes 239.
    EXPECT_EQ(gyro::win::HslToRgb({240 + 80, 300, 120}), RGB(0, 255, 0)) << "wraps and clamps";
    // Luminosity -5 is held at 0, which is black whatever the hue.
    EXPECT_EQ(gyro::win::HslToRgb({-80, 240, -5}), RGB(0, 0, 0));
    // A negative hue wraps too: -80 + 240 is 160, blue.
    EXPECT_EQ(gyro::win::HslToRgb({-80, 240, 120}), RGB(0, 0, 255));
}

} // namespace
