/*
 * Ties a context, a framebuffer and a renderer together so that frames can be drawn with no
 * window. Create builds them in that order, each needing the one before. The later operations make
 * the context current first, so several views can be used in turn on one thread.
 */
#include "OffscreenView.h"

namespace gyro::host {

std::unique_ptr<OffscreenView> OffscreenView::Create(SIZE szView, std::string& strError) {
    std::unique_ptr<OffscreenView> pView(new OffscreenView());
    pView->m_pContext = EglContext::Create(strError);
    if (pView->m_pContext == nullptr)
        return nullptr;
    const GlFunctions& gl = pView->m_pContext->Gl();
    pView->m_pFramebuffer = GlFramebuffer::Create(gl, szView.cx, szView.cy, strError);
    if (pView->m_pFramebuffer == nullptr)
        return nullptr;
    pView->m_pRenderer = Renderer::Create(gl, strError);
    if (pView->m_pRenderer == nullptr)
        return nullptr;
    return pView;
}

OffscreenView::~OffscreenView() {
    // The context is null when Create failed at its first step. Otherwise it must be current here,
    // because the members destroyed after this body still delete GL objects.
    if (m_pContext != nullptr)
        m_pContext->MakeCurrent();
}

bool OffscreenView::Resize(SIZE szView, std::string& strError) {
    m_pContext->MakeCurrent();
    return m_pFramebuffer->Resize(szView.cx, szView.cy, strError);
}

void OffscreenView::SetScene(const Scene* pScene) {
    m_pContext->MakeCurrent();
    m_pRenderer->SetScene(pScene);
}

void OffscreenView::Draw(const Camera& camera, const OverlayState& overlay) {
    m_pContext->MakeCurrent();
    // The renderer draws into whatever framebuffer is bound.
    m_pFramebuffer->Bind();
    m_pRenderer->Draw(camera, overlay, Size());
    m_pContext->Gl().Finish();
}

void OffscreenView::Read(FrameImage& image) const {
    m_pContext->MakeCurrent();
    image.cx = m_pFramebuffer->Width();
    image.cy = m_pFramebuffer->Height();
    image.pixels.resize(static_cast<std::size_t>(image.cx) * static_cast<std::size_t>(image.cy));
    m_pFramebuffer->ReadPixels(image.pixels);
}

} // namespace gyro::host
