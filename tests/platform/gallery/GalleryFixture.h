// The gallery's frame on a headless screen, and reading its pixels by where the frame's
// parts are.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gallery/GalleryFrame.h"
#include "platform/gallery/GalleryLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace gyro::test {

// Pixels of one top-level window, 0x00RRGGBB, top row first.
struct WindowImage {
    SIZE size;
    std::vector<DWORD> rgPixels;

    COLORREF At(POINT pt) const;
    // How many pixels of the rectangle have the colour.
    INT Count(const RECT& rc, COLORREF cr) const;
};

// Where the frame's parts lie in window coordinates, measured on a headless screen.
struct FrameGeometry {
    RECT rcMenuBar;
    RECT rcToolbar;
    RECT rcStatusBar;
    POINT ptCanvas; // the canvas's client origin
};

// The parts of a frame on whatever screen it is.
FrameGeometry MeasureFrame(HWND hFrame);

class GalleryTest : public testing::Test {
protected:
    void SetUp() override;

    WindowImage Image() const;
    FrameGeometry Geometry() const { return MeasureFrame(m_hFrame); }
    POINT InFrame(gallery::Cell cell, INT dx, INT dy) const;
    // The screen point at the centre of toolbar button iButton.
    POINT ButtonCentre(INT iButton) const;

    HeadlessBackend m_screen{SIZE{1024, 768}};
    HWND m_hFrame;
};

// The frame's geometry on a screen of its own, for checking an image made elsewhere.
FrameGeometry MeasureFrame();

// The screenshot shows the frame at its size with its menu bar, toolbar, status bar and
// canvas where the geometry says they are.
void ExpectGallery(const WindowImage& image, const FrameGeometry& geometry);

} // namespace gyro::test
