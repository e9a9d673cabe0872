// An OpenGL 3.3 core context on an SDL window created with SDL_WINDOW_OPENGL; it draws
// into the window's back buffer (0) and into framebuffer objects.
#pragma once

#include "platform/backend/gl/GlContext.h"

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

namespace gyro {

class SdlGlContext final : public GlContext {
public:
    // Creates the context and makes it current; null with one line in strError.
    static std::unique_ptr<SdlGlContext> Create(SDL_Window* pWindow, std::string& strError);
    ~SdlGlContext() override;

    bool MakeCurrent() override;
    bool IsCurrent() const override;
    void SwapBuffers();

private:
    explicit SdlGlContext(SDL_Window* pWindow) : m_pWindow(pWindow) {}
    bool Start(std::string& strError);

    SDL_Window* m_pWindow;
    SDL_GLContext m_hContext = nullptr;
};

} // namespace gyro
