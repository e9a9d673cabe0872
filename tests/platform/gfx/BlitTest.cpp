// The raster operation engine: every pixel of a blit against the operation's truth
// table, and the conversions between colour and monochrome.
#include "Canvas.h"

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// The dot is white, which is also the default fill of a Canvas, so pixels that a test leaves alone
// show as dots.
const std::map<char, COLORREF> kColors{{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}};

// The truth table applied bit by bit.
Pixel Reference(BYTE rop8, Pixel p, Pixel s, Pixel d) {
    // At each bit position the pattern counts 4, the source 2 and the destination 1, and the sum
    // picks a bit of rop8. For SRCCOPY, rop8 is 0xCC: a source bit alone gives index 2, and bit 2
    // of 0xCC is 1. Only 24 bits are processed, so the top byte stays 0.
    Pixel out = 0;
    for (int k = 0; k < 24; ++k) {
        int index = (((p >> k) & 1) << 2) | (((s >> k) & 1) << 1) | ((d >> k) & 1);
        out |= static_cast<Pixel>((rop8 >> index) & 1) << k;
    }
    return out;
}

// Scattered pixel values so that every combination of pattern, source and destination
// bit occurs somewhere.
Pixel Scatter(INT i, Pixel seed) {
    // The unsigned product wraps at 32 bits, and the shift then folds high bits into the low ones.
    // The result depends only on i and seed, so the test can recompute a destination pixel that
    // the blit has overwritten.
    std::uint32_t v = (static_cast<std::uint32_t>(i) + 1) * 2654435761u ^ seed;
    return (v ^ (v >> 13)) & 0xFFFFFF;
}

// Owns a memory DC with a bitmap selected into it; a depth of 1 gives a monochrome source or mask.
class MemoryBitmap {
public:
    MemoryBitmap(INT w, INT h, UINT bits)
        : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateBitmap(w, h, 1, bits, nullptr)) {
        m_old = SelectObject(m_hdc, m_hbm);
    }
    ~MemoryBitmap() {
        // The old bitmap goes back first, because GDI doesn't delete a bitmap that is still
        // selected into a DC.
        SelectObject(m_hdc, m_old);
        DeleteObject(m_hbm);
        DeleteDC(m_hdc);
    }
    HDC Dc() const { return m_hdc; }
    HBITMAP Bitmap() const { return m_hbm; }
    Surface& Pixels() { return *GetBitmapSurface(m_hbm); }

private:
    HDC m_hdc;
    HBITMAP m_hbm;
    HBITMAP m_old;
};

class RopTable : public ::testing::TestWithParam<DWORD> {};

TEST_P(RopTable, EveryPixelFollowsTheTruthTable) {
    const DWORD rop = GetParam();
    const INT n = 16;
    const Pixel pattern = 0x00F0A35C;
    MemoryBitmap src(n, n, 32);
    Canvas dest(n, n);
    for (INT i = 0; i < n * n; ++i) {
        src.Pixels().SetPixel(i % n, i / n, Scatter(i, 0x5A5A5A));
        dest.Pixels().SetPixel(i % n, i / n, Scatter(i, 0x123456));
    }
    HBRUSH brush = CreateSolidBrush(ToColorRef(pattern));
    HGDIOBJ old = SelectObject(dest.Dc(), brush);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, n, n, src.Dc(), 0, 0, rop));
    for (INT i = 0; i < n * n; ++i) {
        // The truth table is the third byte of the operation code: SRCCOPY is 0x00CC0020, and
        // shifting it by 16 leaves 0xCC.
        Pixel expected = Reference(static_cast<BYTE>(rop >> 16), pattern, Scatter(i, 0x5A5A5A),
                                   Scatter(i, 0x123456));
        ASSERT_EQ(dest.Pixels().GetPixel(i % n, i / n), expected)
            << std::hex << "rop " << rop << " pixel " << std::dec << i;
    }
    // The brush is taken out of the DC before it is deleted.
    SelectObject(dest.Dc(), old);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Blit, RopTable,
                         ::testing::Values(0x00B8074Au, SRCCOPY, SRCAND, SRCPAINT, SRCINVERT,
                                           MERGEPAINT, PATINVERT, NOTSRCCOPY, DSTINVERT, PATCOPY,
                                           BLACKNESS, WHITENESS, 0x00E20746u, 0x00690000u));

