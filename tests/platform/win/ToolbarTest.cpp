/*
 * Builds a frame with a toolbar and a status bar, then checks layout, clicks, button states,
 * prompts and tooltips. Input goes in at screen coordinates worked out from the button rectangles,
 * and results come back as WM_COMMAND messages logged for the frame, as shown texts, or as pixel
 * counts on the composed screen. Resource 211 gives four items: Open at index 0, a separator at 1,
 * Save at 2 and Print at 3. Geometry and drawing calls take these indexes, whereas state calls
 * take command ids.
 */
#include "WinTestSupport.h"

using namespace gyro::wintest;

namespace {

constexpr UINT kOpen = 300;
constexpr UINT kSave = 301;
constexpr UINT kPrint = 302;

class ToolbarTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN,
                                {0, 0, 400, 300});
        hToolbar = CreateToolbar(hFrame, 50);
        hStatus = CreateStatusBar(hFrame, 51);
        ASSERT_TRUE(hToolbar && hStatus);
        ASSERT_TRUE(ToolbarAddButtons(hToolbar, TestModule(), 211));
        ToolbarSetStatusBar(hToolbar, hStatus);
        // This is the text that has to come back once a button's prompt is withdrawn.
        SetWindowTextA(hStatus, "Ready");
        screen.Flush();
    }

    // The result is in screen coordinates because the mouse calls of the headless screen take
    // those.
    POINT Centre(INT iButton) {
        RECT rc;
        ToolbarGetButtonRect(hToolbar, iButton, &rc);
        POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(hToolbar, &pt);
        return pt;
    }

    // The screen position of pixel (x, y) of button n's image when it is not pushed.
    POINT ImagePixel(INT iButton, INT x, INT y) {
        RECT rc;
        ToolbarGetButtonRect(hToolbar, iButton, &rc);
        // The 16 by 16 image is centred in the button, so half of the spare width and height lies
        // before it.
        POINT pt{rc.left + (TOOLBAR_BUTTON_WIDTH - 16) / 2 + x,
                 rc.top + (TOOLBAR_BUTTON_HEIGHT - 16) / 2 + y};
        ClientToScreen(hToolbar, &pt);
        return pt;
    }

    // Counts the pixels of exactly this colour in the image's 16 by 16 square. iShift moves the
    // square right and down, so a count that is complete with a shift of 1 shows an image sunk by
    // one pixel.
    INT CountInImage(INT iButton, COLORREF cr, INT iShift = 0) {
        gyro::gfx::Surface pixels = screen.ComposeScreen();
        INT n = 0;
        POINT pt0 = ImagePixel(iButton, iShift, iShift);
        for (INT y = 0; y < 16; ++y)
            for (INT x = 0; x < 16; ++x)
                n += gyro::gfx::ToColorRef(pixels.GetPixel(pt0.x + x, pt0.y + y)) == cr;
        return n;
    }

    // Covers everything since the log was last cleared, so counts add up within a test.
    std::vector<Message> Commands() const { return windows.MessagesOf(hFrame, WM_COMMAND); }

    HWND hFrame, hToolbar, hStatus;
};

TEST_F(ToolbarTest, ButtonsAndSeparatorsComeFromTheResourceInARow) {
    EXPECT_EQ(ToolbarGetButtonCount(hToolbar), 4);
    RECT rc;
    ASSERT_TRUE(ToolbarGetButtonRect(hToolbar, 2, &rc));
    // The row starts 3 pixels in, and one button and one separator come before index 2.
    EXPECT_EQ(rc.left, 3 + TOOLBAR_BUTTON_WIDTH + TOOLBAR_SEPARATOR_WIDTH);
    EXPECT_EQ(rc.right - rc.left, TOOLBAR_BUTTON_WIDTH);
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, kSave), TBSTATE_ENABLED);
    // No button answers to command 0, which gives all bits set rather than an empty state.
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, 0), 0xFFFFFFFFu);
    GetWindowRect(hToolbar, &rc);
    EXPECT_EQ(rc.right, 400);
    GetWindowRect(hStatus, &rc);
    EXPECT_EQ(rc.bottom, 300);
    // Each image keeps its colours and its grey background shows the face.
    EXPECT_EQ(CountInImage(0, kRed), 100);
    EXPECT_EQ(CountInImage(2, kBlue), 100);
    // The square has 256 pixels, and 256 less the 100 red ones leaves 156 for the background.
    EXPECT_EQ(CountInImage(0, GetSysColor(COLOR_BTNFACE)), 156);
}

TEST_F(ToolbarTest, ResourcesThatDoNotFitAddNoButtons) {
    // A refused resource must also leave the four buttons already there untouched.
    for (UINT id : {212u, 213u, 999u})
        EXPECT_FALSE(ToolbarAddButtons(hToolbar, TestModule(), id)) << id;
    EXPECT_EQ(ToolbarGetButtonCount(hToolbar), 4);
}

