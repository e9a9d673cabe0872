#include "AssimpReader.h"

#include "host/math/Mat4d.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdint>

namespace gyro::host {

namespace {

// Reading is this share of the progress; making meshes and trees is the rest.
constexpr double kReadShare = 0.8;
// Faces meeting at a sharper angle keep their own normals when normals are made.
constexpr float kSmoothingAngleDegrees = 80;

class ProgressBridge : public Assimp::ProgressHandler {
public:
    explicit ProgressBridge(ImportProgress& progress) : m_progress(progress) {}
    bool Update(float percentage) override {
        return m_progress.Report(kReadShare * std::clamp(double(percentage), 0.0, 1.0));
    }

private:
    ImportProgress& m_progress;
};

// Hands the stack-owned handler back before the importer would delete it.
struct ProgressScope {
    Assimp::Importer& importer;
    ProgressScope(Assimp::Importer& i, ProgressBridge* pBridge) : importer(i) {
        importer.SetProgressHandler(pBridge);
    }
    ~ProgressScope() { importer.SetProgressHandler(nullptr); }
};

unsigned PostProcessFlags(const std::filesystem::path& path) {
    unsigned flags = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_GenSmoothNormals;
    // STL vertices carry face normals, so joining finds little to join but costs much.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (ext != ".stl")
        flags |= aiProcess_JoinIdenticalVertices;
    return flags;
}

Mat4d ToMat4d(const aiMatrix4x4& m) {
    Mat4d r;
    const ai_real* rows = &m.a1;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r(row, column) = rows[row * 4 + column];
    return r;
}

double Determinant3(const Mat4d& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Normals follow the inverse transpose, so they stay at right angles to the surface
// under non-uniform scaling.
Mat4d NormalMatrix(const Mat4d& m) {
    Mat4d inverse = m.Inverse().value_or(m);
    Mat4d r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            r(row, column) = inverse(column, row);
    return r;
}

Color3f MeshColor(const aiScene& scene, const aiMesh& mesh) {
    if (mesh.mMaterialIndex >= scene.mNumMaterials)
        return kDefaultMeshColor;
    const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
    if (material.GetName() == aiString(AI_DEFAULT_MATERIAL_NAME))
        return kDefaultMeshColor;
    aiColor4D color;
    if (material.Get(AI_MATKEY_BASE_COLOR, color) != aiReturn_SUCCESS &&
        material.Get(AI_MATKEY_COLOR_DIFFUSE, color) != aiReturn_SUCCESS)
        return kDefaultMeshColor;
    auto unit = [](ai_real c) {
        return std::isfinite(c) ? std::clamp(float(c), 0.0f, 1.0f) : 0.0f;
    };
    return {unit(color.r), unit(color.g), unit(color.b)};
}

std::vector<Vec3d> WorldPositions(const aiMesh& source, const Mat4d& transform) {
    std::vector<Vec3d> positions(source.mNumVertices);
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
        const aiVector3D& v = source.mVertices[i];
        positions[i] = transform.TransformPoint({v.x, v.y, v.z});
    }
    return positions;
}

std::vector<Vec3f> WorldNormals(const aiMesh& source, const Mat4d& transform) {
    if (!source.HasNormals())
        return {};
    Mat4d normalMatrix = NormalMatrix(transform);
    std::vector<Vec3f> normals(source.mNumVertices);
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
        const aiVector3D& n = source.mNormals[i];
        normals[i] = ToFloat(Normalize(normalMatrix.TransformDirection({n.x, n.y, n.z})));
    }
    return normals;
}

struct Triangles {
    std::vector<Vec3d> positions;
    std::vector<Vec3f> normals; // empty when the file has none
    std::vector<uint32_t> indices;
};

// Keeps the faces that are triangles with valid, finite corners, and only the vertices
// they use, so stray or broken vertices neither widen the bounds nor poison them.
class TriangleFilter {
public:
    TriangleFilter(const aiMesh& source, const Mat4d& transform)
        : m_source(source), m_positions(WorldPositions(source, transform)),
          m_normals(WorldNormals(source, transform)), m_newIndex(source.mNumVertices, kUnused),
          m_bMirrored(Determinant3(transform) < 0) {}

    Triangles Filter() {
        for (unsigned f = 0; f < m_source.mNumFaces; ++f)
            AddFace(m_source.mFaces[f]);
        return std::move(m_out);
    }

private:
    static constexpr uint32_t kUnused = UINT32_MAX;