TEST(Blit, ColourToMonochromeByTheSourceBackground) {
    const COLORREF face = RGB(192, 192, 192), highlight = kWhite;
    MemoryBitmap image(4, 1, 32);
    const COLORREF row[] = {face, kBlack, highlight, kRed};
    for (INT x = 0; x < 4; ++x)
        image.Pixels().SetPixel(x, 0, ToPixel(row[x]));
    MemoryBitmap mask(4, 1, 1);
    // In a blit to monochrome, source pixels equal to the source DC's background colour become
    // white and the others black. With the face colour as background, the row gives white, black,
    // black, black.
    SetBkColor(image.Dc(), face);
    ASSERT_TRUE(BitBlt(mask.Dc(), 0, 0, 4, 1, image.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mask.Dc(), 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mask.Dc(), 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mask.Dc(), 2, 0), kBlack);
    SetBkColor(image.Dc(), highlight);
    // SRCPAINT ORs the second pass into the mask. Only the highlight pixel matches now, while
    // pixel 0 stays white from the first pass, so the mask ends as white, black, white, black.
    ASSERT_TRUE(BitBlt(mask.Dc(), 0, 0, 4, 1, image.Dc(), 0, 0, SRCPAINT));
    EXPECT_EQ(GetPixel(mask.Dc(), 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mask.Dc(), 2, 0), kWhite);
    EXPECT_EQ(GetPixel(mask.Dc(), 3, 0), kBlack);
}

TEST(Blit, MonochromeToColourByTheDestinationColours) {
    // The second byte is padding, since the rows given to CreateBitmap are aligned to 16 bits.
    const BYTE bits[2] = {0xA0, 0}; // 1 0 1 0
    HBITMAP hbm = CreateBitmap(4, 1, 1, 1, bits);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mono, hbm);
    Canvas c(4, 1);
    SetTextColor(c.Dc(), kRed);
    SetBkColor(c.Dc(), kBlue);
    // A 1 bit takes the destination's background colour and a 0 bit its text colour, so 1 0 1 0
    // becomes blue, red, blue, red.
    ASSERT_TRUE(BitBlt(c.Dc(), 0, 0, 4, 1, mono, 0, 0, SRCCOPY));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"brbr"}, kColors));
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(hbm);
}

