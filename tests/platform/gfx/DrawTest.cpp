// Fills, frames, bevels, lines, polygons, the focus rectangle and clipping, checked
// pixel by pixel on tiny surfaces.
#include "Canvas.h"

#include <functional>
#include <limits>

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Runs drawing calls against small surfaces and compares the outcome with pictures whose
// characters this table translates. Most tests use a white canvas with its own device context; the
// system clip and far coordinate tests build a surface and a device context themselves, to choose
// the origin and the clip. Lines and far coordinates are table driven, with the expected picture
// stored beside the input. A test that makes a brush puts a stock brush back before deleting it if
// the brush was selected.
const std::map<char, COLORREF> kColors{{'.', kWhite}, {'#', kBlack}, {'r', kRed}, {'b', kBlue}};

TEST(Fill, FillRectCoversLeftTopButNotRightBottom) {
    Canvas c(5, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    // Columns 1 to 3 and rows 1 to 2 are painted: right 4 and bottom 3 are the first ones outside.
    RECT rc{1, 1, 4, 3};
    EXPECT_TRUE(FillRect(c.Dc(), &rc, red));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".....", ".rrr.", ".rrr.", "....."}, kColors));
    DeleteObject(red);
}

TEST(Fill, FrameRectAndFillSolidRect) {
    Canvas c(5, 5);
    RECT outer{0, 0, 5, 5}, inner{2, 2, 3, 3};
    EXPECT_TRUE(FrameRect(c.Dc(), &outer, HBRUSH(GetStockObject(BLACK_BRUSH))));
    EXPECT_TRUE(FillSolidRect(c.Dc(), &inner, kBlue));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"#####", "#...#", "#.b.#", "#...#", "#####"}, kColors));
    EXPECT_EQ(GetBkColor(c.Dc()), kWhite) << "FillSolidRect keeps the background colour";
}

TEST(Fill, Draw3dRectTopLeftStopsShortOfTheFarCorners) {
    Canvas c(4, 4);
    RECT rc{0, 0, 4, 4};
    // The first colour stops at column 2 of the top row and at row 2 of the left column, so the
    // corners (3, 0) and (0, 3) get the second colour.
    EXPECT_TRUE(Draw3dRect(c.Dc(), &rc, kRed, kBlue));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"rrrb", "r..b", "r..b", "bbbb"}, kColors));
}

TEST(Fill, RectangleWithAndWithoutPen) {
    Canvas c(5, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.Dc(), red);
    // The pen's outline lies inside the bounds, in column 4 and row 3, because right and bottom
    // are exclusive.
    EXPECT_TRUE(Rectangle(c.Dc(), 0, 0, 5, 4));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"#####", "#rrr#", "#rrr#", "#####"}, kColors));

    Canvas d(5, 4);
    SelectObject(d.Dc(), red);
    // Without a pen the fill does not grow into the outline's place: the last column and row stay
    // white and 4 × 3 pixels are filled.
    SelectObject(d.Dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(d.Dc(), 0, 0, 5, 4));
    EXPECT_TRUE(MatchesPicture(d.Pixels(), {"rrrr.", "rrrr.", "rrrr.", "....."}, kColors));
    SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
    SelectObject(d.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(Fill, NullBrushPaintsNothing) {
    Canvas c(3, 3);
    RECT rc{0, 0, 3, 3};
    // The null brush is a valid brush, so the call succeeds although no pixel changes.
    EXPECT_TRUE(FillRect(c.Dc(), &rc, HBRUSH(GetStockObject(NULL_BRUSH))));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"...", "...", "..."}, kColors));
}

TEST(FocusRect, DottedByInversionAndGoneWhenDrawnTwice) {
    Canvas c(5, 4);
    RECT rc{0, 0, 5, 4};
    EXPECT_TRUE(DrawFocusRect(c.Dc(), &rc));
    // Starting at (0, 0), the dots are the border pixels where x + y is even, such as (4, 2) and
    // (1, 3). White turns black by inversion, and a second inversion brings it back.
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"#.#.#", ".....", "#...#", ".#.#."}, kColors));
    EXPECT_TRUE(DrawFocusRect(c.Dc(), &rc));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".....", ".....", ".....", "....."}, kColors));
}

