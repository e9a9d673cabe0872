// An offscreen framebuffer object with colour and depth renderbuffers, for drawing a 3D
// view without a window and reading its pixels back. Every call needs the owning
// context current, and the framebuffer must go before its context.
#pragma once

#include "GlFunctions.h"
#include "platform/com/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace gyro {

class GlFramebuffer {
public:
    // Null with one line in strError for a size out of range or an incomplete buffer.
    static std::unique_ptr<GlFramebuffer> Create(const GlFunctions& gl, INT cx, INT cy,
                                                 std::string& strError);
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;
    ~GlFramebuffer();

    // Reallocates both buffers; on failure the previous size is kept.
    bool Resize(INT cx, INT cy, std::string& strError);
    // Binds it for drawing with a viewport over the whole buffer.
    void Bind() const;

    GLuint Id() const { return m_uFramebuffer; }
    INT Width() const { return m_cx; }
    INT Height() const { return m_cy; }

    // Copies the colour buffer as 0xAARRGGBB values, top row first; false when
    // rgPixels does not hold exactly Width() * Height() values.
    bool ReadPixels(std::span<std::uint32_t> rgPixels) const;

private:
    explicit GlFramebuffer(const GlFunctions& gl);
    bool Allocate(INT cx, INT cy, std::string& strError);

    const GlFunctions& m_gl;
    GLuint m_uFramebuffer = 0;
    GLuint m_uColor = 0;
    GLuint m_uDepth = 0;
    INT m_cx = 0;
    INT m_cy = 0;
};

// Reads cx × cy pixels of the colour buffer of framebuffer uFramebuffer (0: the
// window's back buffer) as 0xAARRGGBB values, top row first; false when rgPixels does
// not hold exactly cx × cy values.
bool ReadGlPixels(const GlFunctions& gl, GLuint uFramebuffer, INT cx, INT cy,
                  std::span<std::uint32_t> rgPixels);

} // namespace gyro
