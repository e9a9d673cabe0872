// Shows a window that hosts an OpenGL view: the view's framebuffer in its rectangle and
// the window's 2D pixels, uploaded as a texture, everywhere else.
#pragma once

#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/win/Backend.h"

#include <memory>
#include <string>

namespace gyro {

class GlCompositor {
public:
    // Needs the window's context current; null with one line in strError.
    static std::unique_ptr<GlCompositor> Create(const GlFunctions& gl, std::string& strError);
    GlCompositor(const GlCompositor&) = delete;
    GlCompositor& operator=(const GlCompositor&) = delete;
    ~GlCompositor();

    // Copies rcDirty of the 2D pixels into the texture; a new size replaces it whole.
    void Upload(const PixelView& pixels, const RECT& rcDirty);
    // Draws into the back buffer of a window szWindow large: the 2D pixels at their
    // size from the top left, and pView (when set) stretched over rcView.
    void Compose(SIZE szWindow, const GlFramebuffer* pView, const RECT& rcView);

private:
    GlCompositor(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram);

    const GlFunctions& m_gl;
    std::unique_ptr<GlProgram> m_pProgram;
    GLuint m_uVertexArray = 0;
    GLuint m_uTexture = 0;
    SIZE m_szTexture;
};

} // namespace gyro
