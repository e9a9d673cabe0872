/*
 * Copies a mesh into buffers once and draws it from there. The constructor generates the GL names
 * and uploads through them; the vertex array records the attribute layout and the index buffer, so
 * Draw needs only that array and the stored index count. The function table is held by reference
 * and must outlive the mesh, since the destructor calls through it.
 */
#include "GpuMesh.h"

#include <algorithm>
#include <limits>

namespace gyro::host {

namespace {

enum BufferSlot { kPositions, kNormals, kIndices };

template <class T> GLsizeiptr ByteSize(const std::vector<T>& items) {
    return static_cast<GLsizeiptr>(items.size() * sizeof(T));
}

} // namespace

GpuMesh::GpuMesh(const GlFunctions& gl, const Mesh& mesh) : m_gl(gl) {
    m_gl.GenVertexArrays(1, &m_uVertexArray);
    m_gl.GenBuffers(3, m_rgBuffers);
    Upload(mesh);
}

GpuMesh::~GpuMesh() {
    m_gl.DeleteVertexArrays(1, &m_uVertexArray);
    m_gl.DeleteBuffers(3, m_rgBuffers);
}

void GpuMesh::Upload(const Mesh& mesh) {
    m_gl.BindVertexArray(m_uVertexArray);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_rgBuffers[kPositions]);
    m_gl.BufferData(GL_ARRAY_BUFFER, ByteSize(mesh.positions), mesh.positions.data(),
                    GL_STATIC_DRAW);
    // The attribute takes its data from the buffer bound to GL_ARRAY_BUFFER at this call, so the
    // bind comes first; the null pointer is offset zero.
    m_gl.VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3f), nullptr);
    m_gl.EnableVertexAttribArray(kPositionAttribute);
    UploadNormals(mesh);
    // This binding is stored in the vertex array, so it has to happen before the array is unbound
    // below.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_rgBuffers[kIndices]);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, ByteSize(mesh.indices), mesh.indices.data(),
                    GL_STATIC_DRAW);
    m_gl.BindVertexArray(0);
    // Drops the indices of an incomplete last triangle: 8 become 6.
    std::size_t cIndices = mesh.indices.size() - mesh.indices.size() % 3;
    m_cIndices = static_cast<GLsizei>(
        std::min<std::size_t>(cIndices, std::numeric_limits<GLsizei>::max() / 3 * 3));
}

void GpuMesh::UploadNormals(const Mesh& mesh) {
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_rgBuffers[kNormals]);
    m_gl.BufferData(GL_ARRAY_BUFFER, ByteSize(mesh.normals), mesh.normals.data(), GL_STATIC_DRAW);
    m_gl.VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3f), nullptr);
    m_gl.EnableVertexAttribArray(kNormalAttribute);
}

void GpuMesh::Draw() const {
    if (m_cIndices == 0)
        return;
    m_gl.BindVertexArray(m_uVertexArray);
    m_gl.DrawElements(GL_TRIANGLES, m_cIndices, GL_UNSIGNED_INT, nullptr);
}

} // namespace gyro::host
