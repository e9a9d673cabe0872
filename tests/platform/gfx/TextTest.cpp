// Text through the font engine: metrics, extents, DrawText layout and mnemonics.
#include "Canvas.h"

#include <limits>

#include <string>

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// The columns and rows holding any non-white pixel.
RECT InkBounds(const Surface& s) {
    // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom
    // are exclusive, and an entirely white surface gives back right = -1, which the measuring test
    // uses to show that nothing was drawn.
    RECT ink{s.Width(), s.Height(), -1, -1};
    for (INT y = 0; y < s.Height(); ++y) {
        for (INT x = 0; x < s.Width(); ++x) {
            if (s.GetPixel(x, y) != 0xFFFFFF) {
                ink = RECT{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                           std::max(ink.bottom, y + 1)};
            }
        }
    }
    return ink;
}

TEST(Text, DefaultGuiFontMetrics) {
    Canvas c(1, 1);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetrics(c.Dc(), &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_LT(tm.tmAveCharWidth, 9);
}

TEST(Text, ExtentsGrowWithTheStringAndTheFont) {
    Canvas c(1, 1);
    SIZE one, two, empty;
    // The count says how many characters to measure: 6 for "Rotate", 11 for "Rotate view".
    ASSERT_TRUE(GetTextExtentPoint32(c.Dc(), "Rotate", 6, &one));
    ASSERT_TRUE(GetTextExtentPoint32(c.Dc(), "Rotate view", 11, &two));
    ASSERT_TRUE(GetTextExtentPoint32(c.Dc(), "", 0, &empty));
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(empty.cx, 0);
    // Height comes from the font and not from the string, so both strings are equally tall.
    EXPECT_EQ(one.cy, two.cy);

    // A negative height asks for the character height without the internal leading, where a
    // positive one would ask for the whole cell.
    HFONT big =
        CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(c.Dc(), big);
    SIZE bold;
    ASSERT_TRUE(GetTextExtentPoint32(c.Dc(), "Rotate", 6, &bold));
    EXPECT_GT(bold.cx, one.cx * 3 / 2);
    EXPECT_GT(bold.cy, one.cy);
    // A font must be selected out of the DC before it is deleted, so the old one goes back first.
    SelectObject(c.Dc(), old);
    DeleteObject(big);
    HFONT bold11 = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    old = SelectObject(c.Dc(), bold11);
    ASSERT_TRUE(GetTextExtentPoint32(c.Dc(), "Rotate", 6, &bold));
    EXPECT_GT(bold.cx, one.cx) << "bold runs wider at the same size";
    TEXTMETRICA tm;
    GetTextMetrics(c.Dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(c.Dc(), old);
    DeleteObject(bold11);
    EXPECT_FALSE(GetTextExtentPoint32(c.Dc(), "x", -1, &one));
    EXPECT_FALSE(GetTextExtentPoint32(c.Dc(), nullptr, 3, &one));
}

// Requested heights beyond the largest size give the largest size, from either side.
TEST(Text, AbsurdHeightsGiveTheLargestFont) {
    Canvas c(1, 1);
    // The smallest LONG has no positive counterpart: taking its magnitude in a LONG would
    // overflow, so it is tried beside the ordinary large values of both signs.
    for (LONG lHeight : {std::numeric_limits<LONG>::min(), LONG{-100000}, LONG{100000},
                         std::numeric_limits<LONG>::max()}) {
        HFONT font = CreateFont(lHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                "MS Sans Serif");
        HGDIOBJ old = SelectObject(c.Dc(), font);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetrics(c.Dc(), &tm)) << lHeight;
        // Both signs must end in the same range, although one is a character height and the other
        // a cell height; hence bounds instead of one exact number.
        EXPECT_GE(tm.tmHeight, 2048) << lHeight;
        EXPECT_LE(tm.tmHeight, 4096) << lHeight;
        SelectObject(c.Dc(), old);
        DeleteObject(font);
    }
}

TEST(Text, TextOutDrawsInTheTextColourAndFillsTheCellWhenOpaque) {
    Canvas c(40, 20);
    SetTextColor(c.Dc(), kBlack);
    SetBkColor(c.Dc(), kBlue);
    ASSERT_TRUE(TextOut(c.Dc(), 2, 2, "Hi", 2));
    SIZE size;
    GetTextExtentPoint32(c.Dc(), "Hi", 2, &size);
    // The canvas is left in opaque mode, so the background colour fills the whole cell, starting
    // at its corner (2, 2). Its right edge is exclusive, which makes x = 2 + size.cx the first
    // column that stays white.
    EXPECT_EQ(c.At(2, 2), kBlue) << "opaque cell";
    EXPECT_EQ(c.At(2 + size.cx, 2), kWhite) << "nothing beyond the cell";
    // One pixel in exactly the text colour is enough, so the check does not depend on the shapes
    // of the glyphs or on how their edges are smoothed.
    bool black = false;
    for (INT y = 2; y < 2 + size.cy; ++y)
        for (INT x = 2; x < 2 + size.cx; ++x)
            black = black || c.At(x, y) == kBlack;
    EXPECT_TRUE(black);
}

struct AlignCase {
    UINT format;
    INT expectedLeft; // -1: centred
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTheTextInTheRectangle) {
    Canvas c(100, 30);
    // A transparent background keeps the cell white, so InkBounds sees the glyphs alone.
    SetBkMode(c.Dc(), TRANSPARENT);
    RECT rc{10, 0, 90, 30};
    // DT_VCENTER works only together with DT_SINGLELINE, so both are added to the alignment under
    // test.
    const UINT format = GetParam().format | DT_SINGLELINE | DT_VCENTER;
    EXPECT_GT(DrawText(c.Dc(), "III", -1, &rc, format), 0);
    RECT ink = InkBounds(c.Pixels());
    ASSERT_GT(ink.right, ink.left);
    INT mid = (ink.left + ink.right) / 2;
    // The switch looks at the bare parameter, without the flags added above. The rectangle spans x
    // from 10 to 90: left-aligned ink begins before 14, centred ink lies around (10 + 90) / 2 =
    // 50, and right-aligned ink ends between 87 and 90. The slack allows for the blank space
    // beside the strokes of an "I".
    switch (GetParam().format) {
    case DT_LEFT:
        EXPECT_LT(ink.left, 14);
        break;
    case DT_CENTER:
        EXPECT_NEAR(mid, 50, 2);
        break;
    case DT_RIGHT:
        EXPECT_GT(ink.right, 86);
        EXPECT_LE(ink.right, 90);
        break;
    }
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 15, 3) << "vertically centred";
}

