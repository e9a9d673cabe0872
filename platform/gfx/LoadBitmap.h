// Bitmaps built from the bitmap resources of a module.
#pragma once

#include "platform/gfx/GdiTypes.h"
#include "platform/module/Resources.h"

// Bitmap resource id of the module: a 1-bit black-and-white image gives a monochrome
// bitmap, any other a 32-bit one. Null when the module lacks the resource or it is
// malformed (GetLastError tells why).
HBITMAP LoadBitmapA(HINSTANCE hInstance, UINT id);
inline HBITMAP LoadBitmap(HINSTANCE hInstance, UINT id) {
    return LoadBitmapA(hInstance, id);
}

namespace gyro::gfx {

// Null when the pixel data does not match the stated size and rows.
HBITMAP CreateBitmapFromResource(const BitmapResource& resource);

} // namespace gyro::gfx
