/*
 * Copies a rectangle of the X root window into a ScreenImage. Each call opens its own connection,
 * fetches the area in one request and unpacks it pixel by pixel. The caller's image is written
 * only after the fetch has succeeded, so a false return leaves it as it was.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace gyro::test {

namespace {

struct DisplayCloser {
    void operator()(Display* pDisplay) const { XCloseDisplay(pDisplay); }
};
struct ImageDestroyer {
    void operator()(XImage* pImage) const { XDestroyImage(pImage); }
};

} // namespace

bool ReadScreen(const RECT& rc, ScreenImage& image) {
    std::unique_ptr<Display, DisplayCloser> pDisplay(XOpenDisplay(nullptr));
    // Empty and inverted rectangles stop here, since a negative width cast to unsigned would
    // become a huge one.
    if (pDisplay == nullptr || rc.right <= rc.left || rc.bottom <= rc.top) {
        return false;
    }
    auto uWidth = static_cast<unsigned>(rc.right - rc.left);
    auto uHeight = static_cast<unsigned>(rc.bottom - rc.top);
    std::unique_ptr<XImage, ImageDestroyer> pImage(
        XGetImage(pDisplay.get(), DefaultRootWindow(pDisplay.get()), rc.left, rc.top, uWidth,
                  uHeight, AllPlanes, ZPixmap));
    if (pImage == nullptr) {
        return false;
    }
    image = ScreenImage{rc.left, rc.top, static_cast<INT>(uWidth), static_cast<INT>(uHeight), {}};
    image.pixels.resize(static_cast<std::size_t>(uWidth) * uHeight);
    for (unsigned y = 0; y < uHeight; ++y) {
        for (unsigned x = 0; x < uWidth; ++x) {
            // The mask clears the top byte, so 0xFF336699 is stored as 0x00336699.
            image.pixels[static_cast<std::size_t>(y) * uWidth + x] = static_cast<std::uint32_t>(
                XGetPixel(pImage.get(), static_cast<int>(x), static_cast<int>(y)) & 0x00FFFFFFu);
        }
    }
    return true;
}

} // namespace gyro::test
