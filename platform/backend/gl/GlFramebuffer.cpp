/*
 * Gives an offscreen framebuffer its colour and depth storage, resizes it and reads its pixels
 * back. The three OpenGL names are made in the constructor and kept until the destructor, while
 * Create and Resize both go through Allocate for the storage. The size is recorded only on
 * success, so Bind and ReadPixels work with the last size that was allocated in full. The function
 * table is held by reference and must outlive the object.
 */
#include "GlFramebuffer.h"

#include <algorithm>

namespace gyro {

std::unique_ptr<GlFramebuffer> GlFramebuffer::Create(const GlFunctions& gl, INT cx, INT cy,
                                                     std::string& strError) {
    std::unique_ptr<GlFramebuffer> pBuffer(new GlFramebuffer(gl));
    if (!pBuffer->Allocate(cx, cy, strError)) {
        return nullptr;
    }
    return pBuffer;
}

GlFramebuffer::GlFramebuffer(const GlFunctions& gl) : m_gl(gl) {
    m_gl.GenFramebuffers(1, &m_uFramebuffer);
    m_gl.GenRenderbuffers(1, &m_uColor);
    m_gl.GenRenderbuffers(1, &m_uDepth);
}

GlFramebuffer::~GlFramebuffer() {
    m_gl.DeleteFramebuffers(1, &m_uFramebuffer);
    m_gl.DeleteRenderbuffers(1, &m_uColor);
    m_gl.DeleteRenderbuffers(1, &m_uDepth);
}

bool GlFramebuffer::Resize(INT cx, INT cy, std::string& strError) {
    if (cx == m_cx && cy == m_cy) {
        return true;
    }
    INT cxOld = m_cx;
    INT cyOld = m_cy;
    if (Allocate(cx, cy, strError)) {
        return true;
    }
    std::string strIgnored;
    // The failed attempt may already have replaced the storage, so the old size is allocated
    // again. Its message is dropped to leave the first failure in strError.
    Allocate(cxOld, cyOld, strIgnored);
    return false;
}

bool GlFramebuffer::Allocate(INT cx, INT cy, std::string& strError) {
    GLint iMax = 0;
    m_gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &iMax);
    if (cx < 1 || cy < 1 || cx > iMax || cy > iMax) {
        strError = "OpenGL: framebuffer size " + std::to_string(cx) + " x " + std::to_string(cy) +
                   " out of range (1 to " + std::to_string(iMax) + ")";
        return false;
    }
    // Clears errors left by earlier calls, so that the check below sees only those of this
    // allocation.
    while (m_gl.GetError() != GL_NO_ERROR) {
    }
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_uColor);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, cx, cy);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_uDepth);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, cx, cy);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // The framebuffer stays bound on return, whether or not the checks below succeed.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColor);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepth);
    GLenum eStatus = m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Running out of memory shows up as an OpenGL error, an unusable set of attachments in the
    // status, so both are checked.
    if (m_gl.GetError() != GL_NO_ERROR || eStatus != GL_FRAMEBUFFER_COMPLETE) {
        strError = "OpenGL: framebuffer " + std::to_string(cx) + " x " + std::to_string(cy) +
                   " could not be allocated";
        return false;
    }
    m_cx = cx;
    m_cy = cy;
    return true;
}

void GlFramebuffer::Bind() const {
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    // The viewport belongs to the context, not to the framebuffer, so it is set again with each
    // bind.
    m_gl.Viewport(0, 0, m_cx, m_cy);
}

bool GlFramebuffer::ReadPixels(std::span<std::uint32_t> rgPixels) const {
    return ReadGlPixels(m_gl, m_uFramebuffer, m_cx, m_cy, rgPixels);
}

bool ReadGlPixels(const GlFunctions& gl, GLuint uFramebuffer, INT cx, INT cy,
                  std::span<std::uint32_t> rgPixels) {
    // The sides are checked first, as a negative one would turn into a huge size. Multiplying as
    // size_t keeps large products from overflowing INT.
    if (cx < 1 || cy < 1 ||
        rgPixels.size() != static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy)) {
        return false;
    }
    // Only the read binding changes; the framebuffer bound for drawing stays.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, uFramebuffer);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // The packed type puts alpha in the top byte of each 32-bit value whatever the machine's byte
    // order.
    gl.ReadPixels(0, 0, cx, cy, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgPixels.data());
    // The buffer's first row is its bottom one.
    auto cxRow = static_cast<std::size_t>(cx);
    // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
    for (INT yTop = 0, yBottom = cy - 1; yTop < yBottom; ++yTop, --yBottom) {
        auto itTop = rgPixels.begin() + static_cast<std::ptrdiff_t>(yTop * cxRow);
        auto itBottom = rgPixels.begin() + static_cast<std::ptrdiff_t>(yBottom * cxRow);
        std::swap_ranges(itTop, itTop + static_cast<std::ptrdiff_t>(cxRow), itBottom);
    }
    return true;
}

} // namespace gyro
