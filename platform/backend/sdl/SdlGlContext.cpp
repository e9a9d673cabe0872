/*
 * Creates an OpenGL context for an SDL window, loads the OpenGL functions through SDL and deletes
 * the context again; the window is only borrowed and must outlive it.
 */
#include "SdlGlContext.h"

#include <SDL2/SDL_error.h>

namespace gyro {

std::unique_ptr<SdlGlContext> SdlGlContext::Create(SDL_Window* pWindow, std::string& strError) {
    std::unique_ptr<SdlGlContext> pContext(new SdlGlContext(pWindow));
    // On failure the unique_ptr destroys the half-started object, and the destructor deletes a
    // context that was created before the functions failed to load.
    if (!pContext->Start(strError)) {
        return nullptr;
    }
    return pContext;
}

bool SdlGlContext::Start(std::string& strError) {
    // SDL reads the version and profile when it creates the context, so they are set first.
    // Creation also makes the context current, which function loading can depend on.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_hContext = SDL_GL_CreateContext(m_pWindow);
    if (m_hContext == nullptr) {
        strError = std::string("SDL: no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    if (!LoadFunctions(SDL_GL_GetProcAddress, strError)) {
        strError = "SDL: " + strError;
        return false;
    }
    return true;
}

SdlGlContext::~SdlGlContext() {
    if (m_hContext != nullptr) {
        SDL_GL_DeleteContext(m_hContext);
    }
}

bool SdlGlContext::IsCurrent() const {
    return m_hContext != nullptr && SDL_GL_GetCurrentContext() == m_hContext;
}

bool SdlGlContext::MakeCurrent() {
    return SDL_GL_MakeCurrent(m_pWindow, m_hContext) == 0;
}

void SdlGlContext::SwapBuffers() {
    SDL_GL_SwapWindow(m_pWindow);
}

} // namespace gyro
