#include "MeshProgram.h"

namespace gyro::host {

namespace {

// Vertex work and triangle setup run on one thread in a software driver, so the vertex
// stage is lean: the projection goes through its four nonzero terms, and the light
// reaches the fragments as one value, how squarely the surface faces the eye (the
// light sits at the eye, so this is the diffuse term and the specular half angle).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform vec4 uProjection;
out float vFacing;
void main() {
    vec3 p = (uModelView * vec4(aPosition, 1.0)).xyz;
    vFacing = abs(dot(mat3(uModelView) * aNormal, p)) * inversesqrt(dot(p, p));
    gl_Position = vec4(p.xy * uProjection.xy, p.z * uProjection.z + uProjection.w, -p.z);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in float vFacing;
uniform vec3 uColor;
uniform float uLit;
out vec4 oColor;
void main() {
    vec3 lit = uColor * (0.2 + 0.8 * vFacing) + vec3(0.25 * pow(vFacing, 40.0));
    oColor = vec4(mix(uColor, lit, uLit), 1.0);
}
)";

} // namespace

std::unique_ptr<MeshProgram> MeshProgram::Create(const GlFunctions& gl, std::string& strError) {
    auto pProgram = GlProgram::Create(gl, kVertex, kFragment, strError);
    if (pProgram == nullptr)
        return nullptr;
    return std::unique_ptr<MeshProgram>(new MeshProgram(gl, std::move(pProgram)));
}

MeshProgram::MeshProgram(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram)
    : m_gl(gl), m_pProgram(std::move(pProgram)), m_iProjection(m_pProgram->Uniform("uProjection")),
      m_iModelView(m_pProgram->Uniform("uModelView")), m_iColor(m_pProgram->Uniform("uColor")),
      m_iLit(m_pProgram->Uniform("uLit")) {}

void MeshProgram::Begin(const std::array<float, 4>& rgProjection) const {
    m_pProgram->Use();
    m_gl.Uniform4f(m_iProjection, rgProjection[0], rgProjection[1], rgProjection[2],
                   rgProjection[3]);
    SetLit(true);
}

void MeshProgram::SetModelView(const Mat4f& modelView) const {
    m_gl.UniformMatrix4fv(m_iModelView, 1, GL_FALSE, modelView.m.data());
}

void MeshProgram::SetColor(Color3f color) const {
    m_gl.Uniform3f(m_iColor, color.r, color.g, color.b);
}

void MeshProgram::SetLit(bool bLit) const {
    m_gl.Uniform1f(m_iLit, bLit ? 1.0f : 0.0f);
}

} // namespace gyro::host
