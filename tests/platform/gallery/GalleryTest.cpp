#include "GalleryFixture.h"

#include "platform/gallery/GalleryPainter.h"
#include "platform/gfx/SysColor.h"

namespace gyro::test {
namespace {

using gallery::Cell;

TEST_F(GalleryTest, TheFrameHasAMenuBarWithItsTitles) {
    HMENU hBar = GetMenu(m_hFrame);
    ASSERT_EQ(GetMenuItemCount(hBar), 3);
    char szTitle[16] = {};
    GetMenuStringA(hBar, 0, szTitle, sizeof szTitle, MF_BYPOSITION);
    EXPECT_STREQ(szTitle, "&File");
    EXPECT_EQ(GetMenuState(GetSubMenu(hBar, 0), gallery::ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED,
              MF_GRAYED);

    FrameGeometry geometry = Geometry();
    ASSERT_GT(geometry.rcMenuBar.bottom - geometry.rcMenuBar.top, 10);
    WindowImage image = Image();
    RECT rcFirstTitle = geometry.rcMenuBar;
    rcFirstTitle.right = rcFirstTitle.left + 40;
    EXPECT_GT(image.Count(rcFirstTitle, GetSysColor(COLOR_MENU)), 200);
    EXPECT_GT(image.Count(rcFirstTitle, GetSysColor(COLOR_MENUTEXT)), 10);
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
    SendMessage(m_hFrame, WM_COMMAND, gallery::ID_FILE_EXIT, 0);
    EXPECT_FALSE(IsWindow(m_hFrame));
}

} // namespace
} // namespace gyro::test
