// The camera moves the component asks for.
#include "NavEngineObject.h"

#include "Orbit.h"
#include "ViewMapping.h"

#include <cmath>

namespace gyro::host {

namespace {

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Accelerated motion moves by the pointer's offset at every tick: this share of it,
// times the multiplier, per tick.
constexpr double kAccelScalePerTick = 1.0 / 30.0;

} // namespace

// With the default multiplier of 2, an accelerated step is 2/30 of the offset, which at 60 ticks
// per second adds up to four times the offset each second. Steps made outside tick dispatch keep
// their full size.
double NavEngineObject::StepScale() const {
    return m_bAccelDefaultMode && m_bDispatchingTicks ? m_dAccelMultiplier * kAccelScalePerTick
                                                      : 1.0;
}

HRESULT NavEngineObject::Rotate(FLOAT dx, FLOAT dy, FLOAT dz) {
    double s = StepScale();
    // The scaled values are checked, so a non-finite multiplier is refused here too. A refused
    // call leaves a running transition alone.
    if (!AllFinite({dx * s, dy * s, dz * s}))
        return E_INVALIDARG;
    FinishTransition();
    std::optional<Vec3d> axis = LockedAxis();
    // With a locked axis the camera turns like a turntable and dz has no effect; otherwise it
    // turns in the axes of the kept frame.
    Quatd q = axis ? TurntableRotation(m_camera, *axis, dx * s, dy * s)
                   : TrackballRotation(m_frame, dx * s, dy * s, dz * s);
    Orbit(m_camera, m_frame, RotationCenter(), q);
    // Turning the kept frame adds rounding at every step; rebuilding it now and then
    // keeps it orthonormal however long the drag.
    if (axis || ++m_iRotationsSinceFrame == kRotationsPerFrameRebuild)
        Show(axis ? KeepUpright(m_camera, *axis) : m_camera);
    Redraw();
    return S_OK;
}

HRESULT NavEngineObject::Zoom(FLOAT step) {
    double s = step * StepScale();
    if (!AllFinite({s}))
        return E_INVALIDARG;
    // ApplyStep finishes the transition as well, but Dolly's argument is evaluated before that
    // call. Without this line the step would start from an in-between camera and the end of the
    // transition would be lost.
    FinishTransition();
    ApplyStep(Dolly(m_camera, s, Limits()));
    return S_OK;
}

HRESULT NavEngineObject::Pan(FLOAT dx, FLOAT dy) {
    double s = StepScale();
    if (!AllFinite({dx * s, dy * s}))
        return E_INVALIDARG;
    FinishTransition();
    ApplyStep(gyro::host::Pan(m_camera, dx * s, dy * s));
    return S_OK;
}

HRESULT NavEngineObject::PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) {
    if (!vx || !vy)
        return E_INVALIDARG;
    SIZE viewport = Viewport();
    Vec2d v = gyro::host::PixelToView(px, py, viewport);
    *vx = static_cast<FLOAT>(v.x);
    *vy = static_cast<FLOAT>(v.y);
    // The outputs are written even when the view has no area; the result code tells the caller not
    // to rely on them.
    return viewport.cx > 0 && viewport.cy > 0 ? S_OK : E_FAIL;
}

HRESULT NavEngineObject::FitAll() {
    std::optional<Bounds> bounds = m_pView ? m_pView->VisibleBounds() : std::nullopt;
    // An empty scene, or no view, is fitted as a unit sphere at the origin.
    Sphere sphere = bounds ? bounds->BoundingSphere() : Sphere{{0, 0, 0}, 1.0};
    // Forgetting the picked centre makes later rotations turn about the new target.
    m_pickedCenter.reset();
    ApplyCamera(FitSphere(BaseCamera(), sphere), true);
    return S_OK;
}

