// The engine object: one camera and its view, behind the engine interfaces the
// component calls and the C++ side the viewer calls.
#pragma once

#include "CameraMoves.h"
#include "CameraTransition.h"
#include "EngineView.h"
#include "NavEngine.h"
#include "TimerService.h"
#include "ViewHistory.h"
#include "include/gyrospect/HostServices.h"
#include "platform/com/ComObject.h"

#include <span>

namespace gyro::host {

// Holds all state of one view's navigation. The COM bases share one reference count through
// RefCountedObject; NavEngine is a plain C++ base that carries no reference, so its pointer is
// good for as long as the object lives.
class NavEngineObject final : public INavEngine,
                              public INavEngineServices,
                              public IViewHistory,
                              public IGyroNavEngine,
                              public NavEngine,
                              public RefCountedObject<NavEngineObject> {
public:
    NavEngineObject() = default;
    ~NavEngineObject();

    static std::span<const InterfaceEntry<NavEngineObject>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    // INavEngine
    HRESULT FitAll() override;
    HRESULT SetCameraTransitionTime(FLOAT fSeconds) override;
    HRESULT SetCameraTransitionsEnabled(BOOL bEnabled) override;
    // Takes y before x in both corners, unlike the other calls; the implementation swaps them into
    // x, y order.
    HRESULT ZoomArea(FLOAT anchorY, FLOAT anchorX, FLOAT releaseY, FLOAT releaseX) override;
    HRESULT SetView3DObjects(IUnknown* pView3DObjects) override;
    // Returns S_FALSE and leaves the camera alone when no surface lies under the pixel.
    HRESULT Seek(LONG x, LONG y, FLOAT fPercentage, BOOL bAlignToFace, LONG reserved) override;
    HRESULT Rotate(FLOAT dx, FLOAT dy, FLOAT dz) override;
    HRESULT Zoom(FLOAT step) override;
    HRESULT Pan(FLOAT dx, FLOAT dy) override;
    HRESULT SetAccelDefaultMode(BOOL bDefault) override;
    HRESULT SetAccelMultiplier(FLOAT fMult) override;
    HRESULT SetEngineOptionA(LONG value) override;
    // This name, like Pan and Seek, hides the free function of the same name inside the class, so
    // members have to write gyro::host:: to reach that one.
    HRESULT PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) override;
    HRESULT SetEngineOptionB(LONG value) override;
    HRESULT SetRotationCenterAt(LONG x, LONG y, LONG reserved) override;
    HRESULT DrawZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX, LONG prevY,
                              LONG newX, LONG newY) override;
    HRESULT EraseZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                               LONG prevY) override;
    HRESULT ShowCrosshairs(BOOL bShow) override;
    HRESULT SetCrosshairColor(COLORREF color) override;
    HRESULT SetCrosshairLineWidth(INT width) override;
    HRESULT SetCrosshairPosition(LONG x, LONG y) override;
    HRESULT SetEngineOptionC(LONG value) override;
    HRESULT SetCenterRotatePointEnabled(BOOL bEnabled) override;
    HRESULT BeginRotation(LONG value) override;
    HRESULT Prepare() override;
    HRESULT UpdateView(BOOL bInteractionEnded, LONG reserved, BOOL bInteractionEnded2) override;
    HRESULT BeginInteraction() override;

    // INavEngineServices
    HRESULT AddTimerSink(INavTimerSink* pSink) override;
    HRESULT RemoveTimerSink(INavTimerSink* pSink) override;

    // IViewHistory
    HRESULT SaveView() override;
    HRESULT GetViewCount(LONG* pCount) override;
    HRESULT GetCurrentViewIndex(LONG* pIndex) override;
    HRESULT PreviousView() override;
    HRESULT NextView() override;

    // IGyroNavEngine
    HRESULT GetNavEngine(NavEngine** ppEngine) override;

    // NavEngine
    const Camera& ViewCamera() const override { return m_camera; }
    Mat4d ViewMatrix() const override;
    void SetViewCamera(const Camera& camera) override;
    Vec3d RotationCenter() const override;
    void SetLookAtPoint(Vec3d point) override;
    void SetUpDirection(Vec3d up) override;
    void ZoomAtPixel(double px, double py, double step) override;
    OverlayState Overlay() const override;
    void Tick(double dNowSeconds) override;
    bool IsTransitionRunning() const override { return m_transition.IsRunning(); }
    // The viewer may stop ticking once this is false, so code that makes it true again also has to
    // call RequestTicks.
    bool NeedsTicks() const override { return !m_timers.IsEmpty() || m_transition.IsRunning(); }