    void AddFace(const aiFace& face) {
        if (face.mNumIndices != 3)
            return;
        unsigned a = face.mIndices[0], b = face.mIndices[1], c = face.mIndices[2];
        if (std::max({a, b, c}) >= m_positions.size())
            return;
        if (!IsFinite(m_positions[a]) || !IsFinite(m_positions[b]) || !IsFinite(m_positions[c]))
            return;
        // A mirroring transform turns the winding; keep it counter-clockwise outside.
        if (m_bMirrored)
            std::swap(b, c);
        for (unsigned i : {a, b, c})
            m_out.indices.push_back(NewIndex(i));
    }

    uint32_t NewIndex(unsigned i) {
        if (m_newIndex[i] == kUnused) {
            m_newIndex[i] = uint32_t(m_out.positions.size());
            m_out.positions.push_back(m_positions[i]);
            if (!m_normals.empty())
                m_out.normals.push_back(m_normals[i]);
        }
        return m_newIndex[i];
    }

    const aiMesh& m_source;
    std::vector<Vec3d> m_positions;
    std::vector<Vec3f> m_normals;
    std::vector<uint32_t> m_newIndex;
    bool m_bMirrored;
    Triangles m_out;
};

std::optional<Mesh> ConvertMesh(const aiScene& scene, const aiMesh& source, const Mat4d& transform,
                                const std::string& nodeName) {
    Triangles triangles = TriangleFilter(source, transform).Filter();
    if (triangles.indices.empty())
        return std::nullopt;
    std::string name = source.mName.length > 0 ? source.mName.C_Str() : nodeName;
    Mesh mesh = MakeMesh(std::move(name), triangles.positions, std::move(triangles.indices),
                         std::move(triangles.normals));
    mesh.color = MeshColor(scene, source);
    return mesh;
}

// Walks the node tree, applying each node's transform on top of its parent's.
class NodeWalker {
public:
    explicit NodeWalker(const aiScene& scene) : m_scene(scene) {}

    std::vector<Mesh> Walk() {
        if (m_scene.mRootNode)
            Visit(*m_scene.mRootNode, Mat4d::Identity(), 0);
        return std::move(m_meshes);
    }

private:
    // Node trees from files can be cyclic or absurdly large; real models stay far below.
    static constexpr unsigned kMaxDepth = 256;
    static constexpr unsigned kMaxVisits = 1u << 20;

    void Visit(const aiNode& node, const Mat4d& parent, unsigned depth) {
        if (depth > kMaxDepth || ++m_visits > kMaxVisits)
            return;
        Mat4d transform = parent * ToMat4d(node.mTransformation);
        for (unsigned i = 0; i < node.mNumMeshes; ++i)
            AddMesh(node, node.mMeshes[i], transform);
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (node.mChildren[i])
                Visit(*node.mChildren[i], transform, depth + 1);
    }

    void AddMesh(const aiNode& node, unsigned index, const Mat4d& transform) {
        if (index >= m_scene.mNumMeshes || !m_scene.mMeshes[index])
            return;
        if (std::optional<Mesh> mesh =
                ConvertMesh(m_scene, *m_scene.mMeshes[index], transform, node.mName.C_Str()))
            m_meshes.push_back(std::move(*mesh));
    }

    const aiScene& m_scene;
    std::vector<Mesh> m_meshes;
    unsigned m_visits = 0;
};

// Sets the kinds of faces each mesh holds from the faces themselves, since readers of
// damaged files claim polygons where there are none, and triangulation stops the
// program on that or on a face without corners; false when there is such a face.
bool SetPrimitiveTypes(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh& mesh = *scene.mMeshes[m];
        unsigned types = 0;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            unsigned n = mesh.mFaces[f].mNumIndices;
            if (n == 0)
                return false;
            types |= n == 1   ? aiPrimitiveType_POINT
                     : n == 2 ? aiPrimitiveType_LINE
                     : n == 3 ? aiPrimitiveType_TRIANGLE
                              : aiPrimitiveType_POLYGON;
        }
        mesh.mPrimitiveTypes = types;
    }
    return true;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

AssimpRead ReadWithAssimp(const std::filesystem::path& path, ImportProgress& progress) {
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, kSmoothingAngleDegrees);
    ProgressBridge bridge(progress);
    ProgressScope scope(importer, &bridge);
    // Validation before anything else: readers pass on face indices beyond the vertices
    // and faces without indices, which the later steps would follow out of their arrays.
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
    if (scene && !SetPrimitiveTypes(*scene))
        return {std::nullopt, "a face has no corners"};
    if (scene && !progress.IsCancelled())
        scene = importer.ApplyPostProcessing(PostProcessFlags(path));
    // assimp heeds a cancel only between some of its steps.
    if (progress.IsCancelled())
        return {std::nullopt, {}};
    if (!scene) {
        std::string reason = Trimmed(importer.GetErrorString());
        return {std::nullopt, reason.empty() ? "the file could not be parsed" : reason};
    }
    return {NodeWalker(*scene).Walk(), {}};
}

} // namespace gyro::host
