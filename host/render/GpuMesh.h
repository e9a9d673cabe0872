// One mesh in GPU buffers: positions and normals in their own vertex buffers, 32-bit
// indices in an element buffer, bound together by a vertex array. The mesh is one a
// scene accepted (a normal per position, indices in range). Needs the owning context
// current for every call, and goes before the context.
#pragma once

#include "host/scene/Mesh.h"
#include "platform/backend/gl/GlFunctions.h"

namespace gyro::host {

class GpuMesh {
public:
    // Attribute locations the mesh program reads.
    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kNormalAttribute = 1;

    GpuMesh(const GlFunctions& gl, const Mesh& mesh);
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // One indexed draw of every triangle with the bound program.
    void Draw() const;

private:
    void Upload(const Mesh& mesh);
    void UploadNormals(const Mesh& mesh);

    const GlFunctions& m_gl;
    GLuint m_uVertexArray = 0;
    GLuint m_rgBuffers[3] = {};
    GLsizei m_cIndices = 0;
};

} // namespace gyro::host