TEST(FocusRect, OnePixelHighRectangleFlipsEachPixelOnce) {
    Canvas c(4, 1);
    // The top and bottom edges are the same row here. Inverting it once for each edge would cancel
    // the dots and leave the row white.
    RECT rc{0, 0, 4, 1};
    DrawFocusRect(c.Dc(), &rc);
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"#.#."}, kColors));
}

// One line to draw on a white 4 × 4 canvas, with the pixels it should leave.
struct LineCase {
    POINT from;
    POINT to;
    std::vector<std::string> picture;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, DrawUpToButNotIncludingTheEnd) {
    Canvas c(4, 4);
    const LineCase& lc = GetParam();
    // LineTo starts at the current position, so this has to come first.
    MoveToEx(c.Dc(), lc.from.x, lc.from.y, nullptr);
    EXPECT_TRUE(LineTo(c.Dc(), lc.to.x, lc.to.y));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), lc.picture, kColors));
    POINT pos;
    GetCurrentPositionEx(c.Dc(), &pos);
    // The end point is not painted but becomes the new current position, so that the next line can
    // start there without a gap. It is reported unclipped, even when it lies far outside the
    // canvas.
    EXPECT_EQ(pos, lc.to);
}

// The second case runs right to left and shows that the open end follows the direction: from 3 to
// 0 it paints 3, 2 and 1. The last case spans over a hundred million pixels, of which four are
// visible.
INSTANTIATE_TEST_SUITE_P(
    Fill, Lines,
    ::testing::Values(LineCase{{0, 1}, {4, 1}, {"....", "####", "....", "...."}},
                      LineCase{{3, 2}, {0, 2}, {"....", "....", ".###", "...."}},
                      LineCase{{2, 0}, {2, 3}, {"..#.", "..#.", "..#.", "...."}},
                      LineCase{{0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
                      LineCase{{-100, 1}, {100000000, 1}, {"....", "####", "....", "...."}}));

TEST(Fill, LineWithNullPenOnlyMoves) {
    Canvas c(3, 1);
    SelectObject(c.Dc(), GetStockObject(NULL_PEN));
    MoveToEx(c.Dc(), 0, 0, nullptr);
    // Success is reported even though the null pen leaves no trace.
    EXPECT_TRUE(LineTo(c.Dc(), 3, 0));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"..."}, kColors));
}

TEST(PolygonFill, DownArrowIsASolidTriangle) {
    Canvas c(7, 4);
    SelectObject(c.Dc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.Dc(), WINDING);
    // The black pen completes the shape. It draws the slanted sides and the tip at (3, 2), which a
    // fill that leaves out its right and bottom edges would not cover.
    POINT pts[] = {{1, 0}, {5, 0}, {3, 2}};
    EXPECT_TRUE(Polygon(c.Dc(), pts, 3));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".#####.", "..###..", "...#...", "......."}, kColors));
}

