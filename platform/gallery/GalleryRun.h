// Runs the gallery on a real screen through SDL, or headless, and writes its screenshot.
#pragma once

#include <string>

namespace gyro::gallery {

struct GalleryOptions {
    bool bHeadless = false;
    // Where the frame's screenshot goes (PNG); empty: none. On a real screen the
    // program then ends after the first frame instead of running until it is closed.
    std::string strOut;
};

// The process exit code. Without a display the run says so in one line on stderr and
// goes on headless.
int RunGallery(const GalleryOptions& options);

} // namespace gyro::gallery
