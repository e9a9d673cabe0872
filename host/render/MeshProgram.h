// The shader program that draws meshes lit by a headlight: two-sided diffuse with a
// little specular, in eye space, so only eye-relative values reach the GPU.
#pragma once

#include "ViewTransform.h"
#include "host/scene/Vec3f.h"
#include "platform/backend/gl/GlProgram.h"

#include <array>
#include <memory>
#include <string>

namespace gyro::host {

class MeshProgram {
public:
    // Null with the compiler's complaint in strError.
    static std::unique_ptr<MeshProgram> Create(const GlFunctions& gl, std::string& strError);

    // Binds the program with the frame's projection (PerspectiveTerms).
    void Begin(const std::array<float, 4>& rgProjection) const;
    void SetModelView(const Mat4f& modelView) const;
    void SetColor(Color3f color) const;
    // Lines of the edge pass take the colour flat, with no lighting.
    void SetLit(bool bLit) const;

private:
    MeshProgram(const GlFunctions& gl, std::unique_ptr<GlProgram> pProgram);

    const GlFunctions& m_gl;
    std::unique_ptr<GlProgram> m_pProgram;
    GLint m_iProjection;
    GLint m_iModelView;
    GLint m_iColor;
    GLint m_iLit;
};

} // namespace gyro::host
