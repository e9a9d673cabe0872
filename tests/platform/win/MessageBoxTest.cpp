// MessageBox: each button set answered by real keys and clicks, the Escape rules, the
// focus and owner, the text wrapped into a box that grows with it, the icons' pixels.
#include "WinTestSupport.h"

#include "platform/gfx/Surface.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace gyro::wintest;

namespace {

using Step = std::function<void(HWND hBox)>;

// The result is in screen coordinates, the same ones that ClickButton hands to screen.Click. The
// halves are whole numbers, so an odd sum loses half a pixel.
POINT CentreOf(HWND hWnd) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

RECT ScreenRectOf(HWND hWnd) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    return rc;
}

// The bottom edge lies just outside the rectangle, so the difference is the number of pixel rows
// without adding one.
INT Height(const RECT& rc) {
    return rc.bottom - rc.top;
}

class MessageBoxTest : public WinTest {
protected:
    void SetUp() override {
        // The frame has to be visible and active before a box is shown. It is the default owner in
        // Run, and the box given no owner is expected to choose it because it is the active
        // window.
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {40, 30, 600, 450});
        SetActiveWindow(hFrame);
    }
    // Finds the box through the focus: a button inside it has the focus, and the root above that
    // button is the box. This works only while the focus is in the box, so it is called inside a
    // step and not before the box is shown.
    static HWND Box() { return GetAncestor(GetFocus(), GA_ROOT); }
    // Shows the box; each step runs once the box's loop waits, given the box.
    INT Run(UINT uType, std::vector<Step> steps, const char* pszText = "Something happened.",
            HWND hOwner = HWND(1)) {
        // The steps are queued before MessageBoxA, which does not return until the box is
        // answered. The lambda copies the step and calls Box() when it runs, since there is no box
        // yet at this point. The last step has to close the box, or Run would not come back.
        for (Step& step : steps)
            screen.WhenIdle([this, step] { step(Box()); });
        // HWND(1) stands for "the frame", because a default argument cannot name the member
        // hFrame. A null handle therefore stays free for a caller that wants a box without an
        // owner.
        return MessageBoxA(hOwner == HWND(1) ? hFrame : hOwner, pszText, "Test", uType);
    }
    void ClickButton(HWND hBox, INT iId) {
        // The lookup needs the box to be still open, so a click that is meant to end it comes last
        // in its step.
        POINT pt = CentreOf(GetDlgItem(hBox, iId));
        screen.Click(pt.x, pt.y);
    }
    // Pixels of the colour inside the box's window.
    INT CountInBox(HWND hBox, COLORREF cr) {
        screen.Flush();
        RECT rc = ScreenRectOf(hBox);
        // The picture is of the whole screen, so the box's screen rectangle can index it directly
        // without being moved to the origin.
        gyro::gfx::Surface shown = screen.ComposeScreen();
        INT n = 0;
        // Right and bottom are exclusive. The comparison is exact and adds 1 for a match, so a
        // pixel blended with its neighbour does not count.
        for (INT y = rc.top; y < rc.bottom; ++y)
            for (INT x = rc.left; x < rc.right; ++x)
                n += gyro::gfx::ToColorRef(shown.GetPixel(x, y)) == cr;
        return n;
    }

    HWND hFrame;
};

