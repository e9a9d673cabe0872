// The classic desktop look, in one place: edges and bevels, button faces, check boxes
// and check marks, group frames, separators, focus marks and disabled text. Every
// control, the menus, the window frame and the toolbar draw with these, so the look is
// defined once; the colours are the system colours at the time of the call.
#pragma once

#include "platform/gfx/GdiTypes.h"

#include <string_view>

namespace gyro::gfx {

enum class Edge : BYTE {
    Raised,      // a button: highlight / dark shadow outside, light / shadow inside
    Sunken,      // a pushed tool button: dark shadow / highlight outside, shadow / light inside
    Well,        // a client edge, an edit box, a check box: shadow / highlight outside,
                 // dark shadow / light inside
    ThinRaised,  // highlight over shadow
    ThinSunken,  // shadow over highlight: a status pane, a static edge
    Etched,      // a groove: shadow / highlight outside, highlight / shadow inside
    DialogFrame, // light / dark shadow, highlight / shadow, then a ring of the face colour
    Border,      // one pixel of the window-frame colour
};

// Draws the edge on the inside of rc; returns the rectangle inside it.
RECT DrawEdgeLook(HDC hdc, RECT rc, Edge edge);
INT EdgeWidth(Edge edge);

// A push button: the face filled, a black ring first for the default button; pushed, a
// flat shadow ring instead of the bevel. Returns the area for the label (moved one
// pixel down and right when pushed).
RECT DrawPushButtonFace(HDC hdc, RECT rc, bool bPushed, bool bDefault);

inline constexpr INT kCheckBoxSize = 13;
// A check box of kCheckBoxSize at the point: a well, white inside (the face colour while
// pushed or disabled), the mark in the window text colour (grey when disabled).
void DrawCheckBox(HDC hdc, POINT ptTopLeft, bool bChecked, bool bPushed, bool bEnabled);
// The 7 × 7 check mark with its top-left at the point.
void DrawCheckMark(HDC hdc, POINT ptTopLeft, COLORREF cr);
// A small triangle pointing right, its tip 3 pixels right of x, centred on y.
void DrawRightArrow(HDC hdc, POINT ptBase, COLORREF cr);
// A triangle 7 pixels wide and 4 high pointing up or down, centred on the point: the
// glyph of a drop-down button and of scroll arrows.
void DrawVerticalArrow(HDC hdc, POINT ptCentre, bool bUp, COLORREF cr);

// An etched frame whose top line runs through the middle of the caption's height; the
// caption's span [xCaptionLeft, xCaptionRight) of the top line is left out.
void DrawGroupFrame(HDC hdc, const RECT& rc, INT iCaptionHeight, INT xCaptionLeft,
                    INT xCaptionRight);
// A two-pixel groove across rcLine (horizontal or vertical), shadow before highlight.
void DrawEtchedLine(HDC hdc, const RECT& rcLine);
// The face of a checked tool button: highlight and face in a checkerboard.
void FillDithered(HDC hdc, const RECT& rc);
// The dotted keyboard-focus ring.
void DrawFocusMark(HDC hdc, const RECT& rc);

// Text with DrawText's format (a transparent background); a disabled label is embossed:
// a highlight copy one pixel down and right under a shadow copy.
void DrawLabel(HDC hdc, std::string_view text, const RECT& rc, UINT uFormat, bool bEnabled,
               COLORREF crText);

} // namespace gyro::gfx
