// Where the viewer's windows show: the headless virtual screen with an offscreen 3D
// view, or real windows with an OpenGL view.
#pragma once

#include "ViewPresenter.h"
#include "host/render/FrameImage.h"

#include <memory>
#include <string>

namespace gyro {
namespace gfx {
class Surface;
}
class HeadlessBackend;
class SdlBackend;
} // namespace gyro

namespace gyro::app {

class Display {
public:
    virtual ~Display() = default;
    virtual bool IsHeadless() const = 0;
    virtual std::unique_ptr<ViewPresenter> CreatePresenter(HWND hTopLevel, const RECT& rcView,
                                                           std::string& strError) = 0;
    // What the top-level window shows now.
    virtual bool ReadWindow(HWND hWnd, host::FrameImage& image) = 0;
    bool SaveWindowPng(HWND hWnd, const std::string& strPath);
    // The same, false with strError saying why the file was not written.
    bool SaveWindowPng(HWND hWnd, const std::string& strPath, std::string& strError);
    // The virtual screen, when headless.
    virtual HeadlessBackend* Headless() { return nullptr; }
};

// A software surface's pixels as an image.
host::FrameImage ToFrameImage(const gfx::Surface& pixels);

// Installs the headless backend (a screen of the given size).
std::unique_ptr<Display> CreateHeadlessDisplay(SIZE screen);
// Real windows; null with one line in strError when there is no display.
std::unique_ptr<Display> CreateWindowDisplay(std::string& strError);

} // namespace gyro::app
