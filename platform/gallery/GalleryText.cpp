// Palettes, the focus rectangle and text.
#include "GalleryPainter.h"

#include <vector>

namespace gyro::gallery {

namespace {

constexpr INT kRamp = 16;

// The storage is a byte vector, so it frees itself on return; the palette handle belongs to the
// caller, who must delete it.
HPALETTE CreateRampPalette() {
    // LOGPALETTE declares one entry and grows past its end.
    std::vector<BYTE> rgStorage(sizeof(LOGPALETTE) + kRamp * sizeof(PALETTEENTRY));
    auto* pPalette = reinterpret_cast<LOGPALETTE*>(rgStorage.data());
    pPalette->palVersion = PALETTE_VERSION;
    pPalette->palNumEntries = kRamp;
    for (INT i = 0; i < kRamp; ++i) {
        // Red climbs by 17 as green falls by 17: entry 0 is (0, 255, 128) and entry 15 is (255, 0,
        // 128). Sixteen entries just fit a byte, since 15 * 17 is 255; a 17th would wrap round.
        pPalette->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(i * 17), static_cast<BYTE>(255 - i * 17), 128, 0};
    }
    return CreatePalette(pPalette);
}

void Swatch(HDC hdc, INT x, INT y, COLORREF cr) {
    RECT rc{x, y, x + 13, y + 12};
    FillSolidRect(hdc, &rc, cr);
}

} // namespace

void PaintPalettes(HDC hdc, const RECT& rc) {
    HPALETTE hpalRamp = CreateRampPalette();
    HPALETTE hpalOld = SelectPalette(hdc, hpalRamp, FALSE);
    RealizePalette(hdc);
    for (WORD i = 0; i < kRamp; ++i) {
        // Eight swatches to a row at a pitch of 14, so entry 9 starts at (left + 14, top + 14).
        // PALETTEINDEX looks the colour up in the selected palette, so this has to come before the
        // old one goes back.
        Swatch(hdc, rc.left + (i % 8) * 14, rc.top + (i / 8) * 14, PALETTEINDEX(i));
    }
    // Deselects the ramp first, so that the DC does not hold a palette that is being deleted.
    SelectPalette(hdc, hpalOld, TRUE);
    DeleteObject(hpalRamp);

    PALETTEENTRY rgEntries[20];
    HPALETTE hpalDefault(GetStockObject(DEFAULT_PALETTE));
    UINT cEntries = GetPaletteEntries(hpalDefault, 0, 20, rgEntries);
    for (UINT i = 0; i < cEntries; ++i) {
        const PALETTEENTRY& e = rgEntries[i];
        // Direct RGB values do not depend on which palette is selected.
        Swatch(hdc, rc.left + static_cast<INT>(i % 10) * 14,
               rc.top + 36 + static_cast<INT>(i / 10) * 14, RGB(e.peRed, e.peGreen, e.peBlue));
    }
    SetBkMode(hdc, TRANSPARENT);
    RECT rcNote{rc.left, rc.top + 68, rc.right, rc.top + 86};
    DrawText(hdc, "Ramp, then default", -1, &rcNote, DT_LEFT | DT_SINGLELINE);
}

void PaintText(HDC hdc, const RECT& rc) {
    SelectObject(hdc, HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(255, 255, 200));
    SetTextColor(hdc, RGB(0, 0, 0));
    constexpr char kOpaque[] = "TextOut, opaque";
    // The array's size counts the closing null, so 15 characters are drawn.
    TextOut(hdc, rc.left, rc.top, kOpaque, static_cast<INT>(sizeof kOpaque - 1));
    SetBkMode(hdc, TRANSPARENT);
    RECT rcLine{rc.left, rc.top + 18, rc.right, rc.top + 34};
    DrawText(hdc, "Left", -1, &rcLine, DT_LEFT | DT_SINGLELINE);
    DrawText(hdc, "Centre", -1, &rcLine, DT_CENTER | DT_SINGLELINE);
    DrawText(hdc, "Right", -1, &rcLine, DT_RIGHT | DT_SINGLELINE);
    RECT rcMnemonic{rc.left, rc.top + 36, rc.right, rc.top + 52};
    // Draws as "Mnemonic & more" with the M underlined.
    DrawText(hdc, "&Mnemonic && more", -1, &rcMnemonic, DT_LEFT | DT_SINGLELINE);
    RECT rcPlain{rc.left, rc.top + 54, rc.right, rc.top + 70};
    DrawText(hdc, "&No prefix", -1, &rcPlain, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

    SIZE szFocus{};
    GetTextExtentPoint32(hdc, "Focus", 5, &szFocus);
    // Leaves 4 pixels at each side of the text and 2 above and below.
    RECT rcFocus{rc.left + 4, rc.top + 80, rc.left + 12 + szFocus.cx, rc.top + 84 + szFocus.cy};
    DrawText(hdc, "Focus", -1, &rcFocus, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawFocusRect(hdc, &rcFocus);
    RECT rcTwice{rcFocus.right + 8, rcFocus.top, rcFocus.right + 48, rcFocus.bottom};
    DrawFocusRect(hdc, &rcTwice);
    // DrawFocusRect inverts pixels, so a second call on the same rectangle takes the first away.
    DrawFocusRect(hdc, &rcTwice);
}

} // namespace gyro::gallery