TEST_F(MessageBoxTest, EachButtonSetAnswersWithTheButtonChosenByKeyOrClick) {
    struct Case {
        const char* pszName;
        UINT uType;
        Step act;
        INT iExpected;
    };
    // The outer lambda runs while the table is built, the inner one when the box waits. The key is
    // captured by value because the outer parameter is gone by then.
    auto key = [this](UINT uVk) { return [this, uVk](HWND) { screen.Key(uVk); }; };
    // The first key moves the focus and the second presses what it reached. Tab then Enter in an
    // OK/Cancel box has to give Cancel, which shows that Enter takes the focused button and not
    // the first one.
    auto keys = [this](UINT uFirst, UINT uThen) {
        return [this, uFirst, uThen](HWND) {
            screen.Key(uFirst);
            screen.Key(uThen);
        };
    };
    // A letter comes as text, as from a real keyboard; with Alt as a system key.
    auto letter = [this](const char* psz) { return [this, psz](HWND) { screen.Text(psz); }; };
    // Alt is down around the key and released afterwards, so the next case does not start with it
    // held.
    auto altKey = [this](UINT uVk) {
        return [this, uVk](HWND) {
            screen.KeyDown(VK_MENU);
            screen.Key(uVk);
            screen.KeyUp(VK_MENU);
        };
    };
    auto click = [this](INT iId) { return [this, iId](HWND hBox) { ClickButton(hBox, iId); }; };
    // Escape answers Cancel where the box has that button and OK where OK is the only one. Yes/No
    // has no Escape row here, because that key must leave such a box open.
    const Case cases[] = {
        {"OK: Enter", MB_OK, key(VK_RETURN), IDOK},
        {"OK: Space", MB_OK, key(VK_SPACE), IDOK},
        {"OK: click", MB_OK, click(IDOK), IDOK},
        {"OK: Escape", MB_OK, key(VK_ESCAPE), IDOK},
        {"OK/Cancel: Enter", MB_OKCANCEL, key(VK_RETURN), IDOK},
        {"OK/Cancel: Escape", MB_OKCANCEL, key(VK_ESCAPE), IDCANCEL},
        {"OK/Cancel: Tab, Enter", MB_OKCANCEL, keys(VK_TAB, VK_RETURN), IDCANCEL},
        {"OK/Cancel: Right, Enter", MB_OKCANCEL, keys(VK_RIGHT, VK_RETURN), IDCANCEL},
        {"OK/Cancel: click Cancel", MB_OKCANCEL, click(IDCANCEL), IDCANCEL},
        {"Yes/No: Enter", MB_YESNO, key(VK_RETURN), IDYES},
        {"Yes/No: N", MB_YESNO, letter("n"), IDNO},
        {"Yes/No: Alt+N", MB_YESNO, altKey('N'), IDNO},
        {"Yes/No: Tab, Y", MB_YESNO,
         [this](HWND) {
             // Tab puts the focus on No first. Yes as the answer then proves that the letter chose
             // the button, whatever had the focus.
             screen.Key(VK_TAB);
             screen.Text("Y");
         },
         IDYES},
        {"Yes/No: Tab, Enter", MB_YESNO, keys(VK_TAB, VK_RETURN), IDNO},
        {"Yes/No: click No", MB_YESNO, click(IDNO), IDNO},
        {"Yes/No/Cancel: Escape", MB_YESNOCANCEL, key(VK_ESCAPE), IDCANCEL},
        {"Yes/No/Cancel: N", MB_YESNOCANCEL, letter("N"), IDNO},
        {"Yes/No/Cancel: Shift+Tab, Enter", MB_YESNOCANCEL,
         [this](HWND) {
             // Going backwards from Yes, the first button, wraps round to the last one, so Enter
             // answers Cancel.
             screen.KeyDown(VK_SHIFT);
             screen.Key(VK_TAB);
             screen.KeyUp(VK_SHIFT);
             screen.Key(VK_RETURN);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        HWND hSeen;
        INT iFocusId = 0;
        bool bOwnerDisabled = false;
        // The focus and the disabled owner exist only while the box is up, so they are stored
        // before act closes it. The handle is kept to check after the return that the window is
        // gone.
        INT iResult = Run(c.uType | MB_ICONINFORMATION, {[&](HWND hBox) {
                              hSeen = hBox;
                              iFocusId = GetDlgCtrlID(GetFocus());
                              bOwnerDisabled = !IsWindowEnabled(hFrame);
                              c.act(hBox);
                          }});
        EXPECT_EQ(iResult, c.iExpected);
        // The sets used here are 0 and 1, which begin with OK, and 3 and 4, which begin with Yes,
        // so one comparison with 3 tells them apart. A row with another button set would need its
        // own expected focus.
        EXPECT_EQ(iFocusId, (c.uType & MB_TYPEMASK) >= MB_YESNOCANCEL ? IDYES : IDOK)
            << "the first button has the focus";
        EXPECT_TRUE(bOwnerDisabled);
        EXPECT_FALSE(IsWindow(hSeen));
        EXPECT_TRUE(IsWindowEnabled(hFrame));
        EXPECT_EQ(GetActiveWindow(), hFrame);
    }
}

// A Yes/No box has no answer that means "leave it": Escape and closing it do nothing.
TEST_F(MessageBoxTest, EscapeAndCloseLeaveAYesNoBoxOpen) {
    // This turns true only in the third step, after Escape and the close request have had their
    // turn. The click on No is then needed to end the box and let Run return.
    bool bStillOpen = false;
    INT iResult = Run(MB_YESNO, {[&](HWND) { screen.Key(VK_ESCAPE); },
                                 [&](HWND hBox) { screen.RequestClose(hBox); },
                                 [&](HWND hBox) {
                                     bStillOpen = IsWindowVisible(hBox) != FALSE;
                                     ClickButton(hBox, IDNO);
                                 }});
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(iResult, IDNO);
    EXPECT_EQ(Run(MB_OKCANCEL, {[&](HWND hBox) { screen.RequestClose(hBox); }}), IDCANCEL)
        << "closing a box with Cancel is Cancel";
}

// The box is a dialog owned by the owner's top-level window (the active one when none
// is given) and stands centred over it; the default button is its first.
TEST_F(MessageBoxTest, TheBoxIsCentredOverItsOwnerOrTheActiveWindow) {
    // A child cannot own the box, so passing this one must lead up to the frame.
    HWND hChild = windows.Create(WS_CHILD | WS_VISIBLE, {10, 10, 100, 100}, hFrame);
    struct Case {
        const char* pszName;
        HWND hGiven;
    };
    for (const Case& c : {Case{"a child of the frame", hChild}, Case{"no owner", HWND()}}) {
        SCOPED_TRACE(c.pszName);
        // Repeated for each case because the one without an owner depends on which window is
        // active.
        SetActiveWindow(hFrame);
        HWND hOwner;
        POINT ptBox{};
        char szClass[16] = {};
        LRESULT defId = 0;
        // Everything is read inside the step, since the box no longer exists when Run returns.
        Run(MB_OKCANCEL, {[&](HWND hBox) {
                hOwner = GetWindow(hBox, GW_OWNER);
                ptBox = CentreOf(hBox);
                GetClassNameA(hBox, szClass, sizeof szClass);
                defId = SendMessageA(hBox, DM_GETDEFID, 0, 0);
                screen.Key(VK_RETURN);
            }},
            "Centred.", c.hGiven);
        EXPECT_EQ(hOwner, hFrame);
        // The std::string makes this compare characters; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(std::string(szClass), WC_DIALOG);
        // The answer carries the default button's ID in the low word and the DC_HASDEFID mark in
        // the high word.
        EXPECT_EQ(defId, MAKELRESULT(IDOK, DC_HASDEFID));
        POINT ptFrame = CentreOf(hFrame);
        // One pixel of tolerance covers the halves lost when either rectangle has an odd size.
        EXPECT_LE(std::abs(ptBox.x - ptFrame.x), 1);
        EXPECT_LE(std::abs(ptBox.y - ptFrame.y), 1);
    }
}

// Over a narrow window at the screen's edge the box moves only as far as keeps it on
// the screen.
TEST_F(MessageBoxTest, OverAWindowAtTheScreensEdgeTheBoxStaysOnTheScreen) {
    // The frame now covers x 0 to 80 and y 300 to 360, with its centre at (40, 330). A box 200
    // wide centred there would begin at -60, so it has to be pushed right.
    MoveWindow(hFrame, 0, 300, 80, 60, TRUE);
    RECT rcBox{};
    Run(MB_OK, {[&](HWND hBox) {
            rcBox = ScreenRectOf(hBox);
            screen.Key(VK_RETURN);
        }},
        "A text wider than the window it stands over.");
    // Only the horizontal place is corrected: the left edge stops at 0, while the vertical centre
    // stays at 330.
    EXPECT_EQ(rcBox.left, 0);
    EXPECT_GT(rcBox.right, 80);
    EXPECT_EQ((rcBox.top + rcBox.bottom) / 2, 330);
}

// Rows of dark (text) pixels inside the rectangle, counted as separate bands.
INT TextBands(gyro::HeadlessBackend& screen, const RECT& rc) {
    screen.Flush();
    gyro::gfx::Surface shown = screen.ComposeScreen();
    INT iBands = 0;
    bool bInBand = false;
    // A band begins at a row with text that follows one without, so the rows blank, text, text,
    // blank, text give 2. Lines that touch without a blank row between them count as one.
    for (INT y = rc.top; y < rc.bottom; ++y) {
        bool bText = false;
        // One dark pixel settles the row. Only red is tested, so a strong blue counts as dark too;
        // callers pass the label's rectangle, which leaves the icon out.
        for (INT x = rc.left; x < rc.right && !bText; ++x)
            bText = GetRValue(gyro::gfx::ToColorRef(shown.GetPixel(x, y))) < 80;
        iBands += bText && !bInBand;
        bInBand = bText;
    }
    return iBands;
}

// A long path and a detail line wrap into a taller box of bounded width, the whole text
// inside its label; a short text gives a small box that still holds its buttons.
TEST_F(MessageBoxTest, ALongTextWrapsAndGrowsTheBox) {
    // The newline before the last sentence belongs to the text itself. Further ones are expected
    // where the box breaks the path.
    const std::string strLong =
        "Cannot open /home/someone/models/a-folder-whose-name-is-rather-long/and-another-"
        "one-below-it/with-a-model-file.obj because the file ends in the middle of a face "
        "record.\nThe model shown is kept.";
    RECT rcShort{}, rcLong{}, rcLabel{};
    char szShown[512] = {};
    INT iShortBands = 0, iLongBands = 0;
    // The short and the long box share one type, icon included, so that their heights can be
    // compared. The third box has no icon and serves for the band count.
    Run(MB_OK | MB_ICONERROR, {[&](HWND hBox) {
            rcShort = ScreenRectOf(hBox);
            screen.Key(VK_RETURN);
        }},
        "Short.");
    Run(MB_OK | MB_ICONERROR, {[&](HWND hBox) {
            rcLong = ScreenRectOf(hBox);
            HWND hLabel = GetDlgItem(hBox, 0xFFFF);
            rcLabel = ScreenRectOf(hLabel);
            GetWindowTextA(hLabel, szShown, sizeof szShown);
            iLongBands = TextBands(screen, rcLabel);
            screen.Key(VK_RETURN);
        }},
        strLong.c_str());
    Run(MB_OK, {[&](HWND hBox) {
            iShortBands = TextBands(screen, ScreenRectOf(GetDlgItem(hBox, 0xFFFF)));
            screen.Key(VK_RETURN);
        }},
        "Short.");
    EXPECT_EQ(iShortBands, 1);
    EXPECT_GE(iLongBands, 4) << "the long text over several lines and the detail below";
    EXPECT_GE(Height(rcLabel), 4 * 13);
    // Four lines of 13 are 52 pixels. The short box already has the 32 of the icon, so the long
    // one must be at least 20 taller.
    EXPECT_GE(Height(rcLong), Height(rcShort) + 4 * 13 - 32) << "beyond the icon's height";
    EXPECT_LE(rcLong.right - rcLong.left, 520) << "the width is bounded, the text wraps";
    EXPECT_GE(rcShort.right - rcShort.left, 75 + 24) << "room for the button";
    // The label holds every line that DrawText lays out at its width, the long path
    // broken after a separator, none cut at the edge.
    HDC hdc = CreateCompatibleDC(HDC());
    // The measurement only means something in the font the label is drawn with.
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rcCalc{0, 0, rcLabel.right - rcLabel.left, 0};
    // DT_CALCRECT draws nothing. It sets the bottom to the height needed and widens the right edge
    // when a word does not fit, so the check of rcCalc.right catches a piece of path too long for
    // the label.
    DrawTextA(hdc, szShown, -1, &rcCalc, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    DeleteDC(hdc);
    EXPECT_LE(rcCalc.bottom, Height(rcLabel));
    EXPECT_LE(rcCalc.right, rcLabel.right - rcLabel.left) << szShown;
    std::string strShown = szShown;
    INT iBreaks = 0;
    // Starts at 1 because it looks at the character before. A newline after a full stop is taken
    // as the text's own; any other was put in by the box.
    for (std::size_t i = 1; i < strShown.size(); ++i)
        if (strShown[i] == '\n' && strShown[i - 1] != '.') {
            ++iBreaks;
            EXPECT_TRUE(strShown[i - 1] == '/' || strShown[i - 1] == '-') << strShown;
        }
    EXPECT_GE(iBreaks, 1) << "the path broken after a separator";
    // With the newlines gone from both, the texts must match exactly, so a break may be added but
    // may not replace a space or a separator.
    std::erase(strShown, '\n');
    std::string strWithoutBreaks = strLong;
    std::erase(strWithoutBreaks, '\n');
    EXPECT_EQ(strShown, strWithoutBreaks) << "nothing lost";
}

// A word without separators is broken where the width ends, never inside a character.
TEST_F(MessageBoxTest, AWordWithoutSeparatorsIsBrokenBetweenCharacters) {
    // The word has 240 characters in 360 bytes, so a break counted in bytes could fall inside a
    // letter. The buffer of 1024 leaves room for the added newlines.
    std::string strWord;
    for (int i = 0; i < 120; ++i)
        strWord += "x\xC3\xA9"; // "x" and a two-byte letter
    char szShown[1024] = {};
    LONG cxLabel = 0;
    Run(MB_OK, {[&](HWND hBox) {
            HWND hLabel = GetDlgItem(hBox, 0xFFFF);
            GetWindowTextA(hLabel, szShown, sizeof szShown);
            RECT rc = ScreenRectOf(hLabel);
            cxLabel = rc.right - rc.left;
            screen.Key(VK_RETURN);
        }},
        strWord.c_str());
    std::string strShown = szShown;
    EXPECT_GE(std::count(strShown.begin(), strShown.end(), '\n'), 2);
    HDC hdc = CreateCompatibleDC(HDC());
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    std::size_t start = 0;
    while (start < strShown.size()) {
        // The last line has no newline; min turns the failed search into the end of the text, and
        // start then moves past it and ends the loop.
        std::size_t end = std::min(strShown.find('\n', start), strShown.size());
        std::string strLine = strShown.substr(start, end - start);
        SIZE size{};
        GetTextExtentPoint32A(hdc, strLine.c_str(), static_cast<INT>(strLine.size()), &size);
        EXPECT_LE(size.cx, cxLabel) << strLine;
        // 0xC3 is the first byte of the two-byte letter, so a line ending with it has lost the
        // second byte to the next line.
        EXPECT_NE(strLine.back(), '\xC3') << "a letter cut in two: " << strLine;
        start = end + 1;
    }
    DeleteDC(hdc);
    std::erase(strShown, '\n');
    EXPECT_EQ(strShown, strWord);
}

TEST_F(MessageBoxTest, EachIconShowsItsColoursBesideTheText) {
    struct Case {
        const char* pszName;
        UINT uIcon;
        COLORREF crMark;
        COLORREF crSign;
    };
    const Case cases[] = {
        {"error", MB_ICONERROR, RGB(204, 0, 0), RGB(255, 255, 255)},
        {"warning", MB_ICONWARNING, RGB(255, 204, 0), RGB(0, 0, 0)},
        {"information", MB_ICONINFORMATION, RGB(0, 64, 192), RGB(255, 255, 255)},
    };
    const COLORREF marks[] = {RGB(204, 0, 0), RGB(255, 204, 0), RGB(0, 64, 192)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<INT> counts;
        INT iSign = 0;
        LONG xText = 0, xBox = 0;
        Run(MB_OK | c.uIcon, {[&](HWND hBox) {
                // All three marks are counted in every box, so an icon in the wrong colour fails
                // as well as a missing one.
                for (COLORREF cr : marks)
                    counts.push_back(CountInBox(hBox, cr));
                iSign = CountInBox(hBox, c.crSign);
                xText = ScreenRectOf(GetDlgItem(hBox, 0xFFFF)).left;
                xBox = ScreenRectOf(hBox).left;
                screen.Key(VK_RETURN);
            }});
        // Both sides are conditions: the error box needs more than 300 pixels of the first colour
        // and at most 300 of each of the other two.
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_EQ(counts[i] > 300, marks[i] == c.crMark) << "colour " << i;
        EXPECT_GT(iSign, 20) << "the sign on it";
        EXPECT_GT(xText - xBox, 32 + 12) << "the text beside the icon";
    }
    std::vector<INT> counts;
    Run(MB_OK, {[&](HWND hBox) {
            for (COLORREF cr : marks)
                counts.push_back(CountInBox(hBox, cr));
            screen.Key(VK_RETURN);
        }});
    // Exactly zero is required, so the frame, button and text of a plain box may not use any of
    // the three colours.
    EXPECT_EQ(counts, std::vector<INT>(3, 0)) << "no icon";
}

TEST_F(MessageBoxTest, AnUnknownButtonSetIsRefused) {
    // Cleared first so that an older error cannot pass for this one. Run is not needed, because a
    // refused box returns at once without waiting for a step, and it must leave the owner enabled.
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(hFrame, "x", "y", 0x5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(IsWindowEnabled(hFrame));
}

} // namespace
