// Fills, bevels, lines and polygons.
#include "GalleryPainter.h"

namespace gyro::gallery {

namespace {

// Turns an offset and size within a cell into canvas coordinates. In the Fills cell, whose area
// starts at (8, 22), an offset of (48, 0) and a size of 40 by 30 give {56, 22, 96, 52}.
RECT Part(const RECT& rc, INT x, INT y, INT cx, INT cy) {
    return RECT{rc.left + x, rc.top + y, rc.left + x + cx, rc.top + y + cy};
}

// A bevel of two one-pixel rings around a face, as buttons and wells have.
void Bevel(HDC hdc, RECT rc, bool bRaised) {
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    // The "light" colours go to the top and left edges, the "dark" ones to the bottom and right.
    // The names fit a raised bevel; a sunken one puts the shadow at the top left, which makes it
    // look pressed in.
    COLORREF crOuterLight = GetSysColor(bRaised ? COLOR_3DHIGHLIGHT : COLOR_3DSHADOW);
    COLORREF crOuterDark = GetSysColor(bRaised ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT);
    COLORREF crInnerLight = GetSysColor(bRaised ? COLOR_3DLIGHT : COLOR_3DDKSHADOW);
    COLORREF crInnerDark = GetSysColor(bRaised ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    Draw3dRect(hdc, &rc, crOuterLight, crOuterDark);
    // Moves the second ring one pixel inside the first. The rectangle was passed by value, so the
    // caller's copy stays as it was.
    InflateRect(&rc, -1, -1);
    Draw3dRect(hdc, &rc, crInnerLight, crInnerDark);
}

void Line(HDC hdc, POINT ptFrom, POINT ptTo) {
    MoveToEx(hdc, ptFrom.x, ptFrom.y, nullptr);
    LineTo(hdc, ptTo.x, ptTo.y);
}

// A five-pointed star drawn in one stroke, so its centre is inside twice.
void Star(HDC hdc, POINT ptCentre, INT iMode) {
    // The order skips from tip to tip, so the edges cross; Polygon closes the figure from the last
    // point back to the first.
    constexpr POINT kPoints[] = {{0, -28}, {17, 24}, {-27, -8}, {27, -8}, {-17, 24}};
    POINT rgPoints[5];
    for (INT i = 0; i < 5; ++i) {
        rgPoints[i] = POINT{ptCentre.x + kPoints[i].x, ptCentre.y + kPoints[i].y};
    }
    // The outline winds around the centre twice: ALTERNATE counts that as even and leaves the
    // centre empty, while WINDING sees a non-zero count and fills it.
    SetPolyFillMode(hdc, iMode);
    Polygon(hdc, rgPoints, 5);
}

} // namespace

void PaintFills(HDC hdc, const RECT& rc) {
    HBRUSH hbrRed = CreateSolidBrush(kFillRed);
    RECT rcRed = Part(rc, 0, 0, 40, 30);
    FillRect(hdc, &rcRed, hbrRed);
    RECT rcBlue = Part(rc, 48, 0, 40, 30);
    FillSolidRect(hdc, &rcBlue, kFillBlue);
    RECT rcSystem = Part(rc, 96, 0, 40, 30);
    FillRect(hdc, &rcSystem, GetSysColorBrush(COLOR_HIGHLIGHT));

    RECT rcStrip = Part(rc, 0, 38, 144, 30);
    FillSolidRect(hdc, &rcStrip, RGB(192, 192, 192));
    HBRUSH hbrGreen = CreateSolidBrush(kPatternGreen);
    HBRUSH hbrOld = SelectObject(hdc, hbrGreen);
    // Of these four operations only PATCOPY uses the selected green brush. DSTINVERT works on what
    // is already there, so the strip's grey of 192 becomes 63.
    PatBlt(hdc, rc.left + 4, rc.top + 42, 28, 22, WHITENESS);
    PatBlt(hdc, rc.left + 40, rc.top + 42, 28, 22, BLACKNESS);
    PatBlt(hdc, rc.left + 76, rc.top + 42, 28, 22, PATCOPY);
    PatBlt(hdc, rc.left + 112, rc.top + 42, 28, 22, DSTINVERT);

    // The returned brush is dropped on purpose of order: hbrOld still holds the one selected
    // before green, and that is what must go back.
    SelectObject(hdc, hbrRed);
    Rectangle(hdc, rc.left, rc.top + 78, rc.left + 40, rc.top + 108);
    HPEN hpenOld = SelectObject(hdc, HPEN(GetStockObject(NULL_PEN)));
    Rectangle(hdc, rc.left + 48, rc.top + 78, rc.left + 88, rc.top + 108);
    // The original pen and brush go back before the deletions below, since GDI objects must not be
    // deleted while selected.
    SelectObject(hdc, hpenOld);
    SelectObject(hdc, hbrOld);
    RECT rcFrame = Part(rc, 96, 78, 40, 30);
    FrameRect(hdc, &rcFrame, hbrGreen);
    DeleteObject(hbrGreen);
    DeleteObject(hbrRed);
}

void PaintBevels(HDC hdc, const RECT& rc) {
    Bevel(hdc, Part(rc, 0, 0, 64, 36), true);
    Bevel(hdc, Part(rc, 76, 0, 64, 36), false);
    RECT rcWell = Part(rc, 0, 48, 64, 36);
    Draw3dRect(hdc, &rcWell, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
    // Shrinks the area to 62 by 34 so that the fill leaves the one-pixel edge visible.
    InflateRect(&rcWell, -1, -1);
    FillSolidRect(hdc, &rcWell, kFillBlue);
    RECT rcFlat = Part(rc, 76, 48, 64, 36);
    Draw3dRect(hdc, &rcFlat, RGB(255, 255, 255), RGB(0, 0, 0));
    RECT rcFrame = Part(rc, 0, 96, 140, 20);
    FrameRect(hdc, &rcFrame, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

void PaintLines(HDC hdc, const RECT& rc) {
    constexpr COLORREF kColours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(0, 0, 0)};
    POINT ptHub{rc.left + 4, rc.bottom - 4};
    for (INT i = 0; i < 8; ++i) {
        HPEN hPen = CreatePen(PS_SOLID, 1, kColours[i % 4]);
        HPEN hOld = SelectObject(hdc, hPen);
        // The lines fan out from the bottom left corner in steps of 19 pixels, covering different
        // slopes: the first is vertical, and the seventh runs 114 across and 114 up, an exact
        // diagonal.
        Line(hdc, ptHub, POINT{rc.left + 4 + i * 19, rc.top + 2});
        SelectObject(hdc, hOld);
        DeleteObject(hPen);
    }
    HPEN hOld = SelectObject(hdc, HPEN(GetStockObject(BLACK_PEN)));
    Line(hdc, POINT{rc.left + 60, rc.top + 70}, POINT{rc.right - 2, rc.top + 70});
    Line(hdc, POINT{rc.right - 10, rc.top + 60}, POINT{rc.right - 10, rc.bottom});
    SelectObject(hdc, hOld);
}

void PaintPolygons(HDC hdc, const RECT& rc) {
    HBRUSH hbrFill = CreateSolidBrush(kFillBlue);
    HBRUSH hbrOld = SelectObject(hdc, hbrFill);
    HPEN hpenOld = SelectObject(hdc, HPEN(GetStockObject(BLACK_PEN)));
    // Both stars have the same points and brush, so any difference between them comes from the
    // fill mode.
    Star(hdc, POINT{rc.left + 34, rc.top + 40}, ALTERNATE);
    Star(hdc, POINT{rc.left + 106, rc.top + 40}, WINDING);
    SelectObject(hdc, hpenOld);
    SelectObject(hdc, hbrOld);
    DeleteObject(hbrFill);
    SetBkMode(hdc, TRANSPARENT);
    RECT rcAlternate = Part(rc, 0, 80, 70, 20);
    DrawText(hdc, "Alternate", -1, &rcAlternate, DT_CENTER | DT_SINGLELINE);
    RECT rcWinding = Part(rc, 72, 80, 70, 20);
    DrawText(hdc, "Winding", -1, &rcWinding, DT_CENTER | DT_SINGLELINE);
}

} // namespace gyro::gallery