// The embossed grey-out of a disabled owner-drawn button: a mask of everything that
// is neither face nor highlight, painted in shadow with a highlight copy offset by one.
TEST(Blit, EmbossThroughAMonochromeMask) {
    const COLORREF face = RGB(192, 192, 192), shadow = RGB(128, 128, 128), hi = kWhite;
    const INT cx = 7, cy = 7;
    MemoryBitmap image(cx, cy, 32);
    image.Pixels().Fill(ToPixel(face));
    image.Pixels().SetPixel(3, 3, ToPixel(kRed));
    MemoryBitmap mask(cx, cy, 1);
    // White in the mask means that the destination is kept, so the edge that the smaller blits
    // below don't reach will paint nothing.
    PatBlt(mask.Dc(), 0, 0, cx, cy, WHITENESS);
    SetBkColor(image.Dc(), face);
    // Reading from (1, 1) shifts the picture, so the red pixel at (3, 3) becomes the black mask
    // pixel at (2, 2).
    BitBlt(mask.Dc(), 0, 0, cx - 3, cy - 3, image.Dc(), 1, 1, SRCCOPY);
    SetBkColor(image.Dc(), hi);
    BitBlt(mask.Dc(), 0, 0, cx - 3, cy - 3, image.Dc(), 1, 1, SRCPAINT);
    // These colours expand a mask bit of 1 to all ones and a 0 to all zeros, which the operation
    // below needs to choose cleanly between brush and destination.
    SetBkColor(image.Dc(), kWhite);
    SetTextColor(image.Dc(), kBlack);
    HBRUSH hiBrush = CreateSolidBrush(hi), shadowBrush = CreateSolidBrush(shadow);
    HGDIOBJ old = SelectObject(image.Dc(), hiBrush);
    // Table 0xB8 gives the pattern where the source bit is 0 and the destination where it is 1.
    // Mask pixel (2, 2) therefore paints highlight at (4, 4).
    BitBlt(image.Dc(), 2, 2, cx - 4, cy - 4, mask.Dc(), 0, 0, 0x00B8074A);
    SelectObject(image.Dc(), shadowBrush);
    // The same mask pixel lands at (3, 3) this time and replaces the red with shadow. This pass
    // runs second, so shadow would win wherever the two overlapped.
    BitBlt(image.Dc(), 1, 1, cx - 3, cy - 3, mask.Dc(), 0, 0, 0x00B8074A);
    SelectObject(image.Dc(), old);
    const std::map<char, COLORREF> colors{{'f', face}, {'s', shadow}, {'h', hi}};
    EXPECT_TRUE(MatchesPicture(
        image.Pixels(),
        {"fffffff", "fffffff", "fffffff", "fffsfff", "ffffhff", "fffffff", "fffffff"}, colors));
    DeleteObject(hiBrush);
    DeleteObject(shadowBrush);
}

TEST(Blit, OverlappingCopyWithinOneSurface) {
    Canvas c(4, 1);
    SetPixel(c.Dc(), 0, 0, kRed);
    SetPixel(c.Dc(), 1, 0, kBlue);
    // Columns 0 to 2 move to columns 1 to 3. Copying in place from left to right would read pixels
    // already overwritten and spread red over the whole row.
    ASSERT_TRUE(BitBlt(c.Dc(), 1, 0, 3, 1, c.Dc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"rrb."}, kColors));
}

TEST(Blit, SourceOutsideItsBitmapLeavesTheDestination) {
    MemoryBitmap src(2, 1, 32);
    src.Pixels().Fill(0);
    Canvas c(4, 1);
    // Destination column x reads source column x - 1. Columns 0 and 3 would read -1 and 2, outside
    // the bitmap two pixels wide, so they stay white.
    ASSERT_TRUE(BitBlt(c.Dc(), 0, 0, 4, 1, src.Dc(), -1, 0, SRCCOPY));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".##."}, kColors));
}

TEST(Blit, PatBltNormalisesNegativeSizesAndRefusesSourceOperations) {
    Canvas c(4, 1);
    SelectObject(c.Dc(), GetStockObject(BLACK_BRUSH));
    // A width of -2 from x = 3 covers columns 1 and 2, with column 3 left out.
    EXPECT_TRUE(PatBlt(c.Dc(), 3, 0, -2, 1, PATCOPY));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".##."}, kColors));
    // PatBlt has no source, so an operation whose result depends on one is refused.
    EXPECT_FALSE(PatBlt(c.Dc(), 0, 0, 4, 1, SRCCOPY));
    SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Blit, BadSourcesFail) {
    Canvas c(2, 2);
    // Deleting the DC at once leaves a stale handle, which must fail both as a source and as a
    // destination.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(BitBlt(c.Dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.Dc(), 0, 0, 2, 2, gone, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(gone, 0, 0, 2, 2, c.Dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.Dc(), 0, 0, -1, 2, c.Dc(), 0, 0, SRCCOPY));
    // The result of BLACKNESS doesn't depend on the source, so a null source DC is accepted here,
    // unlike with SRCCOPY above.
    EXPECT_TRUE(BitBlt(c.Dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS)) << "no source needed";
}

} // namespace
