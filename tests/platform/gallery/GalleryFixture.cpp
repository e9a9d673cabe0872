/*
 * Turns the gallery's frame into pixels and measured rectangles, so that tests can look for
 * colours where the parts really are. SetUp comes first, because it makes the frame that the
 * fixture's readers find through m_hFrame. Image copies the window's pixels, MeasureFrame converts
 * screen positions to window coordinates, and ExpectGallery joins the two by counting colours
 * inside the measured parts.
 */
#include "GalleryFixture.h"

#include "platform/gallery/GalleryPainter.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/SysColor.h"

namespace gyro::test {

// A point outside the image gives CLR_INVALID instead of a bad index. In an image 10 wide, the
// point (3, 2) reads element 2 * 10 + 3 = 23.
COLORREF WindowImage::At(POINT pt) const {
    if (pt.x < 0 || pt.y < 0 || pt.x >= size.cx || pt.y >= size.cy) {
        return CLR_INVALID;
    }
    return gfx::ToColorRef(rgPixels[static_cast<std::size_t>(pt.y * size.cx + pt.x)]);
}

// The right and bottom edges are exclusive, so an empty rectangle counts 0. Whatever lies outside
// the image reads as CLR_INVALID and matches no RGB colour.
INT WindowImage::Count(const RECT& rc, COLORREF cr) const {
    INT cMatches = 0;
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        for (LONG x = rc.left; x < rc.right; ++x) {
            cMatches += At(POINT{x, y}) == cr ? 1 : 0;
        }
    }
    return cMatches;
}

void GalleryTest::SetUp() {
    m_hFrame = gallery::CreateGalleryFrame(POINT{40, 40});
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
    // m_hFrame without checking it again.
    ASSERT_TRUE(m_hFrame);
    m_screen.Flush();
}

WindowImage GalleryTest::Image() const {
    const gfx::Surface* pSurface = m_screen.WindowPixels(m_hFrame);
    WindowImage image{SIZE{pSurface->Width(), pSurface->Height()}, {}};
    for (INT y = 0; y < pSurface->Height(); ++y) {
        // Copying row by row packs the image at exactly one width per row, which the index in At
        // depends on.
        image.rgPixels.insert(image.rgPixels.end(), pSurface->Row(y),
                              pSurface->Row(y) + pSurface->Width());
    }
    return image;
}

FrameGeometry MeasureFrame(HWND hFrame) {
    RECT rcFrame{};
    GetWindowRect(hFrame, &rcFrame);
    POINT ptCanvas{0, 0};
    ClientToScreen(gallery::GetGalleryCanvas(hFrame), &ptCanvas);
    POINT ptClient{0, 0};
    ClientToScreen(hFrame, &ptClient);
    // The menu bar fills the strip between the frame's border and its client area.
    INT iBorder = ptClient.x - rcFrame.left;
    // The left border's width serves for the top border too. With the frame at (40, 40) and its
    // client origin at (44, 63), the border is 4 and the bar runs from y = 4 to y = 23.
    RECT rcMenuBar{iBorder, iBorder, rcFrame.right - rcFrame.left - iBorder,
                   ptClient.y - rcFrame.top};
    auto InWindow = [&](HWND hWnd) {
        RECT rc{};
        GetWindowRect(hWnd, &rc);
        OffsetRect(&rc, -rcFrame.left, -rcFrame.top);
        return rc;
    };
    return FrameGeometry{rcMenuBar, InWindow(gallery::GetGalleryToolbar(hFrame)),
                         InWindow(gallery::GetGalleryStatusBar(hFrame)),
                         POINT{ptCanvas.x - rcFrame.left, ptCanvas.y - rcFrame.top}};
}

POINT GalleryTest::ButtonCentre(INT iButton) const {
    HWND hToolbar = gallery::GetGalleryToolbar(m_hFrame);
    RECT rc{};
    ToolbarGetButtonRect(hToolbar, iButton, &rc);
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(hToolbar, &pt);
    return pt;
}

// The geometry is measured on each call, so the point follows the canvas when the layout has
// changed.
POINT GalleryTest::InFrame(gallery::Cell cell, INT dx, INT dy) const {
    POINT ptCell = gallery::CellPoint(cell, dx, dy);
    POINT ptCanvas = Geometry().ptCanvas;
    return POINT{ptCanvas.x + ptCell.x, ptCanvas.y + ptCell.y};
}

// The local Probe defines the pure virtual TestBody so that it can be instantiated, and its using
// declarations make the protected members callable from here. The result holds only coordinates,
// so it stays valid after the probe and its screen are gone.
FrameGeometry MeasureFrame() {
    struct Probe : GalleryTest {
        void TestBody() override {}
        using GalleryTest::Geometry;
        using GalleryTest::SetUp;
    } probe;
    probe.SetUp();
    return probe.Geometry();
}

void ExpectGallery(const WindowImage& image, const FrameGeometry& geometry) {
    // A wrong size ends the check here, since the measured rectangles would mean nothing on such
    // an image.
    ASSERT_EQ(image.size, gallery::kFrameSize);
    RECT rcFirstTitle = geometry.rcMenuBar;
    rcFirstTitle.right = rcFirstTitle.left + 40;
    EXPECT_GT(image.Count(rcFirstTitle, GetSysColor(COLOR_MENU)), 200) << "menu bar";
    EXPECT_GT(image.Count(rcFirstTitle, GetSysColor(COLOR_MENUTEXT)), 10) << "menu titles";
    // The first button: its bevel's light edge and the folder's yellow.
    RECT rcFirstButton = geometry.rcToolbar;
    rcFirstButton.right = rcFirstButton.left + 30;
    EXPECT_GT(image.Count(rcFirstButton, GetSysColor(COLOR_BTNHIGHLIGHT)), 10) << "toolbar";
    EXPECT_GT(image.Count(geometry.rcToolbar, RGB(0, 0, 255)), 20) << "toolbar images";
    EXPECT_GT(image.Count(geometry.rcStatusBar, GetSysColor(COLOR_BTNTEXT)), 10) << "status";
    POINT ptRed = gallery::CellPoint(gallery::Cell::Fills, 20, 15);
    EXPECT_EQ(image.At(POINT{geometry.ptCanvas.x + ptRed.x, geometry.ptCanvas.y + ptRed.y}),
              gallery::kFillRed)
        << "canvas";
}

} // namespace gyro::test
