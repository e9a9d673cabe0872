// Draws the 3D view's frames: offscreen through EGL when headless (the view window
// then paints the last frame with its 2D pixels), or into the OpenGL view that a real
// window hosts.
#pragma once

#include "host/render/FrameImage.h"
#include "host/render/Renderer.h"

#include <memory>
#include <string>

namespace gyro {
class SdlBackend;
}

namespace gyro::app {

class ViewPresenter {
public:
    virtual ~ViewPresenter() = default;

    // The view's rectangle in the coordinates of its top-level window; false with one
    // line in strError when the view cannot take that size.
    virtual bool Place(const RECT& rcView, std::string& strError) = 0;
    // The scene to draw (null: none); its meshes go into the view's GPU buffers now.
    virtual void SetScene(const host::Scene* pScene) = 0;
    virtual const host::RenderStyle& Style() const = 0;
    virtual void SetStyle(const host::RenderStyle& style) = 0;
    // Draws one frame at the view's size and shows it.
    virtual void Draw(const host::Camera& camera, const host::OverlayState& overlay) = 0;
    // The last frame drawn.
    virtual bool Read(host::FrameImage& image) = 0;
    // The image the view window paints, when frames are shown through 2D painting.
    virtual const host::FrameImage* PaintedFrame() const { return nullptr; }
};

// Null with one line in strError when there is no OpenGL 3.3 core through EGL.
std::unique_ptr<ViewPresenter> CreateOffscreenPresenter(SIZE size, std::string& strError);
// The OpenGL view of a real top-level window.
std::unique_ptr<ViewPresenter> CreateWindowPresenter(SdlBackend& backend, HWND hTopLevel,
                                                     const RECT& rcView, std::string& strError);

} // namespace gyro::app
