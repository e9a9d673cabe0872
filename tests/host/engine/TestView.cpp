/*
 * Stands in for the host's view, so that the navigation engine can be tested without a window or
 * renderer. The engine reaches the view through the COM context and GetEngineView, then asks it
 * for bounds, picks and time, which come from one cube and from public fields the test sets.
 * AttachedEngine creates the engine and hands it the view. The view must outlive the engine, so a
 * test declares the TestView first. The free functions convert between world points and pixels.
 */
#include "TestView.h"

#include "host/engine/ViewMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace gyro::test {

TestView::TestView(Vec3d center, double edge) {
    Vec3d half{edge / 2, edge / 2, edge / 2};
    m_cube = Bounds::Of(center - half, center + half);
}

TestView::~TestView() {
    // Release never deletes, so a leaked reference shows only here. An extra Release wraps the
    // unsigned count and fails too.
    EXPECT_EQ(m_cRef, 0u) << "the engine kept a reference to the view";
}

HRESULT TestView::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IGyroViewContext) {
        *ppv = static_cast<IGyroViewContext*>(this);
        // The returned pointer carries a reference that the caller must release.
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Hands out a plain pointer without counting a reference, so it is valid only while the test's
// view lives.
HRESULT TestView::GetEngineView(EngineView** ppView) {
    *ppView = this;
    return S_OK;
}

std::optional<Bounds> TestView::VisibleBounds() const {
    if (m_bEmpty)
        return std::nullopt;
    return m_cube;
}

// Slab test against the cube, relative to its centre so that a far cube picks as
// precisely as one at the origin.
std::optional<PickHit> TestView::Pick(const Ray& ray) const {
    if (m_bEmpty)
        return std::nullopt;
    Vec3d c = m_cube.Center(), half = m_cube.Size() * 0.5;
    Vec3d o = ray.origin - c;
    double tNear = -1e300, tFar = 1e300;
    int axis = 0;
    for (int i = 0; i < 3; ++i) {
        double d = ray.direction[i];
        // A ray parallel to this pair of faces would divide by zero. It either misses outright or
        // is not limited by this axis.
        if (d == 0) {
            if (std::abs(o[i]) > half[i])
                return std::nullopt;
            continue;
        }
        // With a unit cube at the origin and a ray from z = 5 along -z, t0 = 5.5 and t1 = 4.5. The
        // swap makes 4.5 the entry and 5.5 the exit.
        double t0 = (-half[i] - o[i]) / d, t1 = (half[i] - o[i]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        // The ray is inside the cube only after entering every slab, so the last entry gives both
        // the hit distance and the face.
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
        }
        tFar = std::min(tFar, t1);
    }
    // Entering one slab after leaving another is a miss. An entry at or behind the origin also
    // counts as none, so a ray starting inside the cube hits nothing.
    if (tNear > tFar || tNear <= 0)
        return std::nullopt;
    Vec3d normal;
    (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = ray.direction[axis] > 0 ? -1 : 1;
    return PickHit{ray.At(tNear), normal, tNear};
}

AttachedEngine::AttachedEngine(TestView& view) {
    ComPtr<IClassFactory> factory = CreateNavEngineClassFactory();
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_INavEngine, pEngine.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(pEngine.As(&pServices), S_OK);
    EXPECT_EQ(pEngine.As(&pHistory), S_OK);
    ComPtr<IGyroNavEngine> access;
    EXPECT_EQ(pEngine.As(&access), S_OK);
    access->GetNavEngine(&pCpp);
    EXPECT_EQ(pEngine->SetView3DObjects(static_cast<IGyroViewContext*>(&view)), S_OK);
}

Vec2d ProjectToPixel(const Camera& camera, Vec3d point, SIZE viewport) {
    Camera c = WithViewportAspect(camera, viewport);
    Vec3d ndc = c.Projection(0.01, 100).TransformPoint(c.View().TransformPoint(point));
    // Pixel centres lie at whole coordinates, hence the half pixel: in an 800 by 600 view the
    // middle is (399.5, 299.5), and ndc.x = -1 is the left edge of pixel 0 at -0.5.
    return {(ndc.x + 1) / 2 * viewport.cx - 0.5, (1 - ndc.y) / 2 * viewport.cy - 0.5};
}

Vec3d PointAtTargetDepth(const Camera& camera, double px, double py, SIZE viewport) {
    Ray ray = ViewRay(camera, PixelToView(px, py, viewport));
    // Dividing by the cosine to the view axis stretches slanted rays to the target's plane: at
    // distance 4 and cosine 0.8, t is 5.
    return ray.At(camera.Distance() / Dot(ray.direction, camera.ViewDir()));
}

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace gyro::test
