// Paints every drawing call of the 2D graphics layer onto the gallery's canvas.
#pragma once

#include "GalleryLayout.h"
#include "platform/gfx/Gdi.h"

namespace gyro::gallery {

// The solid colours some cells use, so a test knows what to expect.
inline constexpr COLORREF kFillRed = RGB(200, 30, 30);
inline constexpr COLORREF kFillBlue = RGB(30, 60, 200);
inline constexpr COLORREF kPatternGreen = RGB(40, 160, 60);
inline constexpr COLORREF kMaskBrush = RGB(230, 140, 20);

// bCellFrames draws a frame around each cell.
void PaintCanvas(HDC hdc, bool bCellFrames);

void PaintFills(HDC hdc, const RECT& rc);
void PaintBevels(HDC hdc, const RECT& rc);
void PaintLines(HDC hdc, const RECT& rc);
void PaintPolygons(HDC hdc, const RECT& rc);
void PaintBlits(HDC hdc, const RECT& rc);
void PaintMaskedBlits(HDC hdc, const RECT& rc);
void PaintPalettes(HDC hdc, const RECT& rc);
void PaintText(HDC hdc, const RECT& rc);

} // namespace gyro::gallery
