/*
 * Holds the state the view's service objects share and routes camera changes to whoever owns the
 * camera. While an engine is attached its camera counts and m_camera is left alone; otherwise
 * m_camera is used directly. Most changes end in a frame request, which does nothing until the
 * program supplies a callback.
 */
#include "ViewState.h"

#include "host/engine/CameraMoves.h"
#include "host/engine/ViewMapping.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

namespace gyro::host {

void ViewState::SetScene(std::shared_ptr<const Scene> pScene) {
    m_pScene = std::move(pScene);
    RequestRedraw();
}

Camera ViewState::ViewCamera() const {
    return m_pEngine ? m_pEngine->ViewCamera() : WithViewportAspect(m_camera, m_viewport);
}

void ViewState::SetCamera(const Camera& camera) {
    if (m_pEngine)
        m_pEngine->SetViewCamera(camera);
    else
        m_camera = camera;
    RequestRedraw();
}

void ViewState::LookAtPoint(Vec3d point) {
    if (m_pEngine)
        m_pEngine->SetLookAtPoint(point);
    else if (IsFinite(point))
        m_camera = LookAt(m_camera, point);
    RequestRedraw();
}

void ViewState::SetUpDirection(Vec3d up) {
    // A direction that is not finite is remembered as zero, which differs from none requested:
    // SetUpLock then finds no axis to lock.
    m_requestedUp = IsFinite(up) ? Normalize(up) : Vec3d{};
    if (m_pEngine) {
        // An up direction parallel to the view leaves the camera's roll undefined, so m_camera
        // keeps its old one; the request is still remembered for a later lock.
        m_pEngine->SetUpDirection(up);
    } else if (*m_requestedUp != Vec3d{} &&
               Length(Cross(*m_requestedUp, m_camera.ViewDir())) > 1e-9) {
        m_camera.up = *m_requestedUp;
    }
    RequestRedraw();
}

void ViewState::FitAll() {
    std::optional<Bounds> bounds = VisibleBounds();
    // With nothing visible, the fit falls back to a sphere of radius 1 at the origin.
    Sphere sphere = bounds ? bounds->BoundingSphere() : Sphere{{0, 0, 0}, 1.0};
    SetCamera(FitSphere(ViewCamera(), sphere));
}

void ViewState::SetUpLock(bool bLocked) {
    m_bUpLocked = bLocked;
    m_lockedAxis.reset();
    if (bLocked) {
        // The camera's own up serves only when no direction was ever requested.
        Vec3d axis = m_requestedUp.value_or(Normalize(ViewCamera().up));
        if (axis != Vec3d{})
            m_lockedAxis = axis;
    }
    RequestRedraw();
}

void ViewState::ShowViewCursor(HCURSOR hCursor, bool bShow) {
    // Hiding a cursor that has since been replaced leaves the newer one in place; hiding null
    // removes whichever is shown.
    if (bShow)
        m_hViewCursor = hCursor;
    else if (!hCursor || hCursor == m_hViewCursor)
        m_hViewCursor = nullptr;
    ApplyCursor();
}

void ViewState::ApplyCursor() const {
    if (!m_hWnd)
        return;
    POINT pt;
    bool bOver = GetCursorPos(&pt) && WindowFromPoint(pt) == m_hWnd;
    // A window that has captured the mouse keeps control of the cursor even when a drag leaves its
    // area.
    if (bOver || GetCapture() == m_hWnd)
        SetCursor(m_hViewCursor);
}

void ViewState::SetLayoutMode(bool bOn) {
    m_bLayoutMode = bOn;
    RequestRedraw();
}

void ViewState::SetImmersiveMode(bool bOn) {
    m_bImmersiveMode = bOn;
    RequestRedraw();
}

std::optional<PickHit> ViewState::Pick(const Ray& ray) const {
    if (!m_pScene)
        return std::nullopt;
    std::optional<Hit> hit = m_pScene->Pick(ray);
    if (!hit)
        return std::nullopt;
    return PickHit{hit->point, hit->normal, hit->distance};
}

std::optional<Bounds> ViewState::VisibleBounds() const {
    return m_pScene ? m_pScene->VisibleBounds() : std::nullopt;
}

std::optional<Vec3d> ViewState::LockedUpAxis() const {
    return m_bUpLocked ? m_lockedAxis : std::nullopt;
}

void ViewState::RequestRedraw() {
    if (m_fnRequestFrame)
        m_fnRequestFrame();
}

void ViewState::RequestTicks() {
    if (m_fnRequestTicks)
        m_fnRequestTicks();
}

void ViewState::AttachEngine(NavEngine* pEngine) {
    if (pEngine == m_pEngine)
        return;
    // The old engine's camera is saved before the pointer changes, so the view does not jump when
    // engines are swapped or, with null, detached.
    if (m_pEngine)
        m_camera = m_pEngine->ViewCamera();
    m_pEngine = pEngine;
    if (m_pEngine)
        m_pEngine->SetViewCamera(WithViewportAspect(m_camera, m_viewport));
    RequestRedraw();
}

} // namespace gyro::host
