#include "FrameImage.h"

#include "platform/gfx/Png.h"

namespace gyro::host {

bool WritePng(const FrameImage& image, const std::string& strPath, std::string& strError) {
    if (image.cx <= 0 || image.cy <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.cx) * image.cy) {
        strError = "PNG: the frame is empty";
        return false;
    }
    // The writer takes 0x00RRGGBB pixels and ignores the top byte, so the frame's own
    // pixels serve as they are.
    gfx::Surface view(const_cast<std::uint32_t*>(image.pixels.data()), image.cx, image.cy,
                      image.cx);
    if (!gfx::SaveSurfacePng(view, strPath.c_str())) {
        strError = "PNG: cannot write " + strPath;
        return false;
    }
    return true;
}

} // namespace gyro::host
