// Handles, records and constants of the 2D graphics calls.
#pragma once

#include "platform/com/Types.h"

// Every graphics object (bitmap, pen, brush, palette, font, region) has a handle from
// one table, so any of them converts to the general HGDIOBJ and back (explicitly); a
// handle of the wrong kind is refused by every call, as is a deleted one.
struct HGDIOBJ_Tag;
using HGDIOBJ = Handle<HGDIOBJ_Tag>;

template <class Tag> struct GdiHandle : Handle<Tag> {
    using Handle<Tag>::Handle;
    constexpr GdiHandle() = default;
    constexpr explicit GdiHandle(HGDIOBJ h) : Handle<Tag>(h.value) {}
    constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value); }
};

template <class Tag> struct std::hash<GdiHandle<Tag>> {
    std::size_t operator()(GdiHandle<Tag> h) const noexcept { return h.value; }
};

struct HBITMAP_Tag;
struct HPEN_Tag;
struct HBRUSH_Tag;
struct HPALETTE_Tag;
struct HFONT_Tag;
struct HRGN_Tag;
struct HDC_Tag;
using HBITMAP = GdiHandle<HBITMAP_Tag>;
using HPEN = GdiHandle<HPEN_Tag>;
using HBRUSH = GdiHandle<HBRUSH_Tag>;
using HPALETTE = GdiHandle<HPALETTE_Tag>;
using HFONT = GdiHandle<HFONT_Tag>;
using HRGN = GdiHandle<HRGN_Tag>;
// Device contexts come from the same table but are not objects one selects.
using HDC = Handle<HDC_Tag>;

static_assert(sizeof(HBITMAP) == 4 && sizeof(HDC) == 4 && sizeof(HGDIOBJ) == 4);

// Colours ----------------------------------------------------------------------------

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
// A colour taken from entry i of the palette selected into the device context.
constexpr COLORREF PALETTEINDEX(WORD i) {
    return 0x01000000u | i;
}
// An RGB colour matched to the selected palette; on 32-bit surfaces it is the RGB colour.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) {
    return 0x02000000u | RGB(r, g, b);
}

// Object kinds (GetObjectType, GetCurrentObject) --------------------------------------

inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

// Stock objects (GetStockObject) --------------------------------------------------------

inline constexpr INT WHITE_BRUSH = 0;
inline constexpr INT LTGRAY_BRUSH = 1;
inline constexpr INT GRAY_BRUSH = 2;
inline constexpr INT DKGRAY_BRUSH = 3;
inline constexpr INT BLACK_BRUSH = 4;
inline constexpr INT NULL_BRUSH = 5;
inline constexpr INT HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr INT WHITE_PEN = 6;
inline constexpr INT BLACK_PEN = 7;
inline constexpr INT NULL_PEN = 8;
inline constexpr INT ANSI_VAR_FONT = 12;
inline constexpr INT SYSTEM_FONT = 13;
inline constexpr INT DEFAULT_PALETTE = 15;
inline constexpr INT DEFAULT_GUI_FONT = 17;

// Pens and brushes -----------------------------------------------------------------------

inline constexpr INT PS_SOLID = 0;
inline constexpr INT PS_NULL = 5;

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    UINT_PTR lbHatch = 0;
};

// Bitmaps ---------------------------------------------------------------------------------

// What GetObject tells of a bitmap. bmWidthBytes is the row size of GetBitmapBits and
// CreateBitmap bits: rows padded to 2 bytes for 1 bit per pixel, 4 bytes a pixel for 32.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    LPVOID bmBits = nullptr; // the pixels of a 32-bit bitmap, else null
};

// Palettes --------------------------------------------------------------------------------

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// A palette description: palNumEntries entries follow the header in one allocation
// (the array is declared with one element and extends past the struct).
struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[1];
};

inline constexpr WORD PALETTE_VERSION = 0x300;
inline constexpr WORD MAX_PALETTE_ENTRIES = 1024;

// Device context modes ---------------------------------------------------------------------

inline constexpr INT TRANSPARENT = 1;
inline constexpr INT OPAQUE = 2;

inline constexpr INT ALTERNATE = 1;
inline constexpr INT WINDING = 2;

// Regions and clipping ----------------------------------------------------------------------

inline constexpr INT ERROR = 0;
inline constexpr INT NULLREGION = 1;
inline constexpr INT SIMPLEREGION = 2;
inline constexpr INT COMPLEXREGION = 3;

inline constexpr INT RGN_AND = 1;
inline constexpr INT RGN_OR = 2;
inline constexpr INT RGN_XOR = 3;
inline constexpr INT RGN_DIFF = 4;
inline constexpr INT RGN_COPY = 5;

// Raster operations -------------------------------------------------------------------------
// A ternary raster operation's bits 16-23 are its truth table over pattern P (0xF0),
// source S (0xCC) and destination D (0xAA): bit 4p + 2s + d holds the result.

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Device capabilities (GetDeviceCaps) ---------------------------------------------------------

inline constexpr INT HORZRES = 8;
inline constexpr INT VERTRES = 10;
inline constexpr INT BITSPIXEL = 12;
inline constexpr INT PLANES = 14;
inline constexpr INT NUMCOLORS = 24;
inline constexpr INT RASTERCAPS = 38;
inline constexpr INT LOGPIXELSX = 88;
inline constexpr INT LOGPIXELSY = 90;
inline constexpr INT SIZEPALETTE = 104;

inline constexpr INT RC_BITBLT = 0x0001;
inline constexpr INT RC_PALETTE = 0x0100;

// Fonts and text ---------------------------------------------------------------------------

inline constexpr INT LF_FACESIZE = 32;

inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;

// lfHeight < 0: the character height (em size) in pixels; > 0: the cell height
// (ascent + descent); 0: the default size. Faces are found through the system's font
// configuration; "MS Sans Serif", "MS Shell Dlg" and an empty name give DejaVu Sans.
struct LOGFONTA {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    CHAR lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
    LONG tmHeight = 0; // ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    CHAR tmFirstChar = 0x20;
    CHAR tmLastChar = 0x7E;
    CHAR tmDefaultChar = '?';
    CHAR tmBreakChar = ' ';
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = ANSI_CHARSET;
};

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
