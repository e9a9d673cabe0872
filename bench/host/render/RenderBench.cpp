// Frames of the renderer at 1280 x 720 on the offscreen view: a wavy grid of 100k or 1M
// triangles filling most of the view, with the camera still or turning every frame.
// Each frame waits for the GPU, read-back excluded.
#include "host/render/OffscreenView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gyro::host {
namespace {

constexpr SIZE kViewSize{1280, 720};

// cells x cells squares of two triangles, sharing their vertices.
Mesh MakeWavyGrid(int cells) {
    std::vector<Vec3d> rgPositions;
    rgPositions.reserve(static_cast<std::size_t>(cells + 1) * (cells + 1));
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            double x = 2.0 * i / cells - 1, z = 2.0 * j / cells - 1;
            rgPositions.push_back({x, 0.08 * std::sin(9 * x) * std::cos(7 * z), z});
        }
    }
    std::vector<uint32_t> rgIndices;
    rgIndices.reserve(static_cast<std::size_t>(cells) * cells * 6);
    auto At = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            for (uint32_t k : {At(i, j), At(i, j + 1), At(i + 1, j), At(i + 1, j), At(i, j + 1),
                               At(i + 1, j + 1)})
                rgIndices.push_back(k);
    return MakeMesh("grid", rgPositions, std::move(rgIndices));
}

Camera OrbitCamera(double dAngle) {
    Camera camera;
    camera.target = {0, 0, 0};
    camera.eye = {1.9 * std::sin(dAngle), 1.3, 1.9 * std::cos(dAngle)};
    camera.fovYDegrees = 45;
    return camera;
}

void RenderFrames(benchmark::State& state, bool bRotate) {
    std::string strError;
    auto pView = OffscreenView::Create(kViewSize, strError);
    if (pView == nullptr) {
        state.SkipWithError(strError.c_str());
        return;
    }
    auto cells = static_cast<int>(std::lround(std::sqrt(state.range(0) / 2.0)));
    Scene scene;
    scene.AddMesh(MakeWavyGrid(cells));
    pView->GetRenderer().SetScene(&scene);
    OverlayState overlay;
    double dAngle = 0.3;
    pView->Draw(OrbitCamera(dAngle), overlay);
    for (auto _ : state) {
        if (bRotate)
            dAngle += 2 * std::numbers::pi / 240;
        pView->Draw(OrbitCamera(dAngle), overlay);
    }
    state.counters["triangles"] = static_cast<double>(scene.TriangleCount());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame(benchmark::State& state) {
    RenderFrames(state, false);
}
void BM_FrameRotating(benchmark::State& state) {
    RenderFrames(state, true);
}

// The machine is shared, so the fastest of a few runs is reported beside the median.
double Fastest(const std::vector<double>& rgValues) {
    return *std::min_element(rgValues.begin(), rgValues.end());
}

void Configure(benchmark::internal::Benchmark* pBench) {
    pBench->Arg(100'000)
        ->Arg(1'000'000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ComputeStatistics("min", Fastest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_Frame)->Apply(Configure);
BENCHMARK(BM_FrameRotating)->Apply(Configure);

} // namespace
} // namespace gyro::host
