/*
 * Draws bevels, button faces and small glyphs with ordinary drawing calls. Edges are built from
 * rings: each ring is one pixel thick and shrinks the rectangle it was given, so the next one
 * falls inside it and the remainder is returned as the area for content. Push buttons, check boxes
 * and group frames are composed from these edges. Code that selects its own pen or brush puts the
 * old one back before deleting it, and label drawing restores the text colour and background mode.
 */
#include "platform/gfx/ClassicLook.h"

#include "platform/gfx/Gdi.h"

#include <string>

namespace gyro::gfx {

namespace {

// One ring of the edge: top and left in one colour, right and bottom in the other.
void Ring(HDC hdc, RECT& rc, INT iTopLeft, INT iBottomRight) {
    Draw3dRect(hdc, &rc, GetSysColor(iTopLeft), GetSysColor(iBottomRight));
    InflateRect(&rc, -1, -1);
}

void FrameWith(HDC hdc, RECT& rc, INT iColor) {
    Ring(hdc, rc, iColor, iColor);
}

// Leaves cr set as the text colour; DrawLabel puts the old one back. The rectangle is a copy, so
// changes DrawTextA makes to it do not reach the caller.
void DrawText(HDC hdc, std::string_view text, RECT rc, UINT uFormat, COLORREF cr) {
    SetTextColor(hdc, cr);
    std::string copy(text);
    DrawTextA(hdc, copy.c_str(), static_cast<INT>(copy.size()), &rc, uFormat);
}

} // namespace

RECT DrawEdgeLook(HDC hdc, RECT rc, Edge edge) {
    switch (edge) {
    case Edge::Raised:
        Ring(hdc, rc, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
        Ring(hdc, rc, COLOR_3DLIGHT, COLOR_BTNSHADOW);
        break;
    case Edge::Sunken:
        Ring(hdc, rc, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
        Ring(hdc, rc, COLOR_BTNSHADOW, COLOR_3DLIGHT);
        break;
    case Edge::Well:
        Ring(hdc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        Ring(hdc, rc, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        break;
    case Edge::ThinRaised:
        Ring(hdc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        break;
    case Edge::ThinSunken:
        Ring(hdc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        break;
    case Edge::Etched:
        Ring(hdc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        Ring(hdc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        break;
    case Edge::DialogFrame:
        Ring(hdc, rc, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        Ring(hdc, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        Ring(hdc, rc, COLOR_BTNFACE, COLOR_BTNFACE);
        break;
    case Edge::Border:
        FrameWith(hdc, rc, COLOR_WINDOWFRAME);
        break;
    }
    return rc;
}

// Must match the number of rings DrawEdgeLook draws, which is how far it moves each side in. With
// DialogFrame's 3, a rectangle 20 wide keeps 14 inside.
INT EdgeWidth(Edge edge) {
    switch (edge) {
    case Edge::ThinRaised:
    case Edge::ThinSunken:
    case Edge::Border:
        return 1;
    case Edge::DialogFrame:
        return 3;
    default:
        return 2;
    }
}

RECT DrawPushButtonFace(HDC hdc, RECT rc, bool bPushed, bool bDefault) {
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    // This ring takes the outermost pixel, so the bevel of a default button starts one pixel
    // further in.
    if (bDefault)
        FrameWith(hdc, rc, COLOR_WINDOWFRAME);
    if (!bPushed)
        return DrawEdgeLook(hdc, rc, Edge::Raised);
    // A default button already has its black ring, so pushed buttons of both sorts end up with
    // exactly one.
    if (!bDefault)
        FrameWith(hdc, rc, COLOR_WINDOWFRAME);
    FrameWith(hdc, rc, COLOR_BTNSHADOW);
    // The two rings have taken 2 pixels from each side, so a pushed button at (0, 0, 75, 23)
    // returns (3, 3, 74, 22).
    OffsetRect(&rc, 1, 1);
    return rc;
}

void DrawCheckBox(HDC hdc, POINT pt, bool bChecked, bool bPushed, bool bEnabled) {
    RECT rc{pt.x, pt.y, pt.x + kCheckBoxSize, pt.y + kCheckBoxSize};
    RECT rcInside = DrawEdgeLook(hdc, rc, Edge::Well);
    bool bFace = bPushed || !bEnabled;
    FillSolidRect(hdc, &rcInside, GetSysColor(bFace ? COLOR_BTNFACE : COLOR_WINDOW));
    // The well leaves a 9 × 9 inside, starting 2 pixels in. An offset of 3 puts the 7 × 7 mark in
    // its middle with one pixel free all round.
    if (bChecked)
        DrawCheckMark(hdc, POINT{pt.x + 3, pt.y + 3},
                      GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

void DrawVerticalArrow(HDC hdc, POINT pt, bool bUp, COLORREF cr) {
    HPEN hPen = CreatePen(PS_SOLID, 1, cr);
    HPEN hOld = SelectObject(hdc, hPen);
    for (INT i = 0; i < 4; ++i) {
        // Row 0 is the tip. Pointing up, the rows run down from y - 2 to y + 1; pointing down,
        // they run up from y + 1 to y - 2, so both fill the same four rows.
        INT y = bUp ? pt.y - 2 + i : pt.y + 1 - i;
        MoveToEx(hdc, pt.x - i, y, nullptr);
        // LineTo leaves out its end point, hence the + 1: the rows are 1, 3, 5 and 7 pixels wide.
        LineTo(hdc, pt.x + i + 1, y);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
}

// Three strokes, each a short fall and a longer rise, one pixel below the last.
void DrawCheckMark(HDC hdc, POINT pt, COLORREF cr) {
    HPEN hPen = CreatePen(PS_SOLID, 1, cr);
    HPEN hOld = SelectObject(hdc, hPen);
    INT y = pt.y + 2;
    for (INT i = 0; i < 3; ++i) {
        MoveToEx(hdc, pt.x, y + i, nullptr);
        LineTo(hdc, pt.x + 2, y + 2 + i);
        // For a mark at (0, 0), the first stroke goes from (0, 2) to (2, 4) and towards (7, -1).
        // That end point is not drawn, so the last pixel is (6, 0) and the mark stays 7 wide.
        LineTo(hdc, pt.x + 7, y - 3 + i);
    }
    SelectObject(hdc, hOld);
    DeleteObject(hPen);
}

void DrawRightArrow(HDC hdc, POINT pt, COLORREF cr) {
    HBRUSH hBrush = CreateSolidBrush(cr);
    // The outline has the fill's colour; otherwise the DC's current pen would edge the triangle.
    HPEN hPen = CreatePen(PS_SOLID, 1, cr);
    HBRUSH hOldBrush = SelectObject(hdc, hBrush);
    HPEN hOldPen = SelectObject(hdc, hPen);
    POINT apt[3] = {{pt.x, pt.y - 3}, {pt.x + 3, pt.y}, {pt.x, pt.y + 3}};
    Polygon(hdc, apt, 3);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hBrush);
    DeleteObject(hPen);
}

void DrawGroupFrame(HDC hdc, const RECT& rc, INT iCaptionHeight, INT xCaptionLeft,
                    INT xCaptionRight) {
    RECT rcFrame{rc.left, rc.top + iCaptionHeight / 2, rc.right, rc.bottom};
    INT iSaved = SaveDC(hdc);
    // Clips out the groove's two top rows behind the caption. The test matters because
    // ExcludeClipRect puts swapped edges in order, so a reversed span would still cut a gap.
    if (xCaptionLeft < xCaptionRight)
        ExcludeClipRect(hdc, xCaptionLeft, rcFrame.top, xCaptionRight, rcFrame.top + 2);
    DrawEdgeLook(hdc, rcFrame, Edge::Etched);
    // Lifts the exclusion, so that the caption itself can be drawn there afterwards.
    RestoreDC(hdc, iSaved);
}

void DrawEtchedLine(HDC hdc, const RECT& rcLine) {
    Draw3dRect(hdc, &rcLine, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void FillDithered(HDC hdc, const RECT& rc) {
    COLORREF crLight = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    // The pattern follows the DC's coordinates, not the corner of rc, so neighbouring fills join
    // up: (0, 0) is highlight and (1, 0) is face.
    for (INT y = rc.top; y < rc.bottom; ++y)
        for (INT x = rc.left; x < rc.right; ++x)
            SetPixel(hdc, x, y, ((x + y) & 1) ? crFace : crLight);
}

void DrawFocusMark(HDC hdc, const RECT& rc) {
    DrawFocusRect(hdc, &rc);
}

void DrawLabel(HDC hdc, std::string_view text, const RECT& rc, UINT uFormat, bool bEnabled,
               COLORREF crText) {
    INT iOldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF crOld = GetTextColor(hdc);
    if (bEnabled) {
        DrawText(hdc, text, rc, uFormat, crText);
    } else {
        RECT rcShifted = rc;
        OffsetRect(&rcShifted, 1, 1);
        DrawText(hdc, text, rcShifted, uFormat, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(hdc, text, rc, uFormat, GetSysColor(COLOR_BTNSHADOW));
    }
    SetTextColor(hdc, crOld);
    SetBkMode(hdc, iOldMode);
}

} // namespace gyro::gfx
