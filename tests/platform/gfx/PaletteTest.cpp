// Logical palettes, the stock default palette, and palette-index colours.
#include "Canvas.h"

#include <vector>

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Builds palettes from lists of entries and checks what they hold and how PALETTEINDEX colours
// turn into real ones. Such a colour is only a position; its value comes from the palette selected
// in the device context at the time of use. Changing the palette's entries or selecting another
// palette therefore changes the result for the same index. A position past the end makes the call
// fail and leaves pixels and colours as they were.
HPALETTE MakePalette(std::vector<PALETTEENTRY> entries) {
    // LOGPALETTE already contains one entry, so there is room for one more than needed, and an
    // empty list still gets a complete header.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    std::copy(entries.begin(), entries.end(), &lp->palPalEntry[0]);
    // The buffer is freed on return, so the palette has to hold its own copy of the entries.
    return CreatePalette(lp);
}

TEST(Palette, DefaultPaletteHoldsTheTwentyColours) {
    HPALETTE def(GetStockObject(DEFAULT_PALETTE));
    // With a null buffer the call returns the number of entries and copies nothing.
    EXPECT_EQ(GetPaletteEntries(def, 0, 0, nullptr), 20u);
    PALETTEENTRY e[25];
    EXPECT_EQ(GetPaletteEntries(def, 0, 25, e), 20u) << "capped at the palette size";
    auto rgb = [](const PALETTEENTRY& p) { return RGB(p.peRed, p.peGreen, p.peBlue); };
    EXPECT_EQ(rgb(e[0]), RGB(0, 0, 0));
    EXPECT_EQ(rgb(e[7]), RGB(192, 192, 192));
    EXPECT_EQ(rgb(e[8]), RGB(192, 220, 192));
    EXPECT_EQ(rgb(e[10]), RGB(255, 251, 240));
    EXPECT_EQ(rgb(e[11]), RGB(160, 160, 164));
    EXPECT_EQ(rgb(e[19]), RGB(255, 255, 255));
    // From 18 only entries 18 and 19 remain, so 2 of the 5 are copied; a start at 20 is past the
    // end and gives 0.
    EXPECT_EQ(GetPaletteEntries(def, 18, 5, e), 2u);
    EXPECT_EQ(GetPaletteEntries(def, 20, 1, e), 0u);
    // For a palette GetObject supplies just the entry count, a WORD, hence the 2 bytes.
    WORD count = 0;
    EXPECT_EQ(GetObject(def, sizeof count, &count), 2);
    EXPECT_EQ(count, 20);
}

TEST(Palette, PaletteIndexColoursResolveThroughTheSelectedPalette) {
    HPALETTE pal = MakePalette({{10, 20, 30, 0}, {200, 100, 50, 0}});
    Canvas c(2, 1);
    EXPECT_EQ(SelectPalette(c.Dc(), pal, TRUE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(c.Dc()), 2u);
    RECT rc{0, 0, 1, 1};
    EXPECT_TRUE(FillSolidRect(c.Dc(), &rc, PALETTEINDEX(1)));
    EXPECT_EQ(c.At(0, 0), RGB(200, 100, 50));
    // No device context is involved here, so the brush can only store the index. It becomes
    // RGB(10, 20, 30) when FillRect uses it with this palette selected.
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(0));
    RECT rc2{1, 0, 2, 1};
    EXPECT_TRUE(FillRect(c.Dc(), &rc2, brush));
    EXPECT_EQ(c.At(1, 0), RGB(10, 20, 30));

    PALETTEENTRY changed{1, 2, 3, 0};
    // The palette is edited while selected, and the next lookup already sees the new entry.
    EXPECT_EQ(SetPaletteEntries(pal, 0, 1, &changed), 1u);
    EXPECT_EQ(GetNearestColor(c.Dc(), PALETTEINDEX(0)), RGB(1, 2, 3));

    // Takes pal out of the device context before it is deleted; index 0 is black again, from the
    // default palette.
    EXPECT_EQ(SelectPalette(c.Dc(), HPALETTE(GetStockObject(DEFAULT_PALETTE)), FALSE), pal);
    EXPECT_EQ(GetNearestColor(c.Dc(), PALETTEINDEX(0)), RGB(0, 0, 0));
    DeleteObject(brush);
    DeleteObject(pal);
}

TEST(Palette, IndexBeyondThePaletteIsAnError) {
    HPALETTE pal = MakePalette({{1, 1, 1, 0}});
    Canvas c(1, 1);
    SelectPalette(c.Dc(), pal, FALSE);
    // One entry means that 0 is the only valid index.
    EXPECT_EQ(GetNearestColor(c.Dc(), PALETTEINDEX(1)), CLR_INVALID);
    EXPECT_EQ(SetTextColor(c.Dc(), PALETTEINDEX(5)), CLR_INVALID);
    EXPECT_EQ(GetTextColor(c.Dc()), kBlack) << "unchanged";
    RECT rc{0, 0, 1, 1};
    EXPECT_FALSE(FillSolidRect(c.Dc(), &rc, PALETTEINDEX(1)));
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_EQ(SetPixel(c.Dc(), 0, 0, 0x05000000), CLR_INVALID) << "not a colour at all";
    DeleteObject(pal);
}

TEST(Palette, MalformedDescriptionsAreRefused) {
    EXPECT_FALSE(CreatePalette(nullptr));
    EXPECT_FALSE(MakePalette({}));
    std::vector<BYTE> storage(sizeof(LOGPALETTE));
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    // The version is the only thing wrong here: the entry count and the storage fit.
    lp->palVersion = 0x200;
    lp->palNumEntries = 1;
    EXPECT_FALSE(CreatePalette(lp));
    Canvas c(1, 1);
    EXPECT_FALSE(SelectPalette(c.Dc(), HPALETTE(GetStockObject(BLACK_BRUSH)), FALSE));
    EXPECT_EQ(
        SetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 1, &lp->palPalEntry[0]), 0u)
        << "the stock palette is read-only";
}

} // namespace