INSTANTIATE_TEST_SUITE_P(Text, Alignment,
                         ::testing::Values(AlignCase{DT_LEFT, 10}, AlignCase{DT_CENTER, -1},
                                           AlignCase{DT_RIGHT, 90}));

TEST(Text, CalcRectMeasuresLinesWithoutDrawing) {
    Canvas c(50, 50);
    RECT one{0, 0, 0, 0}, two{0, 0, 0, 0};
    // DT_CALCRECT grows the rectangle to the size of the text, and the returned height of one line
    // serves as the unit for the checks below.
    INT h1 = DrawText(c.Dc(), "Zoom", -1, &one, DT_CALCRECT | DT_SINGLELINE);
    INT h2 = DrawText(c.Dc(), "Zoom\nZoom in", -1, &two, DT_CALCRECT);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_EQ(two.bottom, h2);
    EXPECT_GT(two.right, one.right);
    EXPECT_EQ(InkBounds(c.Pixels()).right, -1) << "nothing drawn";

    // The width holds one "Zoom" with two pixels to spare but not two of them, so the second word
    // has to move to a second line.
    RECT wrap{0, 0, one.right + 2, 0};
    EXPECT_EQ(DrawText(c.Dc(), "Zoom Zoom", -1, &wrap, DT_CALCRECT | DT_WORDBREAK), 2 * h1);
}

