/*
 * Checks the PNG writer by reading its files back with libpng itself, so the written file is
 * judged by an independent decoder. Both tests work in a temporary folder.
 */
#include "TempDir.h"
#include "host/render/FrameImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace gyro::host {
namespace {

// Reads a PNG back as 0xFFRRGGBB pixels, top row first.
FrameImage ReadPng(const std::string& strPath) {
    // libpng's simplified API needs the version set first. The begin call then fills in the size,
    // and the finish call converts to the format chosen in between.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    FrameImage frame;
    if (!png_image_begin_read_from_file(&image, strPath.c_str()))
        return frame;
    // On a little-endian machine the bytes B, G, R, A read as one 0xAARRGGBB integer.
    image.format = PNG_FORMAT_BGRA;
    frame.cx = static_cast<INT>(image.width);
    frame.cy = static_cast<INT>(image.height);
    frame.pixels.resize(static_cast<std::size_t>(frame.cx) * frame.cy);
    // A stride of 0 means tightly packed rows. A failed read returns an empty frame, which the
    // caller's size check catches.
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr))
        frame = {};
    return frame;
}

TEST(WritePng, WritesTheFrameAsItIs) {
    gyro::test::TempDir dir;
    // Unequal sides and distinct pure colours expose swapped dimensions, rows or channels.
    FrameImage frame{
        3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000}};
    std::string strError;
    ASSERT_TRUE(WritePng(frame, dir.File("frame.png"), strError)) << strError;
    FrameImage back = ReadPng(dir.File("frame.png"));
    EXPECT_EQ(back.cx, 3);
    EXPECT_EQ(back.cy, 2);
    EXPECT_EQ(back.pixels, frame.pixels);
}

TEST(WritePng, RefusesEmptyFramesAndUnwritablePaths) {
    gyro::test::TempDir dir;
    FrameImage frame{2, 2, {0, 0, 0, 0}};
    struct Case {
        FrameImage image;
        std::string strPath;
    };
    // No pixels at all, three pixels where 2 by 2 needs four, and a folder that does not exist.
    const Case rgCases[] = {{FrameImage{}, dir.File("empty.png")},
                            {FrameImage{2, 2, {0, 0, 0}}, dir.File("short.png")},
                            {frame, dir.File("missing/folder.png")}};
    for (const Case& c : rgCases) {
        std::string strError;
        EXPECT_FALSE(WritePng(c.image, c.strPath, strError)) << c.strPath;
        EXPECT_FALSE(strError.empty());
        // A refused write must not leave a partial file behind.
        EXPECT_FALSE(std::filesystem::exists(c.strPath));
    }
}

} // namespace
} // namespace gyro::host
