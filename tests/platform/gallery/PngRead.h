// Reads a PNG file back into the pixels of a window image.
#pragma once

#include "GalleryFixture.h"

#include <string>

namespace gyro::test {

// False when the file is missing or not a PNG.
bool ReadPng(const std::string& strPath, WindowImage& image);

} // namespace gyro::test