// "&Other..." underlines the O; "&&" is a literal '&' without underline.
TEST(Text, MnemonicIsUnderlinedUnlessNoPrefix) {
    // Returns the exclusive bottom row of the ink. Each call draws on a canvas of its own, so ink
    // from an earlier string cannot lower the result. "Other" has no letter that reaches below the
    // baseline, which leaves an underline as the lowest thing that can appear.
    auto bottomInk = [](const char* text, UINT format) {
        Canvas c(80, 20);
        SetBkMode(c.Dc(), TRANSPARENT);
        RECT rc{0, 0, 80, 20};
        DrawText(c.Dc(), text, -1, &rc, format | DT_SINGLELINE);
        return InkBounds(c.Pixels()).bottom;
    };
    INT plain = bottomInk("Other", 0);
    INT marked = bottomInk("&Other", 0);
    EXPECT_GT(marked, plain) << "an underline below the baseline";
    EXPECT_EQ(bottomInk("&Other", DT_NOPREFIX), plain) << "'&' drawn as a glyph, no underline";
    EXPECT_EQ(bottomInk("O&&ther", 0), plain);

    Canvas c(1, 1);
    SIZE withAmp, without;
    GetTextExtentPoint32(c.Dc(), "&", 1, &withAmp);
    // "&&" must take the width of a single ampersand: the measured width of "A&&B" is that of "AB"
    // plus one "&". Both rectangles start at 0, so their right sides are the widths.
    RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
    DrawText(c.Dc(), "A&&B", -1, &a, DT_CALCRECT | DT_SINGLELINE);
    DrawText(c.Dc(), "AB", -1, &b, DT_CALCRECT | DT_SINGLELINE);
    GetTextExtentPoint32(c.Dc(), "AB", 2, &without);
    EXPECT_EQ(a.right, b.right + withAmp.cx);
    EXPECT_EQ(b.right, without.cx);
}

TEST(Text, DrawTextClipsToItsRectangle) {
    Canvas c(60, 20);
    SetBkMode(c.Dc(), TRANSPARENT);
    // Six wide capitals cannot fit in 8 pixels, so without clipping the ink would run on past the
    // rectangle.
    RECT rc{0, 0, 8, 20};
    DrawText(c.Dc(), "WWWWWW", -1, &rc, DT_SINGLELINE);
    EXPECT_LE(InkBounds(c.Pixels()).right, 8);
    RECT box;
    GetClipBox(c.Dc(), &box);
    EXPECT_EQ(box, (RECT{0, 0, 60, 20})) << "the clip is restored";
}

// Each string measures as its UTF-8 twin: a byte that starts no valid sequence is the
// Latin-1 character it names.
TEST(Text, Utf8AndStrayBytes) {
    // The first pair shows the rule: FC starts no sequence and so stands for U+00FC, whose UTF-8
    // form is C3 (C0 plus the top two bits, 3) followed by BC (80 plus the low six bits, 3C). The
    // other strings do the same for each of their bytes, so a rejected lead byte must not swallow
    // those behind it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\xFC", "\xC3\xBC"},
        {"\xFF\xA9\xA9", "\xC3\xBF\xC2\xA9\xC2\xA9"}, // no lead byte above F4
        {"\xF8\xA9\xA9\xA9", "\xC3\xB8\xC2\xA9\xC2\xA9\xC2\xA9"},
        {"\xE0\xA9", "\xC3\xA0\xC2\xA9"}, // cut short
    };
    Canvas c(1, 1);
    for (const auto& [stray, twin] : cases) {
        SIZE a, b;
        EXPECT_TRUE(GetTextExtentPoint32(c.Dc(), stray.data(), static_cast<INT>(stray.size()), &a));
        EXPECT_TRUE(GetTextExtentPoint32(c.Dc(), twin.data(), static_cast<INT>(twin.size()), &b));
        // The message prints the twin because it is valid UTF-8, while the stray bytes are not.
        EXPECT_EQ(a.cx, b.cx) << twin;
    }
}

} // namespace
