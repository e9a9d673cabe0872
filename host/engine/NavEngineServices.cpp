// The overlays, the view history, the timer service and the clock tick.
#include "NavEngineObject.h"

#include "Orbit.h"

#include <algorithm>

namespace gyro::host {

namespace {

// Puts the corners in order, so a drag up or to the left still gives left <= right and top <=
// bottom: anchor (50, 80) and pointer (20, 100) become {20, 80, 50, 100}.
RECT RectBetween(LONG x0, LONG y0, LONG x1, LONG y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

} // namespace

// The overlay setters below go through here. An equal value returns before Redraw, so repeating a
// call with the same arguments costs no new frame.
template <class T> void NavEngineObject::SetOverlayField(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    Redraw();
}

OverlayState NavEngineObject::Overlay() const {
    OverlayState state{m_crosshairs, m_zoomRectangle, std::nullopt};
    // The marker is asked for anew on each call instead of being stored, so it follows the
    // rotation centre; while disabled it stays nullopt.
    if (m_bCenterRotatePointEnabled)
        state.rotationCenterMarker = RotationCenter();
    return state;
}

HRESULT NavEngineObject::DrawZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                                           LONG prevY, LONG newX, LONG newY) {
    // The previous corner is not needed: the stored rectangle is replaced whole and the view
    // redrawn, so nothing has to be erased first.
    SetOverlayField(m_zoomRectangle,
                    std::optional<RECT>(RectBetween(anchorX, anchorY, newX, newY)));
    return S_OK;
}

HRESULT NavEngineObject::EraseZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                                            LONG prevY) {
    SetOverlayField(m_zoomRectangle, std::optional<RECT>());
    return S_OK;
}

HRESULT NavEngineObject::ShowCrosshairs(BOOL bShow) {
    SetOverlayField(m_crosshairs.bShown, bShow != 0);
    return S_OK;
}

HRESULT NavEngineObject::SetCrosshairColor(COLORREF color) {
    SetOverlayField(m_crosshairs.crColor, color);
    return S_OK;
}

HRESULT NavEngineObject::SetCrosshairLineWidth(INT width) {
    SetOverlayField(m_crosshairs.iLineWidth, width);
    return S_OK;
}

HRESULT NavEngineObject::SetCrosshairPosition(LONG x, LONG y) {
    SetOverlayField(m_crosshairs.ptPosition, POINT{x, y});
    return S_OK;
}

HRESULT NavEngineObject::SetCenterRotatePointEnabled(BOOL bEnabled) {
    // Folds every nonzero BOOL to TRUE, so that 1 followed by 2 compares equal and causes no
    // redraw.
    SetOverlayField(m_bCenterRotatePointEnabled, bEnabled != 0 ? TRUE : FALSE);
    return S_OK;
}

HRESULT NavEngineObject::AddTimerSink(INavTimerSink* pSink) {
    HRESULT hr = m_timers.Add(pSink);
    // A sink that was already registered gives S_FALSE and asks for no ticks. Without a view the
    // sink is still added.
    if (hr == S_OK && m_pView)
        m_pView->RequestTicks();
    return hr;
}

HRESULT NavEngineObject::RemoveTimerSink(INavTimerSink* pSink) {
    return m_timers.Remove(pSink);
}

void NavEngineObject::Tick(double dNowSeconds) {
    m_dLastTickSeconds = dNowSeconds;
    // The flag is set just while the sinks run. They run before the transition is checked, so one
    // that starts or stops during their calls is seen in this same tick.
    m_bDispatchingTicks = true;
    m_timers.Dispatch(dNowSeconds);
    m_bDispatchingTicks = false;
    if (!m_transition.IsRunning())
        return;
    std::optional<Vec3d> axis = LockedAxis();
    Camera shown = m_transition.At(dNowSeconds);
    Show(axis ? KeepUpright(shown, *axis) : shown);
    // Checked after the camera is shown, so the tick that ends the transition still displays its
    // camera for that time before stopping it.
    if (m_transition.IsOver(dNowSeconds))
        m_transition.Stop();
    Redraw();
}

HRESULT NavEngineObject::SaveView() {
    // During a transition the camera it is heading for is saved, not the passing one in between.
    m_history.Save(m_transition.IsRunning() ? m_transition.End() : m_camera);
    return S_OK;
}

HRESULT NavEngineObject::GetViewCount(LONG* pCount) {
    if (!pCount)
        return E_INVALIDARG;
    *pCount = static_cast<LONG>(m_history.Count());
    return S_OK;
}

HRESULT NavEngineObject::GetCurrentViewIndex(LONG* pIndex) {
    if (!pIndex)
        return E_INVALIDARG;
    *pIndex = static_cast<LONG>(m_history.CurrentIndex());
    return S_OK;
}

// With no camera to restore, the picked centre and the current view stay as they are.
void NavEngineObject::Restore(std::optional<Camera> camera) {
    if (!camera)
        return;
    m_pickedCenter.reset();
    ApplyCamera(*camera, true);
}

HRESULT NavEngineObject::PreviousView() {
    std::optional<Camera> camera = m_history.Previous();
    Restore(camera);
    return camera ? S_OK : S_FALSE;
}

HRESULT NavEngineObject::NextView() {
    std::optional<Camera> camera = m_history.Next();
    Restore(camera);
    return camera ? S_OK : S_FALSE;
}

} // namespace gyro::host
