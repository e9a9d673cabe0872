// PNG export of bitmaps and surfaces.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/gfx/Surface.h"

namespace gyro::gfx {

// Writes a 32-bit bitmap as 8-bit RGB and a monochrome bitmap as 8-bit grey (0, 255). FALSE for
// a bad handle or a file that cannot be written (a partial file is removed).
BOOL SaveBitmapPng(HBITMAP hbm, LPCSTR pszPath);
BOOL SaveSurfacePng(const Surface& surface, LPCSTR pszPath);

} // namespace gyro::gfx
