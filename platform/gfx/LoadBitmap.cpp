/*
 * Turns a bitmap resource into a bitmap object and returns its handle. LoadBitmapA fetches the
 * resource, and CreateBitmapFromResource checks its dimensions and data size, picks monochrome or
 * 32-bit, then copies the pixels one by one.
 */
#include "platform/gfx/LoadBitmap.h"

#include "platform/gfx/ObjectTable.h"

#include <algorithm>

namespace gyro::gfx {

namespace {

// Either palette order qualifies, because the copy goes by colour and not by index.
bool IsBlackAndWhite(const BitmapResource& r) {
    if (r.bitsPerPixel != 1 || r.palette.size() != 2)
        return false;
    COLORREF a = r.palette[0], b = r.palette[1];
    return (a == 0 && b == 0xFFFFFF) || (a == 0xFFFFFF && b == 0);
}

} // namespace

HBITMAP CreateBitmapFromResource(const BitmapResource& r) {
    // Rounds up to whole bytes: 10 pixels at 1 bit need 2. The max keeps a negative width from
    // becoming huge when converted to unsigned.
    std::size_t rowBytes =
        (static_cast<std::size_t>(std::max(r.width, 0)) * r.bitsPerPixel + 7) / 8;
    if (r.width <= 0 || r.height <= 0 || r.stride == 0 || r.stride < rowBytes ||
        r.bits.size() < static_cast<std::size_t>(r.stride) * r.height)
        return nullptr;
    bool mono = IsBlackAndWhite(r);
    auto bitmap = Bitmap::Create(r.width, r.height, mono);
    if (!bitmap)
        return nullptr;
    PixelTarget t = bitmap->Target();
    for (INT y = 0; y < r.height; ++y) {
        for (INT x = 0; x < r.width; ++x) {
            Pixel px = ToPixel(r.PixelColor(x, y));
            WriteValue(t, x, y, mono ? (px ? 0xFFFFFFFFu : 0u) : px);
        }
    }
    return AddObject<HBITMAP>(bitmap);
}

} // namespace gyro::gfx

HBITMAP LoadBitmapA(HINSTANCE hInstance, UINT id) {
    BitmapResource resource;
    if (!LoadBitmapResource(hInstance, id, &resource))
        return nullptr;
    HBITMAP hbm = gyro::gfx::CreateBitmapFromResource(resource);
    if (!hbm)
        SetLastError(ERROR_INVALID_DATA);
    return hbm;
}