private:
    // An empty size while no view is attached.
    SIZE Viewport() const;
    double Now() const;
    // A unit vector, or nothing when the lock is off or its axis is unusable.
    std::optional<Vec3d> LockedAxis() const;
    DistanceLimits Limits() const;
    // The camera that later moves start from: the end of a running transition.
    Camera BaseCamera() const;
    std::optional<PickHit> PickAtPixel(LONG x, LONG y) const;
    double StepScale() const;
    // Jumps to the end camera. A step must call it before reading m_camera, which holds an
    // in-between camera during a transition.
    void FinishTransition();
    // Shows the camera, animated when asked and transitions are on.
    void ApplyCamera(const Camera& camera, bool bAnimate);
    // A drag step: immediate, after any transition has ended.
    void ApplyStep(const Camera& camera);
    // The camera shown from now on, and its frame.
    void Show(const Camera& camera);
    void Redraw();
    template <class T> void SetOverlayField(T& field, const T& value);
    void Restore(std::optional<Camera> camera);
    // pView must not be null and must come from pContext, whose reference is what keeps it valid.
    void AttachView(ComPtr<IGyroViewContext> pContext, EngineView* pView);

    // The camera on the screen, part of the way along during a transition. Changes that turn it go
    // through Show, or turn m_frame by the same rotation as Rotate does, so that the two keep
    // matching.
    Camera m_camera;
    // m_camera's frame, kept so that a rotation turns it instead of recomputing it.
    CameraFrame m_frame = Camera{}.Frame();
    // Applies to free rotation; with a locked axis, Rotate rebuilds the frame at every step.
    static constexpr int kRotationsPerFrameRebuild = 256;
    int m_iRotationsSinceFrame = 0;
    // Empty means that rotations turn about the target. Moves that choose a new target clear it,
    // while pan and zoom steps keep it.
    std::optional<Vec3d> m_pickedCenter;
    CameraTransition m_transition;
    ViewHistory m_history;
    TimerService m_timers;
    CrosshairOverlay m_crosshairs;
    std::optional<RECT> m_zoomRectangle;
    // Owns the lifetime behind m_pView, which is a plain pointer; replace the two together.
    ComPtr<IGyroViewContext> m_pViewContext;
    EngineView* m_pView = nullptr;

    // Animation needs this flag and a duration above zero. It starts out off, so the default half
    // second has no effect until transitions are enabled.
    BOOL m_bTransitionsEnabled = FALSE;
    double m_dTransitionSeconds = 0.5;
    BOOL m_bAccelDefaultMode = FALSE;
    // Has an effect just while both m_bAccelDefaultMode and m_bDispatchingTicks are set.
    double m_dAccelMultiplier = 2.0;
    BOOL m_bCenterRotatePointEnabled = FALSE;
    LONG m_lOptionA = 0;
    LONG m_lOptionB = 0;
    LONG m_lOptionC = 0;
    // Lets StepScale tell steps made during tick dispatch, which repeat and are scaled down, from
    // direct calls, which are applied in full.
    bool m_bDispatchingTicks = false;
    // Serves as the clock in Now while there is no view to ask.
    double m_dLastTickSeconds = 0;
};

} // namespace gyro::host