// A square traced twice in the same direction: the inner loop has winding number 2.
TEST(PolygonFill, WindingFillsWhatAlternateLeavesOpen) {
    // The outer square closes at (0, 0), then the path steps to (2, 2) for the inner one. The
    // closing edge runs back from (2, 2) to (0, 0) over the same pixels, so the two bridges cancel
    // and do not affect the fill.
    POINT pts[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    for (INT mode : {ALTERNATE, WINDING}) {
        Canvas c(9, 9);
        // Without a pen only the fill shows, and an outline cannot hide a wrong inside.
        SelectObject(c.Dc(), GetStockObject(NULL_PEN));
        HBRUSH red = CreateSolidBrush(kRed);
        SelectObject(c.Dc(), red);
        SetPolyFillMode(c.Dc(), mode);
        EXPECT_TRUE(Polygon(c.Dc(), pts, 10));
        EXPECT_EQ(c.At(1, 1), kRed);
        // A ray from (4, 4) to the left crosses two edges in the same direction. The count is
        // even, so ALTERNATE leaves the pixel open; the winding number is 2, not zero, so WINDING
        // fills it. At (1, 1) just the outer square counts and both modes fill.
        EXPECT_EQ(c.At(4, 4), mode == WINDING ? kRed : kWhite) << "mode " << mode;
        EXPECT_EQ(c.At(8, 4), kWhite) << "the right edge belongs to the pen";
        SelectObject(c.Dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
}

TEST(PolygonFill, TooFewPointsFail) {
    Canvas c(2, 2);
    POINT pt{0, 0};
    EXPECT_FALSE(Polygon(c.Dc(), &pt, 1));
    // A null array is refused even when the count would be enough for a triangle.
    EXPECT_FALSE(Polygon(c.Dc(), nullptr, 3));
}

TEST(Clip, SurfaceDcHasOriginAndSystemClip) {
    Surface surface(6, 4);
    surface.Fill(ToPixel(kWhite));
    // The clip is given in surface coordinates, while drawing calls count from the origin (1, 1).
    Region clip(RECT{1, 1, 6, 4});
    clip.Subtract(RECT{3, 1, 4, 4}); // a child window cut out
    HDC hdc = CreateSurfaceDC(&surface, POINT{1, 1}, clip);
    RECT all{-5, -5, 20, 20};
    FillRect(hdc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(MatchesPicture(surface, {"......", ".##.##", ".##.##", ".##.##"}, kColors));
    RECT box;
    EXPECT_EQ(GetClipBox(hdc, &box), COMPLEXREGION);
    // The surface box 1, 1, 6, 4 comes back less the origin, as 0, 0, 5, 3. It is the bounding
    // box, so the hole does not show in it; only COMPLEXREGION tells of it.
    EXPECT_EQ(box, (RECT{0, 0, 5, 3}));
    // Logical column 2 is surface column 3, exactly the hole. The second rectangle covers surface
    // columns 2 and 3, and one visible column is enough.
    RECT inHole{2, 0, 3, 3}, beside{1, 0, 3, 1};
    EXPECT_FALSE(RectVisible(hdc, &inHole));
    EXPECT_TRUE(RectVisible(hdc, &beside));
    ReleaseSurfaceDC(hdc);
}

TEST(Clip, ProgramClipNarrowsAndSelectClipRgnReplaces) {
    Canvas c(4, 3);
    // The new clip is the old one cut down to columns 1 and 2, so the black fill cannot reach the
    // outer columns.
    EXPECT_EQ(IntersectClipRect(c.Dc(), 1, 0, 3, 3), SIMPLEREGION);
    RECT all{0, 0, 4, 3};
    FillRect(c.Dc(), &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".##.", ".##.", ".##."}, kColors));

    // This region includes columns 0 and 3, which the previous clip shut out. Red appearing there
    // shows that selecting a region replaces the program's clip and does not intersect with it.
    HRGN rgn = CreateRectRgn(0, 2, 4, 3);
    EXPECT_EQ(SelectClipRgn(c.Dc(), rgn), SIMPLEREGION);
    DeleteObject(rgn); // the device context keeps its own copy
    FillSolidRect(c.Dc(), &all, kRed);
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {".##.", ".##.", "rrrr"}, kColors));

    // A null region removes the program's clip, so the whole canvas can be drawn on again before
    // the next call excludes all of it.
    EXPECT_EQ(SelectClipRgn(c.Dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(c.Dc(), 0, 0, 4, 3), NULLREGION);
    // Starts with values other than zero, so that the zeros expected below must have been written
    // by the call.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(c.Dc(), &box), NULLREGION);
    EXPECT_EQ(box, (RECT{}));
}

TEST(Clip, SaveDcRestoresClipAndObjects) {
    Canvas c(2, 1);
    INT level = SaveDC(c.Dc());
    EXPECT_EQ(level, 1);
    // Changes three kinds of state, the clip, the selected brush and the background colour, so
    // that one restore has to bring back all of them.
    IntersectClipRect(c.Dc(), 0, 0, 1, 1);
    SelectObject(c.Dc(), GetStockObject(BLACK_BRUSH));
    SetBkColor(c.Dc(), kRed);
    // A negative level counts back from the newest save, so -1 undoes the latest one. That also
    // uses it up, which is why restoring level 1 fails at the end.
    EXPECT_TRUE(RestoreDC(c.Dc(), -1));
    EXPECT_EQ(GetBkColor(c.Dc()), kWhite);
    EXPECT_EQ(GetCurrentObject(c.Dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 2, 1};
    // Both pixels turn black only if the one-pixel clip is gone.
    FillSolidRect(c.Dc(), &all, kBlack);
    EXPECT_TRUE(MatchesPicture(c.Pixels(), {"##"}, kColors));
    EXPECT_FALSE(RestoreDC(c.Dc(), 1)) << "nothing left to restore";
}

TEST(Pixels, GetAndSetPixelRespectTheClip) {
    Canvas c(2, 2);
    // The return value is the colour that was set; outside the clip it is CLR_INVALID and nothing
    // is painted.
    EXPECT_EQ(SetPixel(c.Dc(), 1, 1, kRed), kRed);
    EXPECT_EQ(GetPixel(c.Dc(), 1, 1), kRed);
    EXPECT_EQ(GetPixel(c.Dc(), 2, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.Dc(), -1, 0, kRed), CLR_INVALID);
}

// Coordinates at the ends of the 32-bit range on a device context whose origin is not
// at the surface's corner: every sum must hold, so the visible part is drawn exactly
// and the work stays within the surface.
struct FarCase {
    const char* pszName;
    // Gets a device context with the black brush already selected and draws with logical
    // coordinates.
    std::function<void(HDC)> draw;
    std::vector<std::string> picture; // 6 × 4, logical (0, 0) at (3, 2)
};

// GoogleTest finds this through the argument's type and shows the name where it would otherwise
// print the raw bytes of the struct.
void PrintTo(const FarCase& c, std::ostream* os) {
    *os << c.pszName;
}

class FarCoordinates : public ::testing::TestWithParam<FarCase> {};

constexpr INT kMin = std::numeric_limits<INT>::min();
constexpr INT kMax = std::numeric_limits<INT>::max();
const std::vector<std::string> kAll{"######", "######", "######", "######"};
const std::vector<std::string> kNone{"......", "......", "......", "......"};

TEST_P(FarCoordinates, DrawExactlyWhatFallsOnTheSurface) {
    Surface surface(6, 4);
    surface.Fill(ToPixel(kWhite));
    // With the origin at (3, 2) the visible logical range is -3 to 2 across and -2 to 1 down.
    // Adding the origin to a coordinate near kMax no longer fits in 32 bits.
    HDC hdc = CreateSurfaceDC(&surface, POINT{3, 2}, surface.Bounds());
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    GetParam().draw(hdc);
    EXPECT_TRUE(MatchesPicture(surface, GetParam().picture, kColors)) << GetParam().pszName;
    ReleaseSurfaceDC(hdc);
}

void Line(HDC hdc, POINT from, POINT to) {
    MoveToEx(hdc, from.x, from.y, nullptr);
    LineTo(hdc, to.x, to.y);
}

INSTANTIATE_TEST_SUITE_P(
    Draw, FarCoordinates,
    ::testing::Values(
        FarCase{"FillSolidRect",
                [](HDC h) {
                    // The width, kMax - kMin, is 4294967295 and does not fit in an INT either, so
                    // neither the edges nor the size can be computed in 32 bits.
                    RECT rc{kMin, kMin, kMax, kMax};
                    FillSolidRect(h, &rc, kBlack);
                },
                kAll},
        FarCase{"PatBlt",
                [](HDC h) { PatBlt(h, 0, 0, kMax, kMax, BLACKNESS); },
                {"......", "......", "...###", "...###"}},
        FarCase{"BitBlt",
                [](HDC h) { BitBlt(h, -1, 0, kMax, kMax, HDC(), 0, 0, BLACKNESS); },
                {"......", "......", "..####", "..####"}},
        FarCase{"Rectangle",
                [](HDC h) {
                    // The null pen takes one pixel off at the right and bottom, far outside the
                    // surface, so the picture is still full.
                    SelectObject(h, GetStockObject(NULL_PEN));
                    Rectangle(h, kMin, kMin, kMax, kMax);
                },
                kAll},
        FarCase{"Polygon",
                [](HDC h) {
                    SelectObject(h, GetStockObject(NULL_PEN));
                    // The sides are longer than an INT can express, and the surface lies wholly
                    // within them.
                    POINT apt[4] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
                    Polygon(h, apt, 4);
                },
                kAll},
        FarCase{"HorizontalLine",
                [](HDC h) {
                    Line(h, {0, 0}, {kMax, 0});
                },
                {"......", "......", "...###", "......"}},
        FarCase{"VerticalLine",
                [](HDC h) {
                    Line(h, {0, 0}, {0, kMax});
                },
                {"......", "......", "...#..", "...#.."}},
        FarCase{"DiagonalLineOut",
                [](HDC h) {
                    // Logical (0, 0) and (1, 1) land on surface (3, 2) and (4, 3); the next step
                    // is already below the surface.
                    Line(h, {0, 0}, {kMax, kMax});
                },
                {"......", "......", "...#..", "....#."}},
        FarCase{"DiagonalLineIn",
                [](HDC h) {
                    // kMin + 1 equals -kMax, so the line has a slope of exactly one. It shows (-2,
                    // -2) and (-1, -1), at surface (1, 0) and (2, 1), and leaves out its end at
                    // (0, 0).
                    Line(h, {kMin + 1, kMin + 1}, {0, 0});
                },
                {".#....", "..#...", "......", "......"}},
        FarCase{"ClipRegion",
                [](HDC h) {
                    // The region is moved by the origin when selected: its corner (0, 0) becomes
                    // surface (3, 2), and its far edges pass the end of the range.
                    HRGN rgn = CreateRectRgn(0, 0, kMax, kMax);
                    SelectClipRgn(h, rgn);
                    DeleteObject(rgn);
                    RECT rc{kMin, kMin, kMax, kMax};
                    FillSolidRect(h, &rc, kBlack);
                },
                {"......", "......", "...###", "...###"}},
        FarCase{"FocusRectAllOutside",
                [](HDC h) {
                    // The width is 2^31, one more than an INT can hold. None of the four edges
                    // touches the surface, so nothing may be inverted.
                    RECT rc{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
                    DrawFocusRect(h, &rc);
                },
                kNone},
        FarCase{"FocusRectDotsKeepTheirPhase",
                [](HDC h) {
                    // The left edge is surface column 1, the right one column 3 and the bottom one
                    // row 3. Logical row -1 lies 2^30 - 2 rows below the top, an even distance, so
                    // a dot falls there, on surface row 1. Clipping the edge must not restart the
                    // pattern at the first visible row.
                    RECT rc{-2, -(1 << 30) + 1, 1, 2};
                    DrawFocusRect(h, &rc);
                },
                {"......", ".#.#..", "......", ".#.#.."}},
        FarCase{"TextAndPixels",
                [](HDC h) {
                    // Both text calls start two pixels before the end of the range, so adding the
                    // origin or the text's width passes it. A wrapped sum could bring the text
                    // back onto the surface.
                    TextOutA(h, kMax - 2, 0, "ab", 2);
                    RECT rc{kMax - 2, 0, kMax, 10};
                    DrawTextA(h, "ab", 2, &rc, DT_CENTER);
                    SetPixel(h, kMax, kMax, kBlack);
                    EXPECT_EQ(GetPixel(h, kMax, 0), CLR_INVALID);
                    EXPECT_FALSE(PtVisible(h, kMin, kMin));
                },
                kNone}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
