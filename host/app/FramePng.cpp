#include "FramePng.h"

#include "OutputFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace gyro::app {

namespace {

// libpng's errors come from a failed write (its other errors are of our own making):
// the system's reason is noted while it is fresh, and libpng says nothing itself.
[[noreturn]] void OnPngError(png_structp pPng, png_const_charp) {
    static_cast<OutputFile*>(png_get_error_ptr(pPng))->Failed();
    png_longjmp(pPng, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Every object with a destructor lives outside this function, which libpng may leave
// by a long jump.
bool Encode(OutputFile& file, std::FILE* pFile, const host::FrameImage& image,
            std::vector<png_byte>& row) {
    png_structp pPng =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &file, OnPngError, OnPngWarning);
    if (!pPng)
        return false;
    png_infop pInfo = png_create_info_struct(pPng);
    if (!pInfo || setjmp(png_jmpbuf(pPng))) {
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
        return false;
    }
    png_init_io(pPng, pFile);
    png_set_compression_level(pPng, 1);
    png_set_filter(pPng, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(image.cx),
                 static_cast<png_uint_32>(image.cy), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(pPng, pInfo);
    for (INT y = 0; y < image.cy; ++y) {
        const std::uint32_t* pSource = image.pixels.data() + static_cast<std::size_t>(y) * image.cx;
        for (INT x = 0; x < image.cx; ++x) {
            row[3 * x] = static_cast<png_byte>(pSource[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pSource[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pSource[x]);
        }
        png_write_row(pPng, row.data());
    }
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

} // namespace

bool WriteFramePng(const host::FrameImage& image, const std::string& strPath,
                   std::string& strError) {
    if (image.cx <= 0 || image.cy <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.cx) * image.cy) {
        strError = "no frame to write";
        return false;
    }
    OutputFile file(strPath);
    std::FILE* pFile = file.Open();
    std::vector<png_byte> row(static_cast<std::size_t>(image.cx) * 3);
    if (pFile && !Encode(file, pFile, image, row))
        file.Failed();
    if (!file.Commit()) {
        strError = file.Error();
        return false;
    }
    return true;
}

} // namespace gyro::app
