#include "GalleryFixture.h"

#include "platform/gfx/Rect.h"

namespace gyro::test {

COLORREF WindowImage::At(POINT pt) const {
    if (pt.x < 0 || pt.y < 0 || pt.x >= size.cx || pt.y >= size.cy) {
        return CLR_INVALID;
    }
    return gfx::ToColorRef(rgPixels[static_cast<std::size_t>(pt.y * size.cx + pt.x)]);
}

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
    ASSERT_TRUE(m_hFrame);
    m_screen.Flush();
}

WindowImage GalleryTest::Image() const {
    const gfx::Surface* pSurface = m_screen.WindowPixels(m_hFrame);
    WindowImage image{SIZE{pSurface->Width(), pSurface->Height()}, {}};
    for (INT y = 0; y < pSurface->Height(); ++y) {
        image.rgPixels.insert(image.rgPixels.end(), pSurface->Row(y),
                              pSurface->Row(y) + pSurface->Width());
    }
    return image;
}

FrameGeometry GalleryTest::Geometry() const {
    RECT rcFrame{};
    GetWindowRect(m_hFrame, &rcFrame);
    POINT ptCanvas{0, 0};
    ClientToScreen(gallery::GetGalleryCanvas(m_hFrame), &ptCanvas);
    POINT ptClient{0, 0};
    ClientToScreen(m_hFrame, &ptClient);
    // The menu bar fills the strip between the frame's border and its client area.
    INT iBorder = ptClient.x - rcFrame.left;
    RECT rcMenuBar{iBorder, iBorder, rcFrame.right - rcFrame.left - iBorder,
                   ptClient.y - rcFrame.top};
    return FrameGeometry{rcMenuBar, POINT{ptCanvas.x - rcFrame.left, ptCanvas.y - rcFrame.top}};
}

POINT GalleryTest::InFrame(gallery::Cell cell, INT dx, INT dy) const {
    POINT ptCell = gallery::CellPoint(cell, dx, dy);
    POINT ptCanvas = Geometry().ptCanvas;
    return POINT{ptCanvas.x + ptCell.x, ptCanvas.y + ptCell.y};
}

FrameGeometry MeasureFrame() {
    struct Probe : GalleryTest {
        void TestBody() override {}
        using GalleryTest::Geometry;
        using GalleryTest::SetUp;
    } probe;
    probe.SetUp();
    return probe.Geometry();
}

} // namespace gyro::test
