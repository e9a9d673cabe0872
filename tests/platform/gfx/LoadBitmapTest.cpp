// Bitmaps loaded from the test program's own resources.
#include "platform/gfx/LoadBitmap.h"
#include "Canvas.h"

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Loads bitmaps by number from the module that holds this code and checks their size, depth and
// pixels. The handle of that module comes from an address inside it, and pixels are read through a
// temporary memory device context. Images that cannot be used, whether stored as resources or
// built by hand, must give a null handle.
HINSTANCE Self() {
    static int anchor;
    return GetModuleHandleFromAddress(&anchor);
}

COLORREF PixelOfBitmap(HBITMAP hbm, INT x, INT y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, hbm);
    COLORREF cr = GetPixel(dc, x, y);
    // Puts the first bitmap back before the device context goes, so hbm is free for the next call
    // and for DeleteObject.
    SelectObject(dc, old);
    DeleteDC(dc);
    return cr;
}

TEST(LoadBitmap, IndexedImageBecomesAColourBitmap) {
    HBITMAP hbm = LoadBitmap(Self(), 1);
    ASSERT_TRUE(hbm);
    BITMAP bm;
    GetObject(hbm, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The source is indexed, but the result holds full colours at 32 bits per pixel.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(PixelOfBitmap(hbm, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(PixelOfBitmap(hbm, 1, 0), kBlack);
    EXPECT_EQ(PixelOfBitmap(hbm, 2, 0), kRed);
    EXPECT_EQ(PixelOfBitmap(hbm, 0, 1), kRed);
    DeleteObject(hbm);
}

TEST(LoadBitmap, BlackAndWhiteImageBecomesMonochrome) {
    HBITMAP hbm = LoadBitmap(Self(), 2);
    ASSERT_TRUE(hbm);
    BITMAP bm;
    GetObject(hbm, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(PixelOfBitmap(hbm, 0, 0), kBlack);
    EXPECT_EQ(PixelOfBitmap(hbm, 1, 0), kWhite);
    EXPECT_EQ(PixelOfBitmap(hbm, 1, 1), kBlack);
    DeleteObject(hbm);
}

TEST(LoadBitmap, MissingOrMalformedResourcesGiveNull) {
    EXPECT_FALSE(LoadBitmap(Self(), 3)) << "rows shorter than the size";
    EXPECT_FALSE(LoadBitmap(Self(), 999));
    EXPECT_FALSE(LoadBitmap(HINSTANCE(0xBADu), 1));
    BitmapResource wrong;
    wrong.width = 4;
    wrong.height = 4;
    wrong.bitsPerPixel = 32;
    // Four rows of 16 bytes need 64, and just 16 are there.
    wrong.stride = 16;
    wrong.bits.resize(16);
    EXPECT_FALSE(CreateBitmapFromResource(wrong));
    // Here 4 rows × 4 bytes match the 16 bytes held, so the length alone looks right. A row of
    // four 32-bit pixels needs 16 bytes, and that comparison has to refuse it.
    wrong.stride = 4; // rows narrower than the width: the last one would be read past
    wrong.bits.resize(16);
    EXPECT_FALSE(CreateBitmapFromResource(wrong));
}

} // namespace
