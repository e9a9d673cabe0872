// The 2D graphics calls: device contexts, bitmaps, pens, brushes, palettes, fonts,
// regions, fills, lines, polygons, blits with raster operations and text. Everything
// draws in software into 32-bit surfaces (platform/gfx/Surface.h) or into 32-bit and
// monochrome bitmaps. All calls come from the UI thread. A null, deleted or foreign
// handle makes a call fail (FALSE, 0, null, ERROR or CLR_INVALID), never crash.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/SysColor.h"

// Device contexts ------------------------------------------------------------------------

// A memory device context compatible with hdc (null: the screen), with a 1 × 1
// monochrome bitmap selected until another bitmap is.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Saves the selected objects, colours, modes, position and clip; returns the depth
// (from 1) or 0 on failure.
INT SaveDC(HDC hdc);
// A positive nSavedDC restores that saved state, a negative one the state that many
// levels up; the states above it are dropped.
BOOL RestoreDC(HDC hdc, INT nSavedDC);
INT GetDeviceCaps(HDC hdc, INT index);

// Objects ----------------------------------------------------------------------------------

HGDIOBJ GetStockObject(INT i);
// Selects a bitmap (memory device contexts only; a bitmap can be selected into one
// device context at a time), pen, brush or font and returns the previous one; null on
// failure. Palettes go through SelectPalette, regions through SelectClipRgn.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HBITMAP SelectObject(HDC hdc, HBITMAP h);
HPEN SelectObject(HDC hdc, HPEN h);
HBRUSH SelectObject(HDC hdc, HBRUSH h);
HFONT SelectObject(HDC hdc, HFONT h);
// The object currently selected of kind uType (OBJ_BITMAP, OBJ_PEN, OBJ_BRUSH,
// OBJ_FONT, OBJ_PAL).
HGDIOBJ GetCurrentObject(HDC hdc, UINT uType);
// Stock and system objects are not deleted (TRUE all the same). An object still
// selected into a device context stays usable there until it is replaced.
BOOL DeleteObject(HGDIOBJ ho);
DWORD GetObjectType(HGDIOBJ h);
// Fills BITMAP, LOGPEN, LOGBRUSH, LOGFONTA or (palettes) the WORD entry count; returns
// the bytes written, or the size needed when pv is null; 0 on failure or a short buffer.
INT GetObjectA(HGDIOBJ h, INT c, LPVOID pv);
inline INT GetObject(HGDIOBJ h, INT c, LPVOID pv) {
    return GetObjectA(h, c, pv);
}

// Bitmaps ------------------------------------------------------------------------------------

// 1 or 32 bits per pixel, one plane; lpBits (may be null) in the layout of
// BITMAP::bmWidthBytes, top row first. Null for any other format or an invalid size.
HBITMAP CreateBitmap(INT nWidth, INT nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
// The format of the device context: 32 bits for a window surface, the format of the
// selected bitmap for a memory device context. A zero width or height gives a 1 × 1
// monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, INT cx, INT cy);
LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID lpvBits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);

// Pens and brushes ----------------------------------------------------------------------------

// PS_SOLID or PS_NULL; lines are one pixel wide whatever the width.
HPEN CreatePen(INT iStyle, INT cWidth, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

// Palettes ------------------------------------------------------------------------------------

// Version 0x300 and 1 .. MAX_PALETTE_ENTRIES entries, else null.
HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Copies up to nEntries entries from iStart; returns the number copied, or the palette
// size when pPalEntries is null; 0 for a start beyond the palette.
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY* pPalEntries);
UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, const PALETTEENTRY* pPalEntries);
// Selects the palette that PALETTEINDEX colours are taken from; returns the previous one.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// The number of entries mapped: the size of a selected logical palette (0 for the
// stock default palette, which needs no mapping); GDI_ERROR on failure.
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
UINT RealizePalette(HDC hdc);
// The RGB colour a colour draws with on this device context (PALETTEINDEX resolved);
// CLR_INVALID for an index beyond the selected palette.
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Colours and modes ---------------------------------------------------------------------------

// Return the previous value; CLR_INVALID (or 0) when the handle or the value is bad.
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
INT SetBkMode(HDC hdc, INT mode);
INT GetBkMode(HDC hdc);
INT SetPolyFillMode(HDC hdc, INT mode);
INT GetPolyFillMode(HDC hdc);

// Clipping ------------------------------------------------------------------------------------

// The clip region's bounds in logical coordinates; the region kind, ERROR on failure.
INT GetClipBox(HDC hdc, RECT* lprect);
BOOL RectVisible(HDC hdc, const RECT* lprect);
BOOL PtVisible(HDC hdc, INT x, INT y);
INT IntersectClipRect(HDC hdc, INT left, INT top, INT right, INT bottom);
INT ExcludeClipRect(HDC hdc, INT left, INT top, INT right, INT bottom);
// Replaces the program's clip by a copy of the region (logical coordinates); null
// removes it. The window system's clip always applies as well.
INT SelectClipRgn(HDC hdc, HRGN hrgn);

