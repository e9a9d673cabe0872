/*
 * Gives the viewer one interface over two ways to draw with OpenGL. The offscreen presenter copies
 * the frame into m_frame after drawing, and both Read and PaintedFrame serve that copy. The window
 * presenter attaches a GL view to a top-level window, draws between the backend's begin and end
 * calls, and reads pixels back on request. It must be started before use, since Start attaches the
 * context that the renderer is built on.
 */
#include "ViewPresenter.h"

#include "host/render/OffscreenView.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace gyro::app {

namespace {

SIZE SizeOf(const RECT& rc) {
    return {rc.right - rc.left, rc.bottom - rc.top};
}

class OffscreenPresenter final : public ViewPresenter {
public:
    explicit OffscreenPresenter(std::unique_ptr<host::OffscreenView> pView)
        : m_pView(std::move(pView)) {}

    bool Place(const RECT& rcView, std::string& strError) override {
        SIZE size = SizeOf(rcView);
        // An unchanged size, as when the view only moves, needs no new offscreen buffers.
        if (size == m_pView->Size())
            return true;
        return m_pView->Resize(size, strError);
    }
    void SetScene(const host::Scene* pScene) override { m_pView->SetScene(pScene); }
    const host::RenderStyle& Style() const override { return m_pView->GetRenderer().Style(); }
    void SetStyle(const host::RenderStyle& style) override {
        m_pView->GetRenderer().SetStyle(style);
    }
    void Draw(const host::Camera& camera, const host::OverlayState& overlay) override {
        m_pView->Draw(camera, overlay);
        m_pView->Read(m_frame);
    }
    bool Read(host::FrameImage& image) override {
        image = m_frame;
        // False while m_frame has no width, so a caller can tell that there is no frame.
        return image.cx > 0;
    }
    const host::FrameImage* PaintedFrame() const override { return &m_frame; }

private:
    std::unique_ptr<host::OffscreenView> m_pView;
    host::FrameImage m_frame;
};

class WindowPresenter final : public ViewPresenter {
public:
    WindowPresenter(SdlBackend& backend, HWND hTopLevel) : m_backend(backend), m_hTop(hTopLevel) {}
    ~WindowPresenter() override {
        // The renderer goes first, with its context current, because its GPU objects belong to
        // that context; the view is detached after that. m_pContext is null when Start failed to
        // attach.
        if (m_pContext)
            m_pContext->MakeCurrent();
        m_pRenderer.reset();
        m_backend.DetachGlView(m_hTop);
    }

    bool Start(const RECT& rcView, std::string& strError) {
        if (!Place(rcView, strError))
            return false;
        if (!m_pContext->MakeCurrent()) {
            strError = "cannot make the view's OpenGL context current";
            return false;
        }
        m_pRenderer = host::Renderer::Create(m_pContext->Gl(), strError);
        return m_pRenderer != nullptr;
    }
    bool Place(const RECT& rcView, std::string& strError) override {
        // An empty rectangle, as of a minimised window, keeps the current context and the last
        // frame.
        if (rcView.right <= rcView.left || rcView.bottom <= rcView.top)
            return true;
        m_pContext = m_backend.AttachGlView(m_hTop, rcView, strError);
        m_bDrawn = false; // a new size holds no frame yet
        return m_pContext != nullptr;
    }
    // Pop-ups and dialogs may have made a context of their own current since the last
    // frame, so every call that reaches OpenGL makes the view's current first.
    void SetScene(const host::Scene* pScene) override {
        if (m_pContext->MakeCurrent())
            m_pRenderer->SetScene(pScene);
    }
    const host::RenderStyle& Style() const override { return m_pRenderer->Style(); }
    void SetStyle(const host::RenderStyle& style) override { m_pRenderer->SetStyle(style); }
    void Draw(const host::Camera& camera, const host::OverlayState& overlay) override {
        GlFramebuffer* pFramebuffer = m_backend.BeginGlFrame(m_hTop);
        if (!pFramebuffer)
            return;
        m_pRenderer->Draw(camera, overlay, {pFramebuffer->Width(), pFramebuffer->Height()});
        m_backend.EndGlFrame(m_hTop);
        m_bDrawn = true;
    }
    // The view's framebuffer keeps the last frame, so it is read back only when asked
    // (a screenshot, a test), never at every frame.
    bool Read(host::FrameImage& image) override {
        // Between a Place that attached the view anew and the next Draw there is no frame of that
        // size, so Read fails rather than hand out undefined pixels.
        GlFramebuffer* pFramebuffer = m_bDrawn ? m_backend.BeginGlFrame(m_hTop) : nullptr;
        if (!pFramebuffer)
            return false;
        image.cx = pFramebuffer->Width();
        image.cy = pFramebuffer->Height();
        // Widening before the multiplication keeps the product from overflowing a 32-bit integer.
        // A view of 800 by 600 needs 480000 pixels.
        image.pixels.resize(static_cast<std::size_t>(image.cx) * image.cy);
        return pFramebuffer->ReadPixels(image.pixels);
    }

private:
    SdlBackend& m_backend;
    HWND m_hTop;
    GlContext* m_pContext = nullptr;
    std::unique_ptr<host::Renderer> m_pRenderer;
    bool m_bDrawn = false;
};

} // namespace

std::unique_ptr<ViewPresenter> CreateOffscreenPresenter(SIZE size, std::string& strError) {
    std::unique_ptr<host::OffscreenView> pView = host::OffscreenView::Create(size, strError);
    if (!pView)
        return nullptr;
    return std::make_unique<OffscreenPresenter>(std::move(pView));
}

std::unique_ptr<ViewPresenter> CreateWindowPresenter(SdlBackend& backend, HWND hTopLevel,
                                                     const RECT& rcView, std::string& strError) {
    auto pPresenter = std::make_unique<WindowPresenter>(backend, hTopLevel);
    // On failure the presenter is destroyed here, and its destructor detaches the view again.
    if (!pPresenter->Start(rcView, strError))
        return nullptr;
    return pPresenter;
}

} // namespace gyro::app
