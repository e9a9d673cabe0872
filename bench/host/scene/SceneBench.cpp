// Tree build, picking and import on million-triangle meshes. Run a Release build:
//   build/scene-release/bin/host_scene_bench
#include "host/scene/AssimpReader.h"
#include "host/scene/Generators.h"
#include "host/scene/Import.h"
#include "host/scene/IsolatedImport.h"
#include "host/scene/StlFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

using namespace gyro::host;

namespace {

// 2 * 1000 * 500 = 1,000,000 triangles.
const Mesh& MillionSphere() {
    static const Mesh mesh = MakeUvSphere({1e6, 2e6, -3e6}, 50, 1000, 501);
    return mesh;
}

Mesh SphereWith(int64_t triangles) {
    int segments = int(std::sqrt(double(triangles)));
    return MakeUvSphere({}, 1, segments, int(triangles / (2 * segments)) + 1);
}

// Writes the file once per process, into the system's temporary folder.
std::filesystem::path BinaryStl(int64_t triangles) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("gyro-bench-" + std::to_string(triangles) + ".stl");
    static std::vector<int64_t> written;
    if (std::find(written.begin(), written.end(), triangles) == written.end()) {
        if (!WriteBinaryStl(path, SphereWith(triangles)))
            std::abort();
        written.push_back(triangles);
    }
    return path;
}

std::filesystem::path AsciiStl(int64_t triangles) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("gyro-bench-ascii-" + std::to_string(triangles) + ".stl");
    Mesh mesh = SphereWith(triangles);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"),
                                                         &std::fclose);
    std::fprintf(file.get(), "solid sphere\n");
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        std::fprintf(file.get(), "facet normal 0 0 0\nouter loop\n");
        for (int k = 0; k < 3; ++k) {
            Vec3d p = mesh.WorldPosition(mesh.indices[3 * t + k]);
            std::fprintf(file.get(), "vertex %.7g %.7g %.7g\n", p.x, p.y, p.z);
        }
        std::fprintf(file.get(), "endloop\nendfacet\n");
    }
    std::fprintf(file.get(), "endsolid sphere\n");
    return path;
}

// Vertices and triangles only, as many exporters write them; assimp's reader gives each
// triangle corner a vertex of its own, which the import joins and shades.
std::filesystem::path Obj(int64_t triangles) {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("gyro-bench-" + std::to_string(triangles) + ".obj");
    Mesh mesh = SphereWith(triangles);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"),
                                                         &std::fclose);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3d p = mesh.WorldPosition(uint32_t(i));
        std::fprintf(file.get(), "v %.7g %.7g %.7g\n", p.x, p.y, p.z);
    }
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t)
        std::fprintf(file.get(), "f %u %u %u\n", mesh.indices[3 * t] + 1,
                     mesh.indices[3 * t + 1] + 1, mesh.indices[3 * t + 2] + 1);
    return path;
}

void SetFileCounters(benchmark::State& state, const std::filesystem::path& path) {
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    state.counters["triangles"] = double(state.range(0));
}

void BM_BvhBuild(benchmark::State& state) {
    const Mesh& mesh = MillionSphere();
    for (auto _ : state) {
        Bvh bvh(mesh.positions, mesh.indices);
        benchmark::DoNotOptimize(bvh.IsEmpty());
    }
    state.counters["triangles"] = double(mesh.TriangleCount());
}
BENCHMARK(BM_BvhBuild)->Unit(benchmark::kMillisecond);

// Rays from a camera at ten radii towards random points of the sphere's silhouette disc.
void BM_Pick(benchmark::State& state) {
    static const Scene scene = [] {
        Scene s;
        s.AddMesh(MillionSphere());
        return s;
    }();
    Vec3d center{1e6, 2e6, -3e6};
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-50, 50);
    std::vector<Ray> rays;
    Vec3d eye = center + Vec3d{300, 200, 400};
    for (int i = 0; i < 4096; ++i)
        rays.push_back({eye, Normalize(center + Vec3d{u(rng), u(rng), u(rng)} - eye)});
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        std::optional<Hit> hit = scene.Pick(rays[i++ % rays.size()]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// Until the scene can be drawn; the picking tree of a large mesh is still being built.
void BM_ImportBinaryStl(benchmark::State& state) {
    std::filesystem::path path = BinaryStl(state.range(0));
    for (auto _ : state) {
        ImportResult result = ImportScene(path);
        if (!result)
            state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        result.scene.reset(); // waits for the tree outside the timing
        state.ResumeTiming();
    }
    SetFileCounters(state, path);
}
BENCHMARK(BM_ImportBinaryStl)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same through the import worker, as the viewer reads models: the cost of the
// process and of copying the meshes out of it.
void BM_ImportBinaryStlIsolated(benchmark::State& state) {
    std::filesystem::path path = BinaryStl(state.range(0));
    for (auto _ : state) {
        ImportResult result = ImportIsolated(path);
        if (!result)
            state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        result.scene.reset();
        state.ResumeTiming();
    }
    SetFileCounters(state, path);
}
BENCHMARK(BM_ImportBinaryStlIsolated)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Until the scene can be picked as well.
void BM_ImportBinaryStlAndTree(benchmark::State& state) {
    std::filesystem::path path = BinaryStl(state.range(0));
    for (auto _ : state) {
        ImportResult result = ImportScene(path);
        if (!result)
            state.SkipWithError(result.error.c_str());
        else
            result.scene->WaitForPicking();
    }
    SetFileCounters(state, path);
}
BENCHMARK(BM_ImportBinaryStlAndTree)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The reader alone, without the picking tree.
void BM_ReadBinaryStl(benchmark::State& state) {
    std::filesystem::path path = BinaryStl(state.range(0));
    ImportOptions options;
    for (auto _ : state) {
        ImportProgress progress(options);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
        StlRead read = ReadBinaryStl(file.get(), std::filesystem::file_size(path), "m", progress);
        benchmark::DoNotOptimize(read);
    }
    SetFileCounters(state, path);
}
BENCHMARK(BM_ReadBinaryStl)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same binary files through assimp, for comparison with our reader.
void BM_AssimpBinaryStl(benchmark::State& state) {
    std::filesystem::path path = BinaryStl(state.range(0));
    ImportOptions options;
    for (auto _ : state) {
        ImportProgress progress(options);
        AssimpRead read = ReadWithAssimp(path, progress);
        benchmark::DoNotOptimize(read);
    }
    SetFileCounters(state, path);
}
BENCHMARK(BM_AssimpBinaryStl)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ImportAsciiStl(benchmark::State& state) {
    std::filesystem::path path = AsciiStl(state.range(0));
    for (auto _ : state) {
        ImportResult result = ImportScene(path);
        if (!result)
            state.SkipWithError(result.error.c_str());
        else
            result.scene->WaitForPicking();
    }
    SetFileCounters(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportAsciiStl)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The whole open of a window's Open…: reading, joining the corners and making their
// normals, and the picking tree.
void BM_ImportObj(benchmark::State& state) {
    std::filesystem::path path = Obj(state.range(0));
    ImportOptions options;
    options.bBuildPicking = true;
    for (auto _ : state) {
        ImportResult result = ImportScene(path, options);
        if (!result)
            state.SkipWithError(result.error.c_str());
    }
    SetFileCounters(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportObj)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
