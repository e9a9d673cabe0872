// The engine's share of a drag: pixel to view coordinates, a trackball step and the
// view matrix the next frame uses.
#include "host/engine/EngineView.h"
#include "host/engine/NavEngine.h"
#include "include/gyrospect/HostServices.h"

#include <benchmark/benchmark.h>

namespace {

using namespace gyro::host;

class BenchView final : public EngineView, public IGyroViewContext {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IGyroViewContext ? static_cast<IGyroViewContext*>(this) : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetEngineView(EngineView** ppView) override {
        *ppView = this;
        return S_OK;
    }
    SIZE ViewportPixels() const override { return {1280, 720}; }
    std::optional<PickHit> Pick(const Ray&) const override { return std::nullopt; }
    std::optional<Bounds> VisibleBounds() const override {
        return Bounds::Of({-1, -1, -1}, {1, 1, 1});
    }
    std::optional<Vec3d> LockedUpAxis() const override { return m_axis; }
    void RequestRedraw() override { ++m_redraws; }
    double NowSeconds() const override { return 0; }
    void AttachEngine(NavEngine*) override {}

    std::optional<Vec3d> m_axis;
    int m_redraws = 0;
};

void DragStep(benchmark::State& state, bool bLocked) {
    BenchView view;
    if (bLocked)
        view.m_axis = Vec3d{0, 0, 1};
    ComPtr<INavEngine> pEngine;
    CreateNavEngine(IID_INavEngine, pEngine.ReleaseAndGetVoidAddress());
    pEngine->SetView3DObjects(static_cast<IGyroViewContext*>(&view));
    ComPtr<IGyroNavEngine> access;
    pEngine.As(&access);
    NavEngine* pCpp = nullptr;
    access->GetNavEngine(&pCpp);

    FLOAT prevX = 0, prevY = 0;
    pEngine->PixelToView(640, 360, &prevX, &prevY);
    int px = 640;
    for (auto _ : state) {
        px = px == 900 ? 640 : px + 1;
        FLOAT x = 0, y = 0;
        pEngine->PixelToView(static_cast<FLOAT>(px), 360, &x, &y);
        pEngine->Rotate(x - prevX, y - prevY, 0);
        prevX = x;
        prevY = y;
        Mat4d view = pCpp->ViewMatrix();
        benchmark::DoNotOptimize(view);
    }
}

void BM_DragStepTrackball(benchmark::State& state) {
    DragStep(state, false);
}
void BM_DragStepTurntable(benchmark::State& state) {
    DragStep(state, true);
}
BENCHMARK(BM_DragStepTrackball);
BENCHMARK(BM_DragStepTurntable);

} // namespace
