// platform-gallery: a frame that shows every drawing call of the 2D graphics layer.
#include "GalleryRun.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: platform-gallery [--headless] [--out FILE.png]\n";

// Stops at the first argument it does not know, with earlier options already set; a repeated --out
// keeps the last name.
bool ParseArguments(int argc, char** argv, gyro::gallery::GalleryOptions& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            options.bHeadless = true;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc && argv[i + 1][0] != 0) {
            // Steps past the file name, so that it is not read as an option. Without a name, or
            // with an empty one, --out is refused.
            options.strOut = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    gyro::gallery::GalleryOptions options;
    if (!ParseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return gyro::gallery::RunGallery(options);
}