HRESULT NavEngineObject::ZoomArea(FLOAT anchorY, FLOAT anchorX, FLOAT releaseY, FLOAT releaseX) {
    if (!AllFinite({anchorY, anchorX, releaseY, releaseX}))
        return E_INVALIDARG;
    Camera base = BaseCamera();
    Camera zoomed = ZoomToArea(base, {anchorX, anchorY}, {releaseX, releaseY}, Limits());
    // ZoomToArea hands back its input for an empty rectangle, so equality means there is nothing
    // to do, and the picked centre survives.
    if (zoomed == base)
        return S_FALSE;
    m_pickedCenter.reset();
    ApplyCamera(zoomed, true);
    return S_OK;
}

// The pixel is picked with the same BaseCamera that the move starts from. During a transition that
// is the end camera, not the one on the screen at the moment.
HRESULT NavEngineObject::Seek(LONG x, LONG y, FLOAT fPercentage, BOOL bAlignToFace, LONG reserved) {
    std::optional<PickHit> hit = PickAtPixel(x, y);
    if (!hit)
        return S_FALSE;
    SeekRequest request{fPercentage, bAlignToFace != 0, LockedAxis()};
    m_pickedCenter.reset();
    ApplyCamera(gyro::host::Seek(BaseCamera(), *hit, request, Limits()), true);
    return S_OK;
}

// A miss keeps the earlier centre. A hit does not move the camera, so a redraw is needed just for
// the marker.
HRESULT NavEngineObject::SetRotationCenterAt(LONG x, LONG y, LONG reserved) {
    std::optional<PickHit> hit = PickAtPixel(x, y);
    if (!hit)
        return S_FALSE;
    m_pickedCenter = hit->point;
    if (m_bCenterRotatePointEnabled)
        Redraw();
    return S_OK;
}

HRESULT NavEngineObject::SetCameraTransitionTime(FLOAT fSeconds) {
    // Zero stands for no animation: ApplyCamera then shows its result at once. NaN, infinite and
    // negative times end up there too.
    m_dTransitionSeconds = std::isfinite(fSeconds) && fSeconds > 0 ? fSeconds : 0.0;
    return S_OK;
}

HRESULT NavEngineObject::SetCameraTransitionsEnabled(BOOL bEnabled) {
    // Read when a move is applied, so switching this off does not cut short a transition already
    // under way.
    m_bTransitionsEnabled = bEnabled;
    return S_OK;
}

HRESULT NavEngineObject::SetAccelDefaultMode(BOOL bDefault) {
    m_bAccelDefaultMode = bDefault;
    return S_OK;
}

HRESULT NavEngineObject::SetAccelMultiplier(FLOAT fMult) {
    m_dAccelMultiplier = fMult;
    return S_OK;
}

HRESULT NavEngineObject::SetEngineOptionA(LONG value) {
    m_lOptionA = value;
    return S_OK;
}

HRESULT NavEngineObject::SetEngineOptionB(LONG value) {
    m_lOptionB = value;
    return S_OK;
}

HRESULT NavEngineObject::SetEngineOptionC(LONG value) {
    m_lOptionC = value;
    return S_OK;
}

// A trackball about the current centre needs nothing but the camera, which every
// step reads afresh; the calls keep the camera's aspect in step with the view.
HRESULT NavEngineObject::BeginRotation(LONG value) {
    m_camera = WithViewportAspect(m_camera, Viewport());
    return S_OK;
}

HRESULT NavEngineObject::Prepare() {
    // Written without going through Show because a change of aspect does not turn the camera:
    // m_frame still fits, and a running transition goes on.
    m_camera = WithViewportAspect(m_camera, Viewport());
    return S_OK;
}

HRESULT NavEngineObject::BeginInteraction() {
    m_camera = WithViewportAspect(m_camera, Viewport());
    return S_OK;
}

// The arguments have no effect here; whatever they say, a frame is requested.
HRESULT NavEngineObject::UpdateView(BOOL bInteractionEnded, LONG reserved,
                                    BOOL bInteractionEnded2) {
    Redraw();
    return S_OK;
}

} // namespace gyro::host
