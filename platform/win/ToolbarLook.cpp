/*
 * Draws toolbar buttons and separators into a given rectangle. A button is built up in layers:
 * face colour, dither if checked, edge, and then its image copied pixel by pixel out of the strip.
 * Both image styles go through ForEachImagePixel, which leaves out the mask colour so that the
 * face shows through.
 */
#include "ToolbarLook.h"

#include "Toolbar.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/Surface.h"
#include "platform/module/Resources.h"

namespace gyro::win {

namespace {

template <class Paint> void ForEachImagePixel(HBITMAP hStrip, INT iImage, Paint paint) {
    const gfx::Surface* pStrip = gfx::GetBitmapSurface(hStrip);
    if (!pStrip)
        return;
    // Images lie side by side, so image 2 starts at column 32 of the strip.
    INT x0 = iImage * kToolbarImageSize;
    for (INT y = 0; y < kToolbarImageSize; ++y)
        for (INT x = 0; x < kToolbarImageSize; ++x) {
            COLORREF cr = gfx::ToColorRef(pStrip->GetPixel(x0 + x, y));
            if (cr != TOOLBAR_MASK_COLOR)
                paint(x, y, cr);
        }
}

void DrawImage(HDC hdc, POINT pt, HBITMAP hStrip, INT iImage) {
    ForEachImagePixel(hStrip, iImage,
                      [&](INT x, INT y, COLORREF cr) { SetPixel(hdc, pt.x + x, pt.y + y, cr); });
}

// White parts of the image vanish; every other pixel becomes shadow over a highlight
// copy one pixel down and right.
void DrawEmbossed(HDC hdc, POINT pt, HBITMAP hStrip, INT iImage) {
    COLORREF crWhite = RGB(255, 255, 255);
    // The highlight copy is drawn first so that the shadow pixels of the second pass cover it
    // where the two overlap.
    ForEachImagePixel(hStrip, iImage, [&](INT x, INT y, COLORREF cr) {
        if (cr != crWhite)
            SetPixel(hdc, pt.x + x + 1, pt.y + y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    });
    ForEachImagePixel(hStrip, iImage, [&](INT x, INT y, COLORREF cr) {
        if (cr != crWhite)
            SetPixel(hdc, pt.x + x, pt.y + y, GetSysColor(COLOR_BTNSHADOW));
    });
}

} // namespace

void DrawToolbarButton(HDC hdc, const RECT& rc, HBITMAP hStrip, INT iImage, UINT uState,
                       bool bPushed) {
    bool bChecked = (uState & TBSTATE_CHECKED) != 0;
    bool bSunken = bPushed || bChecked;
    RECT rcFace = rc;
    InflateRect(&rcFace, -2, -2);
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    // A checked button loses its dither while the mouse holds it down, leaving the plain sunken
    // face.
    if (bChecked && !bPushed)
        gfx::FillDithered(hdc, rcFace);
    gfx::DrawEdgeLook(hdc, rc, bSunken ? gfx::Edge::Sunken : gfx::Edge::Raised);
    INT iShift = bSunken ? 1 : 0;
    // Centres the image: in a 23 × 22 button it starts 3 pixels in from the left and top, or 4
    // when sunken, so it moves with the face.
    POINT pt{rc.left + (rc.right - rc.left - kToolbarImageSize) / 2 + iShift,
             rc.top + (rc.bottom - rc.top - kToolbarImageSize) / 2 + iShift};
    if (uState & TBSTATE_ENABLED)
        DrawImage(hdc, pt, hStrip, iImage);
    else
        DrawEmbossed(hdc, pt, hStrip, iImage);
}

void DrawToolbarSeparator(HDC hdc, const RECT& rc) {
    // The line is two pixels wide; in a separator from 26 to 34 it covers 29 and 30.
    INT x = rc.left + (rc.right - rc.left) / 2 - 1;
    gfx::DrawEtchedLine(hdc, RECT{x, rc.top, x + 2, rc.bottom});
}

} // namespace gyro::win
