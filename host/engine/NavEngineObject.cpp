/*
 * Ties the engine's camera to the view it works on. Camera changes go through ApplyCamera, which
 * may animate and keeps a locked axis upright, or through ApplyStep, which is immediate; both lead
 * to Show, which replaces camera and frame together, and then ask for a redraw. Steps call
 * FinishTransition before they read m_camera, while commands that may animate start from
 * BaseCamera. Without a view the helpers return neutral values, so moves still work.
 */
#include "NavEngineObject.h"

#include "Orbit.h"
#include "ViewMapping.h"

#include <array>
#include <new>

namespace gyro::host {

std::span<const InterfaceEntry<NavEngineObject>> NavEngineObject::Interfaces() {
    // Several bases derive from IUnknown, so one of them has to answer for it: COM identity
    // requires the same pointer for every IUnknown query.
    static constexpr std::array<InterfaceEntry<NavEngineObject>, 5> kTable = {
        EntryAs<INavEngine, NavEngineObject>(IID_IUnknown),
        EntryFor<INavEngine, NavEngineObject>(),
        EntryFor<INavEngineServices, NavEngineObject>(),
        EntryFor<IViewHistory, NavEngineObject>(),
        EntryFor<IGyroNavEngine, NavEngineObject>(),
    };
    return kTable;
}

NavEngineObject::~NavEngineObject() {
    // The view still holds a pointer to this engine and must drop it. It can be called here
    // because m_pViewContext, which keeps it alive, is released after the destructor body.
    if (m_pView)
        m_pView->AttachEngine(nullptr);
}

HRESULT CreateNavEngine(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto* pObject = new (std::nothrow) NavEngineObject();
    if (!pObject)
        return E_OUTOFMEMORY;
    // Keeps the object alive during QueryInterface. If the interface is not supported, releasing
    // the holder destroys the object.
    ComPtr<INavEngine> holder(pObject);
    return holder->QueryInterface(riid, ppv);
}

HRESULT NavEngineObject::SetView3DObjects(IUnknown* pView3DObjects) {
    // Failures up to the AttachView call change nothing, so the engine stays on its earlier view.
    if (!pView3DObjects)
        return E_INVALIDARG;
    ComPtr<IGyroViewContext> pContext;
    HRESULT hr =
        pView3DObjects->QueryInterface(IID_IGyroViewContext, pContext.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    EngineView* pView = nullptr;
    hr = pContext->GetEngineView(&pView);
    if (FAILED(hr))
        return hr;
    if (!pView)
        return E_FAIL;
    AttachView(std::move(pContext), pView);
    return S_OK;
}

void NavEngineObject::AttachView(ComPtr<IGyroViewContext> pContext, EngineView* pView) {
    // Attaching the same view again skips the detach and attach calls and just renews the context
    // reference.
    if (pView != m_pView) {
        if (m_pView)
            m_pView->AttachEngine(nullptr);
        m_pView = pView;
        m_pView->AttachEngine(this);
        // Timer sinks or a transition may date from before this view was attached, when no one
        // could be asked for ticks.
        if (NeedsTicks())
            m_pView->RequestTicks();
    }
    // Replaced last, since the old context keeps the old view valid for the AttachEngine(nullptr)
    // call above.
    m_pViewContext = std::move(pContext);
    m_camera = WithViewportAspect(m_camera, Viewport());
    Redraw();
}

HRESULT NavEngineObject::GetNavEngine(NavEngine** ppEngine) {
    if (!ppEngine)
        return E_INVALIDARG;
    *ppEngine = this;
    return S_OK;
}

SIZE NavEngineObject::Viewport() const {
    return m_pView ? m_pView->ViewportPixels() : SIZE{};
}

double NavEngineObject::Now() const {
    return m_pView ? m_pView->NowSeconds() : m_dLastTickSeconds;
}

std::optional<Vec3d> NavEngineObject::LockedAxis() const {
    std::optional<Vec3d> axis = m_pView ? m_pView->LockedUpAxis() : std::nullopt;
    // A zero or non-finite axis counts as no lock, so callers can rely on a unit vector.
    if (!axis || !IsFinite(*axis) || Normalize(*axis) == Vec3d{})
        return std::nullopt;
    return Normalize(*axis);
}

DistanceLimits NavEngineObject::Limits() const {
    std::optional<Bounds> bounds = m_pView ? m_pView->VisibleBounds() : std::nullopt;
    // Radius 0 for an empty scene makes ForScene fall back to radius 1.
    return DistanceLimits::ForScene(bounds ? bounds->Radius() : 0.0, BaseCamera().target);
}

Camera NavEngineObject::BaseCamera() const {
    // Starting from the end lets commands build on one another: a second one given during a
    // transition continues from where the first is going.
    return WithViewportAspect(m_transition.IsRunning() ? m_transition.End() : m_camera, Viewport());
}

std::optional<PickHit> NavEngineObject::PickAtPixel(LONG x, LONG y) const {
    if (!m_pView)
        return std::nullopt;
    Camera c = BaseCamera();
    return m_pView->Pick(ViewRay(c, gyro::host::PixelToView(x, y, Viewport())));
}

void NavEngineObject::FinishTransition() {
    if (!m_transition.IsRunning())
        return;
    Show(m_transition.End());
    m_transition.Stop();
}

void NavEngineObject::ApplyCamera(const Camera& camera, bool bAnimate) {
    std::optional<Vec3d> axis = LockedAxis();
    Camera shown = axis ? KeepUpright(camera, *axis) : camera;
    // A camera that cannot be used is dropped before any state changes here, and a running
    // transition carries on.
    if (!shown.IsUsable())
        return;
    bool bAnimated = bAnimate && m_bTransitionsEnabled && m_dTransitionSeconds > 0;
    if (bAnimated && !(shown == m_camera)) {
        // The animation starts from the camera shown now, even in the middle of another
        // transition, so the picture does not jump.
        m_transition.Start(m_camera, shown, Now(), m_dTransitionSeconds);
        if (m_pView)
            m_pView->RequestTicks();
    } else {
        // A transition left running would replace this camera at the next tick.
        m_transition.Stop();
        Show(shown);
    }
    Redraw();
}

void NavEngineObject::ApplyStep(const Camera& camera) {
    FinishTransition();
    Show(camera);
    Redraw();
}

void NavEngineObject::Show(const Camera& camera) {
    // A move that lost the camera (an eye on its target, a step beyond the range of
    // double) leaves the camera shown before it.
    if (!camera.IsUsable())
        return;
    m_camera = camera;
    // Camera and frame must change together, as ViewMatrix takes the eye from one and the axes
    // from the other. The fresh frame has no accumulated rounding, so the count restarts.
    m_frame = camera.Frame();
    m_iRotationsSinceFrame = 0;
}

Mat4d NavEngineObject::ViewMatrix() const {
    return Mat4d::FromViewFrame(m_camera.eye, m_frame.right, m_frame.up, m_frame.back);
}

void NavEngineObject::Redraw() {
    if (m_pView)
        m_pView->RequestRedraw();
}

void NavEngineObject::SetViewCamera(const Camera& camera) {
    if (!camera.IsUsable())
        return;
    m_transition.Stop();
    Show(camera);
    m_pickedCenter.reset();
    Redraw();
}

Vec3d NavEngineObject::RotationCenter() const {
    // Without a picked centre this follows the target, so panning moves the centre of rotation
    // along.
    return m_pickedCenter.value_or(m_camera.target);
}

void NavEngineObject::SetLookAtPoint(Vec3d point) {
    if (!IsFinite(point))
        return;
    FinishTransition();
    m_pickedCenter.reset();
    ApplyStep(LookAt(m_camera, point));
}

void NavEngineObject::SetUpDirection(Vec3d up) {
    FinishTransition();
    Vec3d unit = Normalize(up);
    // For unit vectors the length of the cross product is the sine of their angle, so this refuses
    // an up direction practically along the view.
    if (!IsFinite(unit) || unit == Vec3d{} || Length(Cross(unit, m_camera.ViewDir())) < 1e-9)
        return;
    Camera c = m_camera;
    c.up = unit;
    ApplyStep(c);
}

void NavEngineObject::ZoomAtPixel(double px, double py, double step) {
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(step))
        return;
    FinishTransition();
    // The aspect is refreshed first so that the ray through the pixel agrees with the current
    // viewport.
    m_camera = WithViewportAspect(m_camera, Viewport());
    Ray ray = ViewRay(m_camera, gyro::host::PixelToView(px, py, Viewport()));
    std::optional<PickHit> hit = m_pView ? m_pView->Pick(ray) : std::nullopt;
    double along = Dot(ray.direction, m_camera.ViewDir());
    // along is the cosine between ray and view direction. Dividing by it puts the point on the
    // plane through the target: at distance 10, a ray 60 degrees off the axis goes 20 units.
    Vec3d point = hit ? hit->point : ray.At(m_camera.Distance() / along);
    ApplyStep(DollyToward(m_camera, point, step, Limits()));
}

} // namespace gyro::host
