/*
 * Clears the canvas to the window colour, then draws the grid cell by cell: caption and optional
 * frame first, then the cell's own painter.
 */
#include "GalleryPainter.h"

namespace gyro::gallery {

namespace {

using CellPainter = void (*)(HDC, const RECT&);

// Must keep the order of Cell and kCellCaptions, because one index picks from all three.
constexpr CellPainter kPainters[] = {PaintFills, PaintBevels,      PaintLines,    PaintPolygons,
                                     PaintBlits, PaintMaskedBlits, PaintPalettes, PaintText};

void PaintCaption(HDC hdc, INT iCell, bool bFrame) {
    INT x = (iCell % kColumns) * kCellWidth;
    INT y = (iCell / kColumns) * kCellHeight;
    RECT rcCaption{x + 8, y + 2, x + kCellWidth - 8, y + kCaptionHeight};
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    DrawText(hdc, kCellCaptions[iCell], -1, &rcCaption, DT_LEFT | DT_SINGLELINE);
    RECT rcFrame{x + 4, y, x + kCellWidth - 4, y + kCellHeight - 4};
    if (bFrame) {
        FrameRect(hdc, &rcFrame, GetSysColorBrush(COLOR_BTNSHADOW));
    }
}

} // namespace

void PaintCanvas(HDC hdc, bool bCellFrames) {
    RECT rcAll{0, 0, kCanvasSize.cx, kCanvasSize.cy};
    FillRect(hdc, &rcAll, GetSysColorBrush(COLOR_WINDOW));
    for (INT i = 0; i < kColumns * kRows; ++i) {
        // Saving and restoring around each cell keeps its colours and modes out of the next.
        INT iSaved = SaveDC(hdc);
        PaintCaption(hdc, i, bCellFrames);
        kPainters[i](hdc, CellRect(static_cast<Cell>(i)));
        RestoreDC(hdc, iSaved);
    }
}

} // namespace gyro::gallery
