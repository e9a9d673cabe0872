/*
 * Fills rectangles with one shader program that handles solid, gradient and dashed colouring by a
 * mode uniform. Begin must come first in each run of fills: it binds the program and vertex array
 * and records the view size, which the shader uses to map pixels to clip space. FillGradient and
 * Fill both end in Draw, which sets the remaining uniforms and issues the strip.
 */
#include "ScreenPainter.h"

namespace gyro::host {

namespace {

// uRect is left, top, right, bottom in client pixels (y down); corners come from the
// vertex index of a four-vertex strip.
constexpr const char* kVertex = R"(#version 330 core
uniform vec4 uRect;
uniform vec2 uView;
out float vDown;
void main() {
    vec2 p = vec2((gl_VertexID & 1) != 0 ? uRect.z : uRect.x,
                  (gl_VertexID & 2) != 0 ? uRect.w : uRect.y);
    vDown = (gl_VertexID & 2) != 0 ? 1.0 : 0.0;
    gl_Position = vec4(p.x / uView.x * 2.0 - 1.0, 1.0 - p.y / uView.y * 2.0, 0.0, 1.0);
}
)";

// uMode 0: colour A; 1: A at the top blending into B at the bottom; 2: dashes of A and B.
constexpr const char* kFragment = R"(#version 330 core
in float vDown;
uniform vec3 uColorA;
uniform vec3 uColorB;
uniform float uMode;
out vec4 oColor;
void main() {
    float dash = mod(floor((gl_FragCoord.x + gl_FragCoord.y) / 4.0), 2.0);
    float b = uMode < 0.5 ? 0.0 : (uMode < 1.5 ? vDown : dash);
    oColor = vec4(mix(uColorA, uColorB, b), 1.0);
}
)";

// The shader compares the mode with 0.5 and 1.5, halfway between these values, so no exact float
// comparison is needed.
constexpr float kSolid = 0;
constexpr float kGradient = 1;
constexpr float kDashed = 2;

} // namespace

std::unique_ptr<ScreenPainter> ScreenPainter::Create(const GlFunctions& gl, std::string& strError) {
    auto pProgram = GlProgram::Create(gl, kVertex, kFragment, strError);
    if (pProgram == nullptr)
        return nullptr;
    return std::unique_ptr<ScreenPainter>(new ScreenPainter(gl, std::move(pProgram)));
}

ScreenPainter::ScreenPainter(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram)
    : m_gl(gl), m_pProgram(std::move(pProgram)), m_iRect(m_pProgram->Uniform("uRect")),
      m_iView(m_pProgram->Uniform("uView")), m_iColorA(m_pProgram->Uniform("uColorA")),
      m_iColorB(m_pProgram->Uniform("uColorB")), m_iMode(m_pProgram->Uniform("uMode")) {
    // It holds no attributes, but a core profile context refuses to draw without a vertex array
    // bound.
    m_gl.GenVertexArrays(1, &m_uVertexArray);
}

ScreenPainter::~ScreenPainter() {
    m_gl.DeleteVertexArrays(1, &m_uVertexArray);
}

void ScreenPainter::Begin(SIZE szView) {
    // Kept for FillGradient, which covers the whole view without being given its size.
    m_szView = szView;
    m_pProgram->Use();
    m_gl.BindVertexArray(m_uVertexArray);
    m_gl.Uniform2f(m_iView, static_cast<float>(szView.cx), static_cast<float>(szView.cy));
}

void ScreenPainter::FillGradient(Color3f top, Color3f bottom) const {
    Draw({0, 0, m_szView.cx, m_szView.cy}, top, bottom, kGradient);
}

void ScreenPainter::Fill(const OverlayShape& shape) const {
    // In solid mode the shader's mix factor is 0, so altColor has no effect.
    Draw(shape.rc, shape.color, shape.altColor, shape.bDashed ? kDashed : kSolid);
}

void ScreenPainter::Draw(const RECT& rc, Color3f a, Color3f b, float fMode) const {
    // Overlay shapes clamped to just outside the view can collapse: a bar with both edges at -1
    // has no height and is skipped.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    m_gl.Uniform4f(m_iRect, static_cast<float>(rc.left), static_cast<float>(rc.top),
                   static_cast<float>(rc.right), static_cast<float>(rc.bottom));
    m_gl.Uniform3f(m_iColorA, a.r, a.g, a.b);
    m_gl.Uniform3f(m_iColorB, b.r, b.g, b.b);
    m_gl.Uniform1f(m_iMode, fMode);
    // Vertices 0 to 3 are left top, right top, left bottom and right bottom, which makes two
    // triangles.
    m_gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace gyro::host