TEST_F(ToolbarTest, AClickOnAnEnabledButtonSendsItsCommand) {
    POINT pt = Centre(0);
    screen.Click(pt.x, pt.y);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].wParam, MAKEWPARAM(kOpen, BN_CLICKED));
    EXPECT_EQ(Commands()[0].lParam, static_cast<LPARAM>(hToolbar.value));
    EXPECT_FALSE(GetCapture());

    // None of the next three actions may send a command: a click on a separator, a click on a
    // disabled button, and a press released elsewhere. The count therefore stays at 1.
    POINT ptSeparator = Centre(1);
    screen.Click(ptSeparator.x, ptSeparator.y);
    ToolbarSetButtonState(hToolbar, kSave, 0);
    POINT ptSave = Centre(2);
    screen.Click(ptSave.x, ptSave.y);
    screen.MouseDown(pt.x, pt.y); // pressed, then released elsewhere
    screen.MouseUp(pt.x + 100, pt.y + 100);
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ToolbarTest, APressedButtonSinksItsImageUntilThePointerLeavesIt) {
    POINT pt = Centre(0);
    screen.MouseDown(pt.x, pt.y);
    EXPECT_EQ(CountInImage(0, kRed, 1), 100);
    // The mouse button is still down here; leaving is enough to raise the image again.
    screen.MouseMove(pt.x + 100, pt.y);
    EXPECT_EQ(CountInImage(0, kRed, 0), 100);
    screen.MouseUp(pt.x + 100, pt.y);
}

TEST_F(ToolbarTest, TheParentSetsCheckedAndDisabledStatesBeforePainting) {
    windows.On(hFrame, [](HWND, UINT uMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (uMsg != WM_NOTIFY)
            return std::nullopt;
        // lParam points to the toolbar's own structure, so changing uState in place is how the
        // parent answers.
        auto* pUpdate = reinterpret_cast<NMTBUPDATE*>(lParam);
        EXPECT_EQ(pUpdate->hdr.code, TBN_UPDATEBUTTON);
        if (pUpdate->idCommand == kSave)
            pUpdate->uState |= TBSTATE_CHECKED;
        if (pUpdate->idCommand == kPrint)
            pUpdate->uState &= ~TBSTATE_ENABLED;
        return 0;
    });
    ASSERT_TRUE(ToolbarUpdateButtons(hToolbar));
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, kSave), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, kPrint), 0u);
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, kOpen), TBSTATE_ENABLED);
    // Checked: sunk by a pixel on a dithered face, which shows through the background.
    EXPECT_EQ(CountInImage(2, kBlue, 1), 100);
    // The dither makes every second background pixel a highlight one, and half of 156 is 78.
    EXPECT_EQ(CountInImage(2, GetSysColor(COLOR_BTNHIGHLIGHT), 1), 78);
    // Disabled: no colour, the image embossed in shadow over highlight.
    EXPECT_EQ(CountInImage(3, RGB(0, 0, 0)), 0);
    EXPECT_EQ(CountInImage(3, GetSysColor(COLOR_BTNSHADOW)), 100);
    // The highlight copy lies one pixel off the shadow copy and is mostly covered by it. For a 10
    // by 10 square the overlap is 9 by 9, so 100 - 81 = 19 pixels stay visible.
    EXPECT_EQ(CountInImage(3, GetSysColor(COLOR_BTNHIGHLIGHT)), 19);
    POINT pt = Centre(3);
    screen.Click(pt.x, pt.y);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ToolbarTest, PointingShowsThePromptAtOnceAndTheTooltipAfterAWhile) {
    POINT pt = Centre(0);
    screen.MouseMove(pt.x, pt.y);
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Open a file");
    // The tooltip is still absent at 400 and present at 600, so its delay lies between the two.
    screen.Advance(400);
    EXPECT_EQ(ToolbarGetShownTooltip(hToolbar), "");
    screen.Advance(200);
    EXPECT_EQ(ToolbarGetShownTooltip(hToolbar), "Open");
    // The tooltip is found by position, just below the pointer, because the test has no handle for
    // it.
    HWND hTip = WindowFromPoint(POINT{pt.x + 5, pt.y + 25});
    ASSERT_TRUE(hTip);
    EXPECT_NE(hTip, hToolbar);
    EXPECT_EQ(At(pt.x + 1, pt.y + 22), GetSysColor(COLOR_INFOBK));

    POINT ptPrint = Centre(3); // its string has no tooltip part
    screen.MouseMove(ptPrint.x, ptPrint.y);
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Print without a tooltip");
    EXPECT_FALSE(IsWindowVisible(hTip));
    screen.Advance(1000);
    EXPECT_EQ(ToolbarGetShownTooltip(hToolbar), "");

    screen.MouseMove(200, 150); // over the frame: the toolbar notices on its next tick
    screen.Advance(100);
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Ready");
    // With the pointer gone the toolbar must have stopped its tick, or a timer would still be due.
    EXPECT_FALSE(gyro::NextTimerDueTime());
}

TEST_F(ToolbarTest, TheStatusBarShowsItsText) {
    SetWindowTextA(hStatus, "Ready");
    RECT rc;
    GetWindowRect(hStatus, &rc);
    gyro::gfx::Surface pixels = screen.ComposeScreen();
    INT iText = 0;
    // Looks only at the left end of the bar, a few pixels in from its edges so that the border is
    // not counted as text.
    for (INT x = rc.left + 4; x < rc.left + 60; ++x)
        for (INT y = rc.top + 4; y < rc.bottom - 3; ++y)
            iText += GetRValue(gyro::gfx::ToColorRef(pixels.GetPixel(x, y))) < 96;
    EXPECT_GT(iText, 20); // dark strokes of the antialiased text
}

} // namespace
