/*
 * Drives the gallery's frame on the headless screen and checks its layout, the state of its
 * controls, its status texts and the pixels of its canvas. The tests act through clicks, pointer
 * moves and WM_COMMAND messages, then ask the controls or take an Image. An image is a copy, so it
 * has to be taken again after each change. Positions come from the measured geometry, and those
 * meant for the pointer are converted to screen coordinates first.
 */
#include "GalleryFixture.h"

#include "platform/gallery/GalleryPainter.h"
#include "platform/gfx/SysColor.h"

namespace gyro::test {
namespace {

using gallery::Cell;

// From a cell's drawing area up to the top of its frame.
constexpr INT kCellTop = gallery::kCaptionHeight + 4;

TEST_F(GalleryTest, TheFrameShowsItsMenuBarToolbarStatusBarAndCanvas) {
    HMENU hBar = GetMenu(m_hFrame);
    ASSERT_EQ(GetMenuItemCount(hBar), 3);
    char szTitle[16] = {};
    // MF_BYPOSITION makes 0 mean the first title. The string keeps the ampersand that marks the
    // mnemonic.
    GetMenuStringA(hBar, 0, szTitle, sizeof szTitle, MF_BYPOSITION);
    EXPECT_STREQ(szTitle, "&File");
    HWND hToolbar = gallery::GetGalleryToolbar(m_hFrame);
    EXPECT_EQ(ToolbarGetButtonCount(hToolbar), 6);
    EXPECT_EQ(StatusBarGetShownText(gallery::GetGalleryStatusBar(m_hFrame)), gallery::kReadyText);
    FrameGeometry geometry = Geometry();
    // The parts are stacked without a gap: the toolbar begins where the menu bar ends, and the
    // canvas where the toolbar ends.
    EXPECT_EQ(geometry.rcToolbar.top, geometry.rcMenuBar.bottom);
    EXPECT_EQ(geometry.ptCanvas.y, geometry.rcToolbar.bottom);
    ExpectGallery(Image(), geometry);
}

TEST_F(GalleryTest, ButtonsAndMenuItemsFollowTheFramesState) {
    HWND hToolbar = gallery::GetGalleryToolbar(m_hFrame);
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, gallery::ID_FILE_OPEN) & TBSTATE_ENABLED, 0u);
    EXPECT_NE(ToolbarGetButtonState(hToolbar, gallery::ID_VIEW_CELL_FRAMES) & TBSTATE_CHECKED, 0u);
    // The negative offsets lead from the cell's drawing area out to its frame line. That pixel has
    // the shadow colour while frames are shown and the window colour once they are off. Hiding the
    // status bar later doesn't move it, because the canvas's origin stays put.
    POINT ptFrame = InFrame(Cell::Fills, -4, -kCellTop);
    COLORREF crFrame = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(Image().At(ptFrame), crFrame);

    m_screen.Click(ButtonCentre(2).x, ButtonCentre(2).y); // cell frames off
    SendMessage(m_hFrame, WM_COMMAND, gallery::ID_VIEW_STATUS_BAR, 0);
    m_screen.Flush();
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, gallery::ID_VIEW_CELL_FRAMES) & TBSTATE_CHECKED, 0u);
    EXPECT_EQ(ToolbarGetButtonState(hToolbar, gallery::ID_VIEW_STATUS_BAR) & TBSTATE_CHECKED, 0u);
    EXPECT_EQ(Image().At(ptFrame), GetSysColor(COLOR_WINDOW));
    RECT rcCanvas{};
    GetClientRect(gallery::GetGalleryCanvas(m_hFrame), &rcCanvas);
    RECT rcClient{};
    GetClientRect(m_hFrame, &rcClient);
    // Without the status bar the canvas gets all of the client height except the toolbar's. A
    // client area 400 high with a toolbar of 28 would leave 372.
    EXPECT_EQ(rcCanvas.bottom,
              rcClient.bottom - (Geometry().rcToolbar.bottom - Geometry().rcToolbar.top));

    // The View menu's check marks are set as it opens.
    HMENU hView = GetSubMenu(GetMenu(m_hFrame), 1);
    // Starting from 0 exposes a callback that never ran, because the toolbar check below needs
    // MF_CHECKED to be set.
    UINT uStatusBar = 0;
    UINT uToolbar = 0;
    // This has to be registered before the click, since the menu is tracked inside the click. The
    // callback reads the marks while the menu is open, then ends the menu so that the click can
    // return.
    m_screen.WhenIdle([&] {
        uStatusBar = GetMenuState(hView, gallery::ID_VIEW_STATUS_BAR, MF_BYCOMMAND);
        uToolbar = GetMenuState(hView, gallery::ID_VIEW_TOOLBAR, MF_BYCOMMAND);
        EndMenu();
    });
    RECT rcFrame{};
    GetWindowRect(m_hFrame, &rcFrame);
    RECT rcBar = Geometry().rcMenuBar;
    // The geometry is relative to the window and Click takes screen points, so the frame's screen
    // origin is added. The offset of 60 reaches past the first title to the View title.
    m_screen.Click(rcFrame.left + rcBar.left + 60, rcFrame.top + (rcBar.top + rcBar.bottom) / 2);
    EXPECT_EQ(uStatusBar & MF_CHECKED, 0u);
    EXPECT_EQ(uToolbar & MF_CHECKED, MF_CHECKED);
}