// Regions -------------------------------------------------------------------------------------

HRGN CreateRectRgn(INT x1, INT y1, INT x2, INT y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
// hrgnDst = hrgnSrc1 op hrgnSrc2 (RGN_COPY ignores hrgnSrc2); any of them may be the
// same region. Returns the result's kind or ERROR.
INT CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, INT iMode);
BOOL SetRectRgn(HRGN hrgn, INT left, INT top, INT right, INT bottom);
INT OffsetRgn(HRGN hrgn, INT x, INT y);
INT GetRgnBox(HRGN hrgn, RECT* lprc);
BOOL PtInRegion(HRGN hrgn, INT x, INT y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);

// Drawing -------------------------------------------------------------------------------------
// Coordinates are logical; every call draws only inside the clip.

// Fills left <= x < right, top <= y < bottom with the brush.
INT FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
// A one-pixel frame on the inside of the rectangle, in the brush.
INT FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr);
// Fills the rectangle with one colour; the device context's colours are left as they are.
BOOL FillSolidRect(HDC hdc, const RECT* lprc, COLORREF color);
// One-pixel lines: the top row and left column in crTopLeft, each one pixel short of
// the far corner; the right column and bottom row, full length, in crBottomRight.
BOOL Draw3dRect(HDC hdc, const RECT* lprc, COLORREF crTopLeft, COLORREF crBottomRight);
// The dotted frame of the keyboard focus, drawn by inverting every other pixel of the
// rectangle's one-pixel border (starting at its top-left pixel), so drawing it twice
// removes it.
BOOL DrawFocusRect(HDC hdc, const RECT* lprc);
BOOL MoveToEx(HDC hdc, INT x, INT y, POINT* lppt);
BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt);
// A one-pixel line in the pen from the current position up to, not including, (x, y),
// which becomes the current position.
BOOL LineTo(HDC hdc, INT x, INT y);
// Fills the interior (pixel centres inside, by the poly-fill mode; vertices are pixel
// centres) with the brush, then outlines the closed polygon with the pen.
BOOL Polygon(HDC hdc, const POINT* apt, INT cpt);
// Outline in the pen on the rectangle's border, interior in the brush; without a pen the
// filled area is one pixel smaller on the right and bottom.
BOOL Rectangle(HDC hdc, INT left, INT top, INT right, INT bottom);
// A raster operation of pattern (the brush) and destination; negative sizes extend left
// or up.
BOOL PatBlt(HDC hdc, INT x, INT y, INT w, INT h, DWORD rop);
// Any ternary raster operation of pattern, source and destination. A colour source on a
// monochrome destination gives 1 where it equals the source's background colour; a
// monochrome source on a colour destination gives the destination's text colour for 0
// and its background colour for 1. hdcSrc may be null when the operation needs no source.
BOOL BitBlt(HDC hdc, INT x, INT y, INT cx, INT cy, HDC hdcSrc, INT x1, INT y1, DWORD rop);
// CLR_INVALID outside the device's pixels or the clip.
COLORREF GetPixel(HDC hdc, INT x, INT y);
COLORREF SetPixel(HDC hdc, INT x, INT y, COLORREF color);

// Fonts and text -------------------------------------------------------------------------------
// Narrow strings are UTF-8; a byte that does not start a valid sequence stands for
// itself (Latin-1). DrawText takes a length of -1 for a terminated string; TextOut and
// the extent calls need the length.

HFONT CreateFontIndirectA(const LOGFONTA* lplf);
HFONT CreateFontA(INT cHeight, INT cWidth, INT cEscapement, INT cOrientation, INT cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName);
// Draws the string with its cell's top-left at (x, y); in OPAQUE mode the cell is first
// filled with the background colour.
BOOL TextOutA(HDC hdc, INT x, INT y, LPCSTR lpString, INT c);
// Formats into the rectangle; '&' underlines the next character ("&&" is one '&')
// unless DT_NOPREFIX. DT_CALCRECT sets the rectangle's right and bottom to fit the
// text and draws nothing. Returns the text's height, 0 on failure.
INT DrawTextA(HDC hdc, LPCSTR lpchText, INT cchText, RECT* lprc, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, INT c, SIZE* psizl);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm);

inline HFONT CreateFontIndirect(const LOGFONTA* lplf) {
    return CreateFontIndirectA(lplf);
}
inline HFONT CreateFont(INT cHeight, INT cWidth, INT cEscapement, INT cOrientation, INT cWeight,
                        DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                        DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                        DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    return CreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                       bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                       iPitchAndFamily, pszFaceName);
}
inline BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR lpString, INT c) {
    return TextOutA(hdc, x, y, lpString, c);
}
inline INT DrawText(HDC hdc, LPCSTR lpchText, INT cchText, RECT* lprc, UINT format) {
    return DrawTextA(hdc, lpchText, cchText, lprc, format);
}
inline BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, INT c, SIZE* psizl) {
    return GetTextExtentPoint32A(hdc, lpString, c, psizl);
}
inline BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* lptm) {
    return GetTextMetricsA(hdc, lptm);
}
