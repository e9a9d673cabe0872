// Typed resources of a module: menus, toolbars, bitmaps, cursors and dialog templates.
// Each loader parses and checks the resource's bytes; a missing or malformed resource
// fails that one load (false or null, with GetLastError telling why: the ERROR_ codes
// of platform/com/HResult.h) and nothing else.
// Texts are UTF-8, the platform's narrow encoding.
#pragma once

#include "platform/module/Module.h"

#include <array>
#include <string>
#include <vector>

// The whole text of string id, without truncation; false when the string is missing.
bool LoadStringResource(HINSTANCE hInstance, UINT uID, std::string* pText);

// Menus ------------------------------------------------------------------------------

struct MenuItemTemplate {
    enum class Kind : BYTE { Command, Separator, Popup };

    Kind kind = Kind::Command;
    std::string text;                    // '&' marks the access key, "&&" is a literal '&'
    UINT id = 0;                         // the command id of a Command item, else 0
    std::vector<MenuItemTemplate> items; // the contents of a Popup
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items; // the top level, normally pop-ups
};

bool LoadMenuTemplate(HMODULE hModule, UINT id, MenuTemplate* pMenu);

// Toolbars ---------------------------------------------------------------------------

struct ToolbarTemplate {
    INT cxButton = 0; // size of one image in the bitmap of the same id, pixels
    INT cyButton = 0;
    // The buttons in order; 0 is a separator. The n-th nonzero id shows image n.
    std::vector<UINT> commandIds;
};

// Toolbar bitmaps paint their background in this colour; it shows as transparent.
inline constexpr COLORREF TOOLBAR_MASK_COLOR = RGB(192, 192, 192);

bool LoadToolbarTemplate(HMODULE hModule, UINT id, ToolbarTemplate* pToolbar);

// Bitmaps ----------------------------------------------------------------------------

struct BitmapResource {
    INT width = 0;
    INT height = 0;
    WORD bitsPerPixel = 0; // 1, 4, 8, 24 or 32
    // For 1, 4 and 8 bits per pixel; every pixel's index lies inside it.
    std::vector<COLORREF> palette;
    UINT stride = 0; // bytes per row: (width * bitsPerPixel + 7) / 8
    // height rows, top row first. Indices of 1, 4 and 8 bits are packed from the high
    // bits of a byte down; 24 bits are the bytes R, G, B; 32 bits R, G, B, 0.
    std::vector<BYTE> bits;

    // The palette index of an indexed pixel (0 for 24 and 32 bits and outside).
    UINT PixelIndex(INT x, INT y) const;
    // The colour of any pixel; 0 (black) outside the bitmap.
    COLORREF PixelColor(INT x, INT y) const;
};

bool LoadBitmapResource(HMODULE hModule, UINT id, BitmapResource* pBitmap);

// Cursors ----------------------------------------------------------------------------

inline constexpr INT CURSOR_SIZE = 32;

struct CursorImage {
    enum class Pixel : BYTE { Black, White, Transparent, Inverted };

    POINT hotSpot;
    // Monochrome masks, CURSOR_SIZE rows of 4 bytes, top row first, pixel x of a row is
    // bit 7 - x % 8 of byte x / 8. Per pixel (and, xor): (0, 0) black, (0, 1) white,
    // (1, 0) transparent, (1, 1) the screen inverted.
    std::array<BYTE, CURSOR_SIZE * CURSOR_SIZE / 8> andMask{};
    std::array<BYTE, CURSOR_SIZE * CURSOR_SIZE / 8> xorMask{};

    Pixel PixelAt(INT x, INT y) const;
};

// Cursor handles come from a table of this library, so the component can load cursors
// without the window system; loading the same cursor of a module again gives the same
// handle, and each load needs its DestroyCursor. The image is copied: a cursor outlives
// the module it came from.
HCURSOR LoadCursorA(HINSTANCE hInstance, UINT id);
bool GetCursorImage(HCURSOR hCursor, CursorImage* pImage);
BOOL DestroyCursor(HCURSOR hCursor);

// Dialog templates -------------------------------------------------------------------

struct DialogItemTemplate {
    std::string className; // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "msctls_trackbar32", ...
    std::string text;
    INT id = -1; // -1 for a control without an id
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0; // position and size in dialog units
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
};

struct DialogTemplate {
    bool extended = false; // the extended form, which also names weight, italic, charset
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0; // dialog units
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    std::string caption;
    std::string fontName; // set, with a point size, when the style has DS_SETFONT (0x40)
    WORD pointSize = 0;
    WORD weight = 0;
    BOOL italic = FALSE;
    BYTE charSet = 1;
    std::vector<DialogItemTemplate> items; // in template order, which is the tab order
};

// Checked on load: sizes not negative, every control with a class name, ids -1 or
// 0 to 65535, a font whenever DS_SETFONT is set.
bool LoadDialogTemplate(HMODULE hModule, UINT id, DialogTemplate* pDialog);
