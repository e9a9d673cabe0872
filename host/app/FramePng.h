// Frames as PNG files, written for speed: scripted runs write many of them, and the
// first one ends the time to the first frame.
#pragma once

#include "host/render/FrameImage.h"

#include <string>

namespace gyro::app {

// 8-bit RGB, fast compression; written through a temporary file beside the target so
// that a failed write leaves no partial file. False with one line in strError that
// says why.
bool WriteFramePng(const host::FrameImage& image, const std::string& strPath,
                   std::string& strError);

} // namespace gyro::app
