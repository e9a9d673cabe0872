// The two ways a top-level window shows its pixels: an SDL renderer with a streaming
// texture, or its own OpenGL context composing an OpenGL view with the 2D pixels.
#include "SdlTopLevel.h"

#include <algorithm>

namespace gyro {

bool SdlTopLevel::StartRenderer() {
    // The 2D pixels are made on the CPU, so the software renderer costs one copy and
    // leaves the window free for an OpenGL context later.
    m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
    m_szTexture = SIZE{};
    return m_pRenderer != nullptr;
}

void SdlTopLevel::StopRenderer() {
    if (m_pTexture != nullptr) {
        SDL_DestroyTexture(m_pTexture);
        m_pTexture = nullptr;
    }
    if (m_pRenderer != nullptr) {
        SDL_DestroyRenderer(m_pRenderer);
        m_pRenderer = nullptr;
    }
}

void SdlTopLevel::DrawRenderer() {
    if (m_pRenderer == nullptr) {
        return;
    }
    if (m_pTexture == nullptr || m_szTexture.cx != m_szPixels.cx ||
        m_szTexture.cy != m_szPixels.cy) {
        if (m_pTexture != nullptr) {
            SDL_DestroyTexture(m_pTexture);
        }
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_XRGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, m_szPixels.cx, m_szPixels.cy);
        m_szTexture = m_szPixels;
        m_rcDirty = RECT{0, 0, m_szPixels.cx, m_szPixels.cy};
    }
    if (m_pTexture == nullptr) {
        return;
    }
    if (!IsEmptyRect(m_rcDirty)) {
        SDL_Rect rcDirty{m_rcDirty.left, m_rcDirty.top, m_rcDirty.right - m_rcDirty.left,
                         m_rcDirty.bottom - m_rcDirty.top};
        const DWORD* pFirst =
            m_rgPixels.data() + std::ptrdiff_t{m_rcDirty.top} * m_szPixels.cx + m_rcDirty.left;
        SDL_UpdateTexture(m_pTexture, &rcDirty, pFirst,
                          static_cast<int>(m_szPixels.cx * sizeof(DWORD)));
        m_rcDirty = RECT{};
    }
    SDL_Rect rcAll{0, 0, m_szPixels.cx, m_szPixels.cy};
    SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m_pRenderer);
    SDL_RenderCopy(m_pRenderer, m_pTexture, &rcAll, &rcAll);
}

void SdlTopLevel::ReadRendererPixels(std::vector<DWORD>& rgPixels) {
    DrawRenderer();
    int cx = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &cx, nullptr);
    SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_XRGB8888, rgPixels.data(),
                         static_cast<int>(cx * sizeof(DWORD)));
    SDL_RenderPresent(m_pRenderer);
}

void SdlTopLevel::DrawGl() {
    if (!m_pGl->MakeCurrent()) {
        return;
    }
    TakeDrawableSize();
    if (!IsEmptyRect(m_rcDirty)) {
        m_pCompositor->Upload(Pixels(), m_rcDirty);
        m_rcDirty = RECT{};
    }
    int cx = 0;
    int cy = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &cx, &cy);
    m_pCompositor->Compose(SIZE{cx, cy}, m_bViewDrawn ? m_pView.get() : nullptr, m_rcView);
}

// A software driver takes its window's size for the back buffer only at a swap, so the
// first frame after a resize would compose the new size into a buffer of the old one (the
// top rows cut off, a black strip at the bottom). One swap first makes it take the new
// size; it shows the last frame again, or nothing while the window is hidden.
void SdlTopLevel::TakeDrawableSize() {
    if (m_bResized && m_pGl != nullptr && m_pGl->MakeCurrent()) {
        m_pGl->SwapBuffers();
        m_bResized = false;
    }
}

void SdlTopLevel::ReadGlPixels(std::vector<DWORD>& rgPixels) {
    DrawGl();
    int cx = 0;
    int cy = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &cx, &cy);
    gyro::ReadGlPixels(m_pGl->Gl(), 0, cx, cy, rgPixels);
    m_pGl->SwapBuffers();
}

GlContext* SdlTopLevel::AttachGlView(const RECT& rcView, std::string& strError) {
    if (!m_bGlCapable) {
        strError = "SDL: this window was made without OpenGL and cannot host an OpenGL view";
        return nullptr;
    }
    INT cx = std::max<LONG>(rcView.right - rcView.left, 1);
    INT cy = std::max<LONG>(rcView.bottom - rcView.top, 1);
    if (m_pGl == nullptr) {
        StopRenderer();
        m_pGl = SdlGlContext::Create(m_pWindow, strError);
        m_pCompositor = m_pGl != nullptr ? GlCompositor::Create(m_pGl->Gl(), strError) : nullptr;
        m_pView = m_pCompositor != nullptr ? GlFramebuffer::Create(m_pGl->Gl(), cx, cy, strError)
                                           : nullptr;
        if (m_pView == nullptr) {
            ReleaseGl();
            StartRenderer();
            return nullptr;
        }
        m_bViewDrawn = false;
    } else if (!m_pGl->MakeCurrent()) {
        strError =
            std::string("SDL: cannot make the window's OpenGL context current: ") + SDL_GetError();
        return nullptr;
    } else if (m_pView->Width() != cx || m_pView->Height() != cy) {
        // Reallocated buffers hold nothing yet.
        if (!m_pView->Resize(cx, cy, strError)) {
            return nullptr;
        }
        m_bViewDrawn = false;
    }
    m_rcView = rcView;
    Invalidate();
    return m_pGl.get();
}

void SdlTopLevel::DetachGlView() {
    if (m_pGl != nullptr) {
        ReleaseGl();
        StartRenderer();
        Invalidate();
    }
}

void SdlTopLevel::ReleaseGl() {
    if (m_pGl != nullptr) {
        m_pGl->MakeCurrent();
    }
    m_pView.reset();
    m_pCompositor.reset();
    m_pGl.reset();
    m_bViewDrawn = false;
}

GlFramebuffer* SdlTopLevel::BeginGlFrame() {
    if (m_pGl == nullptr || !m_pGl->MakeCurrent()) {
        return nullptr;
    }
    m_pView->Bind();
    return m_pView.get();
}

void SdlTopLevel::EndGlFrame() {
    if (m_pGl == nullptr) {
        return;
    }
    m_bViewDrawn = true;
    m_bRecompose = true;
    Flush();
}

} // namespace gyro
