/*
 * Turns a model file into a Scene, or into a message that says why not. ReadMeshes checks the file
 * and picks a reader, then BuildScene refuses models without area, moves the meshes in and builds
 * picking if asked. Either step hands back a Failure in place of its result, which Fail words for
 * the caller. One ImportProgress runs through both, and a false answer from its Report means the
 * user cancelled.
 */
#include "Import.h"

#include "AssimpReader.h"
#include "DeclaredCounts.h"
#include "InputFile.h"
#include "StlFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <variant>

namespace gyro::host {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// When cancelled is set, the two texts are ignored and may be empty.
struct Failure {
    std::string reason;
    std::string detail;
    bool cancelled = false;
};

bool HasStlExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".stl";
}

std::variant<std::vector<Mesh>, Failure> ReadMeshes(const std::filesystem::path& path,
                                                    ImportProgress& progress) {
    std::uint64_t size = 0;
    if (std::optional<std::string> reason = CheckInputFile(path, size))
        return Failure{*reason};
    if (HasStlExtension(path)) {
        FilePtr file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file)
            return Failure{std::strerror(errno)};
        // A .stl file that is not binary falls through to the general reader below, after this
        // handle is closed.
        if (IsBinaryStl(file.get(), size)) {
            StlRead read = ReadBinaryStl(file.get(), size, path.stem().string(), progress);
            if (!read.mesh)
                return Failure{read.reason, read.detail, progress.IsCancelled()};
            std::vector<Mesh> meshes;
            meshes.push_back(std::move(*read.mesh));
            return meshes;
        }
    }
    // Has to come before the reader, which allocates by the counts in the header.
    if (std::optional<std::string> reason = CheckDeclaredCounts(path, size))
        return Failure{*reason};
    AssimpRead read = ReadWithAssimp(path, progress);
    if (!read.meshes)
        return Failure{read.reason, read.detail, progress.IsCancelled()};
    return std::move(*read.meshes);
}

// Corners in a line, which rounding leaves a little apart, make a face whose sides
// meet at a smaller angle than this (its sine).
constexpr double kFlatSine = 1e-5;

bool HasArea(const Mesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3d a = ToDouble(mesh.positions[mesh.indices[i]]);
        Vec3d e1 = ToDouble(mesh.positions[mesh.indices[i + 1]]) - a;
        Vec3d e2 = ToDouble(mesh.positions[mesh.indices[i + 2]]) - a;
        Vec3d n = Cross(e1, e2);
        // The squared cross product is both squared lengths times the squared sine of the angle at
        // the first corner, so the test needs no root or division and does not depend on the
        // model's scale. Sides (1, 0, 0) and (1, 1e-6, 0) give 1e-12 against 1e-10, which counts
        // as flat. A side of no length gives 0 > 0, also flat.
        if (Dot(n, n) > kFlatSine * kFlatSine * Dot(e1, e1) * Dot(e2, e2))
            return true;
    }
    return false;
}

// A model without a face of some area would show nothing at all.
std::optional<Failure> CheckSurfaces(const std::vector<Mesh>& meshes) {
    std::size_t triangles = 0;
    for (const Mesh& m : meshes)
        triangles += m.TriangleCount();
    if (triangles == 0)
        return Failure{"the file holds no surfaces", "it holds no triangles"};
    // One mesh with area is enough; flat ones beside it are kept.
    if (std::none_of(meshes.begin(), meshes.end(), HasArea))
        return Failure{"the file holds no surfaces",
                       "its " + std::to_string(triangles) +
                           (triangles == 1 ? " triangle has" : " triangles have") + " no area"};
    return std::nullopt;
}

std::variant<Scene, Failure> BuildScene(std::vector<Mesh> meshes, ImportProgress& progress,
                                        bool bBuildPicking) {
    if (std::optional<Failure> failure = CheckSurfaces(meshes))
        return *failure;
    Scene scene;
    for (Mesh& mesh : meshes)
        scene.AddMesh(std::move(mesh));
    if (!progress.Report(ImportPhase::kBuildingMeshes, 1.0))
        return Failure{{}, {}, true};
    // A false return from BuildPicking is taken as a cancel, as the callback passes on the answer
    // of Report.
    if (bBuildPicking && !scene.BuildPicking([&](double f) {
            return progress.Report(ImportPhase::kBuildingPicking, f);
        }))
        return Failure{{}, {}, true};
    // The last chance to cancel: a finished scene is still thrown away here.
    if (bBuildPicking && !progress.Report(ImportPhase::kBuildingPicking, 1.0))
        return Failure{{}, {}, true};
    return scene;
}

ImportResult Fail(const std::filesystem::path& path, Failure failure) {
    std::string reason = failure.cancelled ? "the import was cancelled" : failure.reason;
    return {std::nullopt, "cannot read " + path.string() + ": " + reason, failure.cancelled,
            failure.cancelled ? std::string() : failure.detail};
}

ImportResult Import(const std::filesystem::path& path, const ImportOptions& options) {
    ImportProgress progress(options);
    auto meshes = ReadMeshes(path, progress);
    if (Failure* failure = std::get_if<Failure>(&meshes))
        return Fail(path, *failure);
    auto scene =
        BuildScene(std::get<std::vector<Mesh>>(std::move(meshes)), progress, options.bBuildPicking);
    if (Failure* failure = std::get_if<Failure>(&scene))
        return Fail(path, *failure);
    return {std::get<Scene>(std::move(scene)), {}, false, {}};
}

} // namespace

ImportResult ImportScene(const std::filesystem::path& path, const ImportOptions& options) {
    try {
        return Import(path, options);
    } catch (const std::bad_alloc&) {
        // This handler must stand before the general one, since bad_alloc is itself a
        // std::exception. By now the unwinding has released the meshes and the scene, which leaves
        // memory to build the message.
        return Fail(path, {"there is not enough memory for the model"});
    } catch (const std::exception& e) {
        return Fail(path, {"the file could not be read", e.what()});
    }
}

} // namespace gyro::host
