// PNG export read back with libpng.
#include "platform/gfx/Png.h"
#include "Canvas.h"
#include "TempDir.h"

#include <png.h>

#include <vector>

using namespace gyro::gfx;
using namespace gyro::gfx::test;

namespace {

// Writes bitmaps and surfaces to PNG files in a temporary directory and reads them back with
// libpng, so the files are judged by another decoder. The reader returns tightly packed RGB, three
// bytes per pixel from the top row down, which lets a test find a pixel by its offset. If reading
// fails it returns an empty vector and leaves the sizes alone, so callers start them at 0.
std::vector<BYTE> ReadRgb(const std::string& path, png_uint_32* pw, png_uint_32* ph) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Must be set after the header is read and before the size is computed: PNG_IMAGE_SIZE depends
    // on the format, and libpng converts to it when finishing.
    image.format = PNG_FORMAT_RGB;
    std::vector<BYTE> data(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without padding.
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr))
        return {};
    *pw = image.width;
    *ph = image.height;
    return data;
}

TEST(Png, BitmapRoundTrip) {
    gyro::test::TempDir dir;
    HBITMAP hbm = CreateBitmap(3, 2, 1, 32, nullptr);
    Surface* s = GetBitmapSurface(hbm);
    s->SetPixel(0, 0, ToPixel(kRed));
    // (2, 1) is the last pixel of a 3 × 2 image, so it fills the last three of the 18 bytes.
    s->SetPixel(2, 1, ToPixel(RGB(10, 20, 30)));
    ASSERT_TRUE(SaveBitmapPng(hbm, dir.File("a.png").c_str()));
    png_uint_32 w = 0, h = 0;
    std::vector<BYTE> rgb = ReadRgb(dir.File("a.png"), &w, &h);
    ASSERT_EQ(w, 3u);
    ASSERT_EQ(h, 2u);
    EXPECT_EQ((std::vector<BYTE>(rgb.begin(), rgb.begin() + 3)), (std::vector<BYTE>{255, 0, 0}));
    EXPECT_EQ((std::vector<BYTE>(rgb.end() - 3, rgb.end())), (std::vector<BYTE>{10, 20, 30}));
    EXPECT_EQ(rgb[3], 0) << "black elsewhere";
    DeleteObject(hbm);
}

TEST(Png, MonochromeBitmapAndSurface) {
    gyro::test::TempDir dir;
    // The highest bit is the leftmost pixel: 0x80 sets the first, which is white, and leaves the
    // second black.
    const BYTE bits[2] = {0x80, 0};
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
    ASSERT_TRUE(SaveBitmapPng(mono, dir.File("m.png").c_str()));
    png_uint_32 w = 0, h = 0;
    EXPECT_EQ(ReadRgb(dir.File("m.png"), &w, &h), (std::vector<BYTE>{255, 255, 255, 0, 0, 0}));

    Canvas c(2, 2, kBlue);
    ASSERT_TRUE(SaveSurfacePng(c.Pixels(), dir.File("s.png").c_str()));
    std::vector<BYTE> rgb = ReadRgb(dir.File("s.png"), &w, &h);
    // Four pixels of three bytes; offset 2 is the blue of the first one.
    ASSERT_EQ(rgb.size(), 12u);
    EXPECT_EQ(rgb[2], 255);
    DeleteObject(mono);
}

TEST(Png, FailuresReportFalse) {
    gyro::test::TempDir dir;
    HBITMAP hbm = CreateBitmap(1, 1, 1, 32, nullptr);
    // The directory is not created, so the file cannot be opened.
    EXPECT_FALSE(SaveBitmapPng(hbm, (dir.File("missing") + "/x.png").c_str()));
    EXPECT_FALSE(SaveBitmapPng(hbm, nullptr));
    DeleteObject(hbm);
    EXPECT_FALSE(SaveBitmapPng(hbm, dir.File("gone.png").c_str()));
}

} // namespace
