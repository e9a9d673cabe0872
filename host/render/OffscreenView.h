// A 3D view without a window: an EGL context, an offscreen framebuffer and the
// renderer, with frames read back into images. For headless runs and tests.
#pragma once

#include "FrameImage.h"
#include "Renderer.h"
#include "platform/backend/gl/EglContext.h"
#include "platform/backend/gl/GlFramebuffer.h"

#include <memory>
#include <string>

namespace gyro::host {

class OffscreenView {
public:
    // Null with one line in strError when there is no OpenGL 3.3 core through EGL or
    // the size is out of range.
    static std::unique_ptr<OffscreenView> Create(SIZE szView, std::string& strError);
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;
    ~OffscreenView();

    SIZE Size() const { return {m_pFramebuffer->Width(), m_pFramebuffer->Height()}; }
    // Reallocates the framebuffer; on failure the old size stays.
    bool Resize(SIZE szView, std::string& strError);

    Renderer& GetRenderer() { return *m_pRenderer; }
    // The renderer's scene, uploaded with the view's context current.
    void SetScene(const Scene* pScene);
    const GlFunctions& Gl() const { return m_pContext->Gl(); }

    // Draws one frame and waits until the GPU has finished it.
    void Draw(const Camera& camera, const OverlayState& overlay);
    // Copies the last frame into image, resized to the view's size.
    void Read(FrameImage& image) const;

private:
    OffscreenView() = default;

    // Declared in this order so they go in reverse: renderer, framebuffer, context.
    std::unique_ptr<EglContext> m_pContext;
    std::unique_ptr<GlFramebuffer> m_pFramebuffer;
    std::unique_ptr<Renderer> m_pRenderer;
};

} // namespace gyro::host
