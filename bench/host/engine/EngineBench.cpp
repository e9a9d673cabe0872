// The engine's share of a drag: pixel to view coordinates, a trackball step and the
// view matrix the next frame uses; and the whole drag step, a mouse move through the
// navigation object to the engine.
#include "host/engine/EngineView.h"
#include "host/engine/NavEngine.h"
#include "include/gyrospect/HostServices.h"
#include "include/gyrospect/Ids.h"
#include "navigation/Gyrospect.h"
#include "platform/okucom/OKUComCreate.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace gyro::host;

// The view, and the host's view objects the navigation object is given, with nothing
// more behind them.
class BenchView final : public EngineView, public IGyroViewContext, public IView3DObjects {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IGyroViewContext)
            *ppv = static_cast<IGyroViewContext*>(this);
        else if (riid == IID_IView3DObjects || riid == IID_IUnknown)
            *ppv = static_cast<IView3DObjects*>(this);
        else
            *ppv = nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetEngineView(EngineView** ppView) override {
        *ppView = this;
        return S_OK;
    }
    HRESULT Redraw() override { return S_OK; }
    HRESULT Get3DView(IView3D** ppView) override {
        *ppView = nullptr;
        return S_OK;
    }
    SIZE ViewportPixels() const override { return {1280, 720}; }
    std::optional<PickHit> Pick(const Ray&) const override { return std::nullopt; }
    std::optional<Bounds> VisibleBounds() const override {
        return Bounds::Of({-1, -1, -1}, {1, 1, 1});
    }
    std::optional<Vec3d> LockedUpAxis() const override { return m_axis; }
    void RequestRedraw() override { ++m_redraws; }
    void RequestTicks() override {}
    double NowSeconds() const override { return 0; }
    void AttachEngine(NavEngine* pEngine) override { m_pEngine = pEngine; }

    std::optional<Vec3d> m_axis;
    NavEngine* m_pEngine = nullptr;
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

// A registry database of the benchmark's own, so the navigation object reads no user's
// stored defaults.
class ScratchRegistry {
public:
    ScratchRegistry() {
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "gyrospect-bench-XXXXXX").string();
        if (char* szDir = mkdtemp(strTemplate.data()))
            m_dir = szDir;
        unsetenv("OKU_REG_ROOT");
        RegSetDatabasePath((m_dir / "registry.db").c_str());
    }
    ~ScratchRegistry() {
        RegSetDatabasePath((m_dir / "closed.db").c_str());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
};

// The engine's class object registered with the creation library while it lives.
class EngineRegistration {
public:
    EngineRegistration() : m_pFactory(CreateNavEngineClassFactory()) {
        OKURegisterClassObject(CLSID_NavEngine, m_pFactory.Get(), &m_dwCookie);
    }
    ~EngineRegistration() { OKURevokeClassObject(m_dwCookie); }

private:
    ComPtr<IClassFactory> m_pFactory;
    DWORD m_dwCookie = 0;
};

// A rotate drag's WM_MOUSEMOVE through the navigation object, which asks the real
// engine for view coordinates and the trackball step, then the view matrix the next
// frame uses.
void BM_DragThroughTheComponent(benchmark::State& state) {
    ScratchRegistry registry;
    EngineRegistration registration;
    BenchView view;
    ComPtr<IUnknown> pObject;
    CreateGyrospect(nullptr, IID_IUnknown, pObject.ReleaseAndGetVoidAddress());
    ComPtr<INavViewSite2> pSite;
    ComPtr<INavEventsSink2> pEvents;
    pObject.As(&pSite);
    pObject.As(&pEvents);
    pSite->SetViewHandle(1);
    pEvents->ClientWindowSizeEvent(1280, 720);
    pSite->SetView3DObjectInterface(static_cast<IView3DObjects*>(&view));
    pSite->SetActiveStatus(1);
    pSite->SetNavMode(NAV_ROTATE, 0);
    NavEngine* pEngine = view.m_pEngine;

    tagMSG msg{};
    msg.hwnd = HWND(1);
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = MK_LBUTTON;
    msg.pt = POINT{640, 360};
    LONG bConsumed = 0;
    pEvents->NavMouseEvent(&bConsumed, &msg, 0);
    msg.message = WM_MOUSEMOVE;
    for (auto _ : state) {
        msg.pt.x = msg.pt.x == 900 ? 640 : msg.pt.x + 1;
        pEvents->NavMouseEvent(&bConsumed, &msg, 0);
        Mat4d matrix = pEngine->ViewMatrix();
        benchmark::DoNotOptimize(matrix);
    }
    state.counters["redraws"] = view.m_redraws;
}
BENCHMARK(BM_DragThroughTheComponent);

} // namespace
