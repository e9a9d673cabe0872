/*
 * Draws a window from two layers: the view's framebuffer is blitted first, then a single triangle
 * paints the 2D pixels around it, its fragment shader discarding the view's rectangle. Upload
 * keeps the texture up to date and Compose reads it, so new pixels must be uploaded before
 * composing. The window's context must be current for every call and for destruction.
 */
#include "GlCompositor.h"

namespace gyro {

namespace {

// One triangle over the whole window; the fragment shader works in window pixels.
constexpr const char* kVertexShader = R"(#version 330 core
void main() {
    vec2 pos = vec2((gl_VertexID & 1) * 4 - 1, (gl_VertexID & 2) * 2 - 1);
    gl_Position = vec4(pos, 0.0, 1.0);
}
)";

// uHole is the view's rectangle (left, top, right, bottom) in window pixels from the
// top; the 2D pixels there give way to the view drawn beneath.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uSurface;
uniform vec4 uHole;
uniform float uWindowHeight;
out vec4 oColor;
void main() {
    ivec2 pt = ivec2(int(gl_FragCoord.x), int(uWindowHeight - gl_FragCoord.y));
    if (pt.x >= int(uHole.x) && pt.y >= int(uHole.y) && pt.x < int(uHole.z) &&
        pt.y < int(uHole.w)) {
        discard;
    }
    ivec2 size = textureSize(uSurface, 0);
    if (pt.x >= size.x || pt.y >= size.y) {
        oColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    oColor = vec4(texelFetch(uSurface, pt, 0).rgb, 1.0);
}
)";

} // namespace

std::unique_ptr<GlCompositor> GlCompositor::Create(const GlFunctions& gl, std::string& strError) {
    auto pProgram = GlProgram::Create(gl, kVertexShader, kFragmentShader, strError);
    if (pProgram == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<GlCompositor>(new GlCompositor(gl, std::move(pProgram)));
}

GlCompositor::GlCompositor(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram)
    : m_gl(gl), m_pProgram(std::move(pProgram)) {
    // The vertex array stays empty, as the shader derives positions from gl_VertexID, but a core
    // profile refuses to draw without one bound.
    m_gl.GenVertexArrays(1, &m_uVertexArray);
    m_gl.GenTextures(1, &m_uTexture);
    m_gl.BindTexture(GL_TEXTURE_2D, m_uTexture);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlCompositor::~GlCompositor() {
    m_gl.DeleteTextures(1, &m_uTexture);
    m_gl.DeleteVertexArrays(1, &m_uVertexArray);
}

void GlCompositor::Upload(const PixelView& pixels, const RECT& rcDirty) {
    m_gl.BindTexture(GL_TEXTURE_2D, m_uTexture);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The stride counts pixels, which is also GL's unit here, so a partial update can step over
    // the rest of each row.
    m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pixels.iStride);
    if (m_szTexture.cx != pixels.iWidth || m_szTexture.cy != pixels.iHeight) {
        m_szTexture = SIZE{pixels.iWidth, pixels.iHeight};
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.iWidth, pixels.iHeight, 0, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, pixels.pPixels);
    } else {
        // With a stride of 640 and a dirty corner at left 10, top 2, the upload starts at pixel 2
        // * 640 + 10 = 1290.
        const DWORD* pFirst =
            pixels.pPixels + std::ptrdiff_t{rcDirty.top} * pixels.iStride + rcDirty.left;
        m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, rcDirty.left, rcDirty.top,
                           rcDirty.right - rcDirty.left, rcDirty.bottom - rcDirty.top, GL_BGRA,
                           GL_UNSIGNED_INT_8_8_8_8_REV, pFirst);
    }
    // Back to the default, because this state would skew later uploads in the same context.
    m_gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlCompositor::Compose(SIZE szWindow, const GlFramebuffer* pView, const RECT& rcView) {
    m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    m_gl.Viewport(0, 0, szWindow.cx, szWindow.cy);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_BLEND);
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    // Stays empty without a view, so the shader discards nothing.
    RECT rcHole{};
    if (pView != nullptr) {
        rcHole = rcView;
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, pView->Id());
        // GL counts rows from the bottom, so top and bottom are turned round: in a window 600
        // high, a view from 50 to 450 lands on rows 150 to 550.
        m_gl.BlitFramebuffer(0, 0, pView->Width(), pView->Height(), rcView.left,
                             szWindow.cy - rcView.bottom, rcView.right, szWindow.cy - rcView.top,
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Must precede the Uniform calls, which act on the program in use.
    m_pProgram->Use();
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, m_uTexture);
    m_gl.Uniform1i(m_pProgram->Uniform("uSurface"), 0);
    m_gl.Uniform4f(m_pProgram->Uniform("uHole"), static_cast<float>(rcHole.left),
                   static_cast<float>(rcHole.top), static_cast<float>(rcHole.right),
                   static_cast<float>(rcHole.bottom));
    m_gl.Uniform1f(m_pProgram->Uniform("uWindowHeight"), static_cast<float>(szWindow.cy));
    m_gl.BindVertexArray(m_uVertexArray);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the whole viewport.
    m_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    m_gl.BindVertexArray(0);
}

} // namespace gyro
