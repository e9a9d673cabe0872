// Where the gallery paints what: its canvas is a grid of captioned cells, one for each
// group of drawing calls, so a person can compare them and a test can find them.
#pragma once

#include "platform/com/Types.h"

namespace gyro::gallery {

inline constexpr INT kCellWidth = 160;
inline constexpr INT kCellHeight = 150;
inline constexpr INT kColumns = 4;
inline constexpr INT kRows = 2;
inline constexpr INT kCaptionHeight = 18;
inline constexpr SIZE kCanvasSize{kColumns * kCellWidth, kRows* kCellHeight};

enum class Cell : INT { Fills, Bevels, Lines, Polygons, Blits, MaskedBlits, Palettes, Text };

inline constexpr const char* kCellCaptions[] = {
    "Fills", "Bevels", "Lines", "Polygons", "Blits", "Masked blits", "Palettes", "Focus && text"};

// The cell's drawing area below its caption, in canvas coordinates.
constexpr RECT CellRect(Cell cell) {
    INT i = static_cast<INT>(cell);
    INT x = (i % kColumns) * kCellWidth;
    INT y = (i / kColumns) * kCellHeight;
    return RECT{x + 8, y + kCaptionHeight + 4, x + kCellWidth - 8, y + kCellHeight - 8};
}

// A point of a cell's drawing area, from its top left.
constexpr POINT CellPoint(Cell cell, INT dx, INT dy) {
    RECT rc = CellRect(cell);
    return POINT{rc.left + dx, rc.top + dy};
}

} // namespace gyro::gallery