TEST_F(GalleryTest, PointingAtAButtonPromptsInTheStatusBar) {
    HWND hStatus = gallery::GetGalleryStatusBar(m_hFrame);
    m_screen.MouseMove(ButtonCentre(2).x, ButtonCentre(2).y);
    EXPECT_EQ(StatusBarGetShownText(hStatus), "Shows or hides the frames around the cells");
    m_screen.MouseMove(ButtonCentre(5).x, ButtonCentre(5).y);
    // The click happens while the pointer rests on the button and its prompt is showing. The text
    // it leaves is therefore checked only after the pointer has moved to the canvas.
    m_screen.Click(ButtonCentre(5).x, ButtonCentre(5).y);
    POINT ptCanvas{100, 100};
    ClientToScreen(gallery::GetGalleryCanvas(m_hFrame), &ptCanvas);
    m_screen.MouseMove(ptCanvas.x, ptCanvas.y);
    m_screen.Advance(500); // the toolbar's timer sees the pointer gone
    EXPECT_EQ(StatusBarGetShownText(hStatus), gallery::kAboutText);
}

// One pixel of each cell where the drawing call leaves a colour of its own.
TEST_F(GalleryTest, TheCanvasShowsEveryGroupOfDrawingCalls) {
    struct Case {
        Cell cell;
        INT dx;
        INT dy;
        COLORREF cr;
        const char* pszWhat;
    };
    // The offsets count from each cell's drawing area. For entry 19 of the default palette they
    // pick the tenth swatch of the second row: 2 + 9 * 14 = 128 across and 38 + 14 = 52 down. The
    // SRCINVERT case expects a red of 255 ^ 60 = 195.
    const Case rgCases[] = {
        {Cell::Fills, 20, 15, gallery::kFillRed, "FillRect"},
        {Cell::Fills, 68, 15, gallery::kFillBlue, "FillSolidRect"},
        {Cell::Fills, 90, 53, gallery::kPatternGreen, "PatBlt PATCOPY"},
        {Cell::Fills, 125, 53, RGB(63, 63, 63), "PatBlt DSTINVERT"},
        {Cell::Bevels, 0, 0, GetSysColor(COLOR_3DHIGHLIGHT), "raised bevel"},
        {Cell::Bevels, 76, 0, GetSysColor(COLOR_3DSHADOW), "sunken bevel"},
        {Cell::Polygons, 34, 42, GetSysColor(COLOR_WINDOW), "alternate fill leaves the centre"},
        {Cell::Polygons, 106, 42, gallery::kFillBlue, "winding fill covers the centre"},
        {Cell::Blits, 6, 6, RGB(255, 0, 0), "SRCCOPY"},
        {Cell::Blits, 4 + 46 + 2, 6, RGB(255 ^ 60, 90, 150), "SRCINVERT"},
        {Cell::MaskedBlits, 20, 20, gallery::kMaskBrush, "0x00B8074A through the mask"},
        {Cell::MaskedBlits, 5, 5, RGB(220, 220, 220), "0x00B8074A keeps the destination"},
        {Cell::MaskedBlits, 60, 8, RGB(255, 230, 0), "colour to mono by background"},
        {Cell::MaskedBlits, 80, 8, gallery::kFillBlue, "mono to colour by text colour"},
        {Cell::Palettes, 2, 2, RGB(0, 255, 128), "PALETTEINDEX(0) of the ramp"},
        {Cell::Palettes, 2, 38, RGB(0, 0, 0), "default palette, entry 0"},
        {Cell::Palettes, 2 + 9 * 14, 38 + 14, RGB(255, 255, 255), "default palette, entry 19"},
    };
    WindowImage image = Image();
    for (const Case& c : rgCases) {
        EXPECT_EQ(image.At(InFrame(c.cell, c.dx, c.dy)), c.cr) << c.pszWhat;
    }
}

TEST_F(GalleryTest, ExitDestroysTheFrame) {
    // SendMessage returns only after the frame has handled the command, so the handle can be
    // tested at once.
    SendMessage(m_hFrame, WM_COMMAND, gallery::ID_FILE_EXIT, 0);
    EXPECT_FALSE(IsWindow(m_hFrame));
}

} // namespace
} // namespace gyro::test
