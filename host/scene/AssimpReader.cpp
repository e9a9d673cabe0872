#include "AssimpReader.h"

#include "AssimpJob.h"
#include "LargeMemory.h"
#include "SmoothShading.h"
#include "host/math/Mat4d.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdint>

namespace gyro::host {

namespace {

// How often a wait for the reader looks at the progress and for a cancel.
constexpr std::chrono::milliseconds kPollInterval{10};
// Faces meeting at a sharper angle keep their own normals when normals are made.
constexpr float kSmoothingAngleDegrees = 80;
// Faces between two looks for a cancel.
constexpr unsigned kStepFaces = 1 << 16;
// Of a mesh's conversion, the share of sorting out its faces; shading takes the rest.
constexpr double kFilterShare = 0.3;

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

// A mesh where the node tree places it.
struct Instance {
    const aiMesh* pMesh;
    Mat4d transform;
    std::string nodeName;
};

// The meshes phase over all instances, each weighing as much as its faces.
class MeshSteps {
public:
    MeshSteps(ImportProgress& progress, std::size_t totalFaces)
        : m_progress(progress), m_total(std::max<std::size_t>(totalFaces, 1)) {}

    void Begin(std::size_t faces) {
        m_done += m_current;
        m_current = faces;
    }
    // The share done of the current instance; false once the import is to stop.
    bool Step(double fraction) {
        double done = double(m_done) + fraction * double(m_current);
        return m_progress.Report(ImportPhase::kBuildingMeshes, done / double(m_total));
    }

private:
    ImportProgress& m_progress;
    std::size_t m_total;
    std::size_t m_done = 0;
    std::size_t m_current = 0;
};

// Keeps the faces that are triangles with valid, finite corners, and only the vertices
// they use, so stray or broken vertices neither widen the bounds nor poison them.
class TriangleFilter {
public:
    TriangleFilter(const aiMesh& source, const Mat4d& transform)
        : m_source(source), m_transform(transform), m_normalMatrix(NormalMatrix(transform)),
          m_bMirrored(Determinant3(transform) < 0) {
        ReserveLarge(m_newIndex, source.mNumVertices);
        m_newIndex.assign(source.mNumVertices, kUnused);
        ReserveLarge(m_out.positions, source.mNumVertices);
        ReserveLarge(m_out.normals, source.HasNormals() ? source.mNumVertices : 0);
        ReserveLarge(m_out.indices, 3 * std::size_t(source.mNumFaces));
    }

    std::optional<Triangles> Filter(MeshSteps& steps) {
        for (unsigned f = 0; f < m_source.mNumFaces; ++f) {
            AddFace(m_source.mFaces[f]);
            if (f % kStepFaces == 0 && !steps.Step(kFilterShare * f / m_source.mNumFaces))
                return std::nullopt;
        }
        return std::move(m_out);
    }

private:
    static constexpr uint32_t kUnused = UINT32_MAX;

    Vec3d Position(unsigned i) const {
        const aiVector3D& v = m_source.mVertices[i];
        return m_transform.TransformPoint({v.x, v.y, v.z});
    }

    void AddFace(const aiFace& face) {
        if (face.mNumIndices != 3)
            return;
        unsigned a = face.mIndices[0], b = face.mIndices[1], c = face.mIndices[2];
        if (std::max({a, b, c}) >= m_source.mNumVertices)
            return;
        if (!IsFinite(Position(a)) || !IsFinite(Position(b)) || !IsFinite(Position(c)))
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
            m_out.positions.push_back(Position(i));
            if (m_source.HasNormals()) {
                const aiVector3D& n = m_source.mNormals[i];
                m_out.normals.push_back(
                    ToFloat(Normalize(m_normalMatrix.TransformDirection({n.x, n.y, n.z}))));
            }
        }
        return m_newIndex[i];
    }

    const aiMesh& m_source;
    Mat4d m_transform;
    Mat4d m_normalMatrix;
    std::vector<uint32_t> m_newIndex;
    bool m_bMirrored;
    Triangles m_out;
};

// Walks the node tree, applying each node's transform on top of its parent's.
class NodeWalker {
public:
    explicit NodeWalker(const aiScene& scene) : m_scene(scene) {}

