// A view for engine tests: a cube scene (or none) with an analytic pick, a clock the
// test sets, and counts of redraw requests.
#pragma once

#include "host/engine/EngineView.h"
#include "host/engine/NavEngine.h"
#include "include/gyrospect/HostServices.h"

namespace gyro::test {

using namespace gyro::host;

class TestView final : public EngineView, public IGyroViewContext {
public:
    // An axis-aligned cube of the given edge about center.
    TestView(Vec3d center = {}, double edge = 1.0);
    ~TestView();

    // IUnknown: counted, never deleting; the test owns the object.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_cRef; }
    ULONG Release() override { return --m_cRef; }
    HRESULT GetEngineView(EngineView** ppView) override;

    SIZE ViewportPixels() const override { return m_viewport; }
    std::optional<PickHit> Pick(const Ray& ray) const override;
    std::optional<Bounds> VisibleBounds() const override;
    std::optional<Vec3d> LockedUpAxis() const override { return m_lockedAxis; }
    void RequestRedraw() override { ++m_redraws; }
    void RequestTicks() override { ++m_tickRequests; }
    double NowSeconds() const override { return m_now; }
    void AttachEngine(NavEngine* pEngine) override { m_pAttached = pEngine; }

    SIZE m_viewport{800, 600};
    std::optional<Vec3d> m_lockedAxis;
    bool m_bEmpty = false;
    double m_now = 0;
    int m_redraws = 0;
    int m_tickRequests = 0;
    NavEngine* m_pAttached = nullptr;
    ULONG m_cRef = 0;

private:
    Bounds m_cube;
};

// An engine created through its class object and attached to a view the way the
// component attaches it.
struct AttachedEngine {
    explicit AttachedEngine(TestView& view);

    ComPtr<INavEngine> pEngine;
    ComPtr<INavEngineServices> pServices;
    ComPtr<IViewHistory> pHistory;
    NavEngine* pCpp = nullptr;
};

// Where a world point shows in the view, in pixels (y down), as the renderer draws it.
Vec2d ProjectToPixel(const Camera& camera, Vec3d point, SIZE viewport);

// The world point under a pixel at the depth of the camera's target.
Vec3d PointAtTargetDepth(const Camera& camera, double px, double py, SIZE viewport);

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance);

} // namespace gyro::test
