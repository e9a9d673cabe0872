// Surfaces: sizes, resizing, views over foreign pixels, and clipped copies.
#include "Canvas.h"

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Each picture character maps to a COLORREF; black doubles as the value of pixels that nobody has
// painted.
const std::map<char, COLORREF> kColors{{'.', kWhite}, {'#', kBlack}, {'r', kRed}};

TEST(Surface, ResizeKeepsTheOverlapAndBlackensTheRest) {
    Surface s(2, 2);
    s.Fill(ToPixel(kRed));
    ASSERT_TRUE(s.Resize(3, 1));
    // The 2x2 red surface shrinks to one row, so two red pixels survive and the new third column
    // is black.
    EXPECT_TRUE(MatchesPicture(s, {"rr#"}, kColors));
    EXPECT_FALSE(s.Resize(-1, 4));
    EXPECT_FALSE(s.Resize(kMaxSurfaceSide + 1, 1));
    EXPECT_EQ(s.Width(), 3) << "a refused resize changes nothing";
    EXPECT_TRUE(Surface(-3, 2).IsEmpty());
}

TEST(Surface, ViewDrawsIntoForeignPixelsAndCannotResize) {
    Pixel pixels[2 * 3] = {}; // 2 wide, stride 3
    Surface view(pixels, 2, 2, 3);
    HDC dc = CreateSurfaceDC(&view, POINT{0, 0}, view.Bounds());
    RECT all{0, 0, 5, 5};
    FillSolidRect(dc, &all, kRed);
    ReleaseSurfaceDC(dc);
    // A pixel holds red in its high byte, the reverse of a COLORREF, whose red is the low byte.
    EXPECT_EQ(pixels[0], 0xFF0000u);
    EXPECT_EQ(pixels[2], 0u) << "padding beyond the width untouched";
    // With a stride of 3, index 4 is row 1, column 1.
    EXPECT_EQ(pixels[4], 0xFF0000u);
    EXPECT_FALSE(view.Resize(4, 4));
    EXPECT_TRUE(Surface(nullptr, 2, 2, 2).IsEmpty());
}

TEST(Surface, CopyIsClippedToBothSurfacesAndHandlesOverlap) {
    Surface src(3, 1), dst(3, 2);
    src.SetPixel(0, 0, ToPixel(kRed));
    src.SetPixel(1, 0, ToPixel(kWhite));
    dst.Fill(ToPixel(kWhite));
    // Source column 0 would land at x = -1 and is dropped. Column 1 (white) lands at 0, column 2
    // (black) at 1, and column 2 of the target keeps its white.
    CopySurface(dst, POINT{-1, 1}, src, RECT{0, 0, 3, 1});
    EXPECT_TRUE(MatchesPicture(dst, {"...", ".#."}, kColors));

    Surface row(4, 1);
    row.SetPixel(0, 0, ToPixel(kRed));
    row.SetPixel(1, 0, ToPixel(kWhite));
    // Source and target share columns 1 and 2. A plain left-to-right copy would read red back from
    // column 1 and give "rrrr".
    CopySurface(row, POINT{1, 0}, row, RECT{0, 0, 3, 1});
    EXPECT_TRUE(MatchesPicture(row, {"rr.#"}, kColors));
}

TEST(Surface, DcFollowsAResizedSurface) {
    Surface s(2, 2);
    HDC dc = CreateSurfaceDC(&s, POINT{0, 0}, RECT{0, 0, 100, 100});
    ASSERT_TRUE(s.Resize(4, 1));
    RECT box;
    GetClipBox(dc, &box);
    // The clip is cut to the size the surface has now, not to the 2x2 it had when the DC was made.
    EXPECT_EQ(box, (RECT{0, 0, 4, 1}));
    RECT all{0, 0, 100, 100};
    EXPECT_TRUE(FillSolidRect(dc, &all, kRed));
    EXPECT_TRUE(MatchesPicture(s, {"rrrr"}, kColors));
    ReleaseSurfaceDC(dc);
    EXPECT_FALSE(CreateSurfaceDC(nullptr, POINT{0, 0}, RECT{0, 0, 1, 1}));
}

} // namespace