    std::vector<Instance> Walk() {
        if (m_scene.mRootNode)
            Visit(*m_scene.mRootNode, Mat4d::Identity(), 0);
        return std::move(m_instances);
    }

private:
    // Node trees from files can be cyclic or absurdly large; real models stay far below.
    static constexpr unsigned kMaxDepth = 256;
    static constexpr unsigned kMaxVisits = 1u << 20;

    void Visit(const aiNode& node, const Mat4d& parent, unsigned depth) {
        if (depth > kMaxDepth || ++m_visits > kMaxVisits)
            return;
        Mat4d transform = parent * ToMat4d(node.mTransformation);
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            unsigned index = node.mMeshes[i];
            if (index < m_scene.mNumMeshes && m_scene.mMeshes[index])
                m_instances.push_back({m_scene.mMeshes[index], transform, node.mName.C_Str()});
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (node.mChildren[i])
                Visit(*node.mChildren[i], transform, depth + 1);
    }

    const aiScene& m_scene;
    std::vector<Instance> m_instances;
    unsigned m_visits = 0;
};

// The mesh of one instance; none when it holds no usable triangle or the import is to
// stop, which steps then tells.
std::optional<Mesh> ConvertMesh(const aiScene& scene, const Instance& instance, MeshSteps& steps) {
    const aiMesh& source = *instance.pMesh;
    std::optional<Triangles> triangles = TriangleFilter(source, instance.transform).Filter(steps);
    if (!triangles || triangles->indices.empty())
        return std::nullopt;
    triangles = ShadeAndJoin(std::move(*triangles), kSmoothingAngleDegrees, [&](double f) {
        return steps.Step(kFilterShare + (1 - kFilterShare) * f);
    });
    if (!triangles)
        return std::nullopt;
    std::string name = source.mName.length > 0 ? source.mName.C_Str() : instance.nodeName;
    Mesh mesh = MakeMesh(std::move(name), triangles->positions, std::move(triangles->indices),
                         std::move(triangles->normals));
    mesh.color = MeshColor(scene, source);
    return mesh;
}

std::optional<std::vector<Mesh>> ConvertScene(const aiScene& scene, ImportProgress& progress) {
    std::vector<Instance> instances = NodeWalker(scene).Walk();
    std::size_t faces = 0;
    for (const Instance& instance : instances)
        faces += instance.pMesh->mNumFaces;
    MeshSteps steps(progress, faces);
    std::vector<Mesh> meshes;
    for (const Instance& instance : instances) {
        steps.Begin(instance.pMesh->mNumFaces);
        if (std::optional<Mesh> mesh = ConvertMesh(scene, instance, steps))
            meshes.push_back(std::move(*mesh));
        if (!steps.Step(1))
            return std::nullopt;
    }
    return meshes;
}

// The format's name for people: the extension in capitals.
std::string FormatName(const std::filesystem::path& path) {
    std::string name = path.extension().string();
    if (!name.empty())
        name.erase(0, 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

// What is wrong with the file, told by the format its name gives and whether the file
// begins like one of it.
AssimpRead Refusal(const AssimpJob& job, const std::filesystem::path& path) {
    std::string format = job.KnowsExtension() ? FormatName(path) : std::string();
    switch (job.Failed()) {
    case AssimpJob::Failure::kNoReader:
        if (format.empty())
            return {std::nullopt, "the file is not a model of a format the viewer reads",
                    job.Error()};
        return {std::nullopt, "the file is not a model in " + format + " format", job.Error()};
    case AssimpJob::Failure::kNoSurfaces:
        return {std::nullopt, "the file holds no surfaces, at most points and lines", job.Error()};
    default:
        if (format.empty() || job.LooksLikeItsFormat())
            return {std::nullopt, "the file is damaged", job.Error()};
        return {std::nullopt, "the file is damaged or not a model in " + format + " format",
                job.Error()};
    }
}

} // namespace

AssimpRead ReadWithAssimp(const std::filesystem::path& path, ImportProgress& progress) {
    AssimpJob job(path);
    while (!job.WaitFor(kPollInterval))
        if (!progress.Report(ImportPhase::kReading, job.Fraction()))
            return {};
    if (!progress.Report(ImportPhase::kReading, 1.0))
        return {};
    if (!job.Scene())
        return Refusal(job, path);
    return {ConvertScene(*job.Scene(), progress), {}, {}};
}

} // namespace gyro::host
