// Object handles: selection, compatibility, descriptions, system colours, and the
// refusal of bad handles and sizes.
#include "Canvas.h"

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Follows handles through their life: creation, selection into a device context, description,
// deletion and use after deletion. Selecting returns the handle it replaces, and the tests use
// that value to put things back before they delete. Bad handles and sizes are answered with the
// failure value of the call concerned. The system colours are shared by the whole program, so
// their test resets them at both ends.
TEST(Objects, SelectObjectReturnsThePreviousOne) {
    Canvas c(1, 1);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HPEN first = SelectObject(c.Dc(), red);
    EXPECT_EQ(HGDIOBJ(first), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.Dc(), first), red);
    EXPECT_EQ(GetCurrentObject(c.Dc(), OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red)) << "already deleted";
}

TEST(Objects, MemoryDcStartsMonochromeAndCompatibleBitmapsFollowIt) {
    HDC mem = CreateCompatibleDC(nullptr);
    // A new memory device context holds a monochrome bitmap, and a compatible bitmap takes its
    // depth from what is selected, so this one gets 1 bit per pixel.
    HBITMAP fromMem = CreateCompatibleBitmap(mem, 3, 2);
    Canvas screen(1, 1);
    HBITMAP fromScreen = CreateCompatibleBitmap(screen.Dc(), 3, 2);
    BITMAP bm;
    ASSERT_EQ(GetObject(fromMem, sizeof bm, &bm), static_cast<INT>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Three pixels of one bit fit in one byte, but rows are padded to 16 bits.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    ASSERT_EQ(GetObject(fromScreen, sizeof bm, &bm), static_cast<INT>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_NE(bm.bmBits, nullptr);

    // With a 32-bit bitmap selected, the same call on the same device context now yields 32 bits.
    HGDIOBJ old = SelectObject(mem, fromScreen);
    HBITMAP colour = CreateCompatibleBitmap(mem, 2, 2);
    ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<INT>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    SelectObject(mem, old);
    for (HBITMAP h : {fromMem, fromScreen, colour})
        DeleteObject(h);
    DeleteDC(mem);
}

TEST(Objects, ABitmapLivesInOneMemoryDcAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, hbm);
    EXPECT_TRUE(oldA);
    // While a holds the bitmap, b is refused it. Otherwise two device contexts could draw into the
    // same pixels.
    EXPECT_FALSE(SelectObject(b, hbm));
    SelectObject(a, oldA);
    EXPECT_TRUE(SelectObject(b, hbm)) << "free again once replaced";
    // The bitmap is still selected here; deleting the device context releases it without deleting
    // it.
    DeleteDC(b);
    EXPECT_TRUE(SelectObject(a, hbm)) << "free again once its device context is gone";
    DeleteDC(a);
    DeleteObject(hbm);
}

TEST(Objects, BitmapSelectedIntoAWindowDcIsRefused) {
    Canvas c(1, 1);
    HBITMAP hbm = CreateBitmap(1, 1, 1, 32, nullptr);
    // The canvas draws on a fixed surface, so its device context has no bitmap to exchange; only
    // memory device contexts accept one.
    EXPECT_FALSE(SelectObject(c.Dc(), hbm));
    DeleteObject(hbm);
}

TEST(Objects, BitmapBitsRoundTrip) {
    const BYTE bits[4] = {0xC0, 0x00, 0x40, 0x00}; // 3 × 2: "##." then ".#."
    HBITMAP hbm = CreateBitmap(3, 2, 1, 1, bits);
    BYTE out[4] = {};
    // Two rows of two bytes give 4. Bytes 1 and 3 are padding and are not compared.
    EXPECT_EQ(GetBitmapBits(hbm, sizeof out, out), 4);
    EXPECT_EQ(out[0], 0xC0);
    EXPECT_EQ(out[2], 0x40);
    DeleteObject(hbm);
}

// Arguments for one CreateBitmap call that must give a null handle.
struct BadBitmap {
    INT w, h;
    UINT planes, bits;
};

class BadBitmaps : public ::testing::TestWithParam<BadBitmap> {};

TEST_P(BadBitmaps, AreRefused) {
    const BadBitmap& b = GetParam();
    EXPECT_FALSE(CreateBitmap(b.w, b.h, b.planes, b.bits, nullptr));
}

// A negative width, a zero height, a side that is too long, a total that is too large, two planes
// and an unsupported depth. The 40000 × 1 bitmap needs only 160000 bytes, so the side has a limit
// of its own; 30000 × 30000 at 4 bytes a pixel comes to 3600000000 bytes, beyond a signed 32-bit
// size.
INSTANTIATE_TEST_SUITE_P(Objects, BadBitmaps,
                         ::testing::Values(BadBitmap{-1, 4, 1, 32}, BadBitmap{4, 0, 1, 32},
                                           BadBitmap{40000, 1, 1, 32},
                                           BadBitmap{30000, 30000, 1, 32}, BadBitmap{4, 4, 2, 1},
                                           BadBitmap{4, 4, 1, 8}));

TEST(Objects, DeletedAndForeignHandlesFailWithoutHarm) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    // From here on hdc is a stale handle. Each call below has to notice that and return its own
    // failure value: false, CLR_INVALID or ERROR.
    ASSERT_TRUE(DeleteDC(hdc));
    RECT rc{0, 0, 1, 1};
    EXPECT_FALSE(FillRect(hdc, &rc, brush));
    EXPECT_FALSE(SelectObject(hdc, brush));
    EXPECT_EQ(SetBkColor(hdc, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(hdc));
    EXPECT_EQ(GetClipBox(hdc, &rc), ERROR);

    Canvas c(1, 1);
    // A pen's handle dressed up as a brush. The C++ type cannot catch this, so the calls must
    // check the kind of object behind the handle.
    HBRUSH notABrush(HGDIOBJ(CreatePen(PS_SOLID, 1, 0)));
    EXPECT_FALSE(FillRect(c.Dc(), &rc, notABrush));
    EXPECT_FALSE(SelectObject(c.Dc(), notABrush));
    EXPECT_FALSE(SelectObject(c.Dc(), HGDIOBJ(c.Dc().value))) << "a device context is no object";
    EXPECT_FALSE(DeleteObject(HGDIOBJ(c.Dc().value)));
    // A number that belongs to no object has type 0.
    EXPECT_EQ(GetObjectType(HGDIOBJ(0xDEADBEEFu)), 0u);
    EXPECT_FALSE(DeleteObject(HGDIOBJ(0xDEADBEEFu)));
    DeleteObject(notABrush);
    DeleteObject(brush);
}

TEST(Objects, DeletingASelectedBrushKeepsTheDcDrawing) {
    Canvas c(1, 1);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.Dc(), red);
    // Deletion ends the handle at once, but the device context keeps the brush itself for as long
    // as it is selected. That is why the PATCOPY below still paints red.
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(PatBlt(c.Dc(), 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_FALSE(SelectObject(c.Dc(), red)) << "the handle is gone";
}

TEST(Objects, StockObjectsSurviveDeletion) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object reports success and does nothing, so code that deletes whatever it
    // was given can do so without a special case.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), OBJ_BRUSH);
    EXPECT_FALSE(GetStockObject(99));
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<INT>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST(SysColors, ClassicSchemeAndBrushesFollowAChange) {
    // An earlier test may have changed the shared colours.
    ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
    // An index out of range gives 0, which is also black. The brush call is the one that tells
    // them apart, with a null handle.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_COUNT), 0u);
    EXPECT_FALSE(GetSysColorBrush(COLOR_COUNT));

    // Fetched before the change on purpose: the same handle must describe the new colour
    // afterwards.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    INT calls = 0;
    // The listener refers to a local variable, so it has to be removed before this test returns.
    INT id = AddSysColorListener([&] { ++calls; });
    INT index = COLOR_BTNFACE;
    COLORREF teal = RGB(0, 128, 128);
    EXPECT_TRUE(SetSysColors(1, &index, &teal));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), teal);
    LOGBRUSH lb;
    GetObject(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, teal);

    INT bad = 99;
    EXPECT_FALSE(SetSysColors(1, &bad, &teal));
    EXPECT_EQ(calls, 1) << "a refused change notifies nobody";
    RemoveSysColorListener(id);
    // The colour is set again after the removal, and the count stays at 1.
    EXPECT_TRUE(SetSysColors(1, &index, &teal));
    EXPECT_EQ(calls, 1);
    // Leaves the classic scheme for tests that expect its colours.
    ResetSysColors();
}

} // namespace
