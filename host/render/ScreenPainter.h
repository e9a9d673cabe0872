// Draws in client pixels over the whole view: the background gradient and the
// overlays' rectangles. Its vertices come from the vertex index alone, so a frame
// uploads nothing.
#pragma once

#include "OverlayShapes.h"
#include "platform/backend/gl/GlProgram.h"

#include <memory>
#include <string>

namespace gyro::host {

class ScreenPainter {
public:
    static std::unique_ptr<ScreenPainter> Create(const GlFunctions& gl, std::string& strError);
    ScreenPainter(const ScreenPainter&) = delete;
    ScreenPainter& operator=(const ScreenPainter&) = delete;
    ~ScreenPainter();

    // Binds the program for a view szView large; depth testing stays as it is.
    void Begin(SIZE szView);
    // The whole view, top colour to bottom colour.
    void FillGradient(Color3f top, Color3f bottom) const;
    void Fill(const OverlayShape& shape) const;

private:
    ScreenPainter(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram);
    void Draw(const RECT& rc, Color3f a, Color3f b, float fMode) const;

    const GlFunctions& m_gl;
    std::unique_ptr<GlProgram> m_pProgram;
    GLuint m_uVertexArray = 0;
    GLint m_iRect;
    GLint m_iView;
    GLint m_iColorA;
    GLint m_iColorB;
    GLint m_iMode;
    SIZE m_szView;
};

} // namespace gyro::host
