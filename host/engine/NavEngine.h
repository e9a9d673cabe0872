// The navigation engine as the viewer sees it: the view's camera, the overlays the
// renderer draws, and the clock tick. The component drives the same object through
// INavEngine, INavEngineServices and IViewHistory.
#pragma once

#include "host/math/Camera.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Types.h"

#include <optional>

namespace gyro::host {

struct CrosshairOverlay {
    bool bShown = false;
    COLORREF crColor = 0x00FFFFFF; // 0x00BBGGRR
    INT iLineWidth = 2;            // pixels
    POINT ptPosition;              // client pixels, y down
};

// Everything the renderer draws over the 3D view.
struct OverlayState {
    CrosshairOverlay crosshairs;
    // The zoom rubber band in client pixels (y down, left <= right, top <= bottom),
    // while one is drawn.
    std::optional<RECT> zoomRectangle;
    // The centre of rotation in world coordinates, while its marker is enabled.
    std::optional<Vec3d> rotationCenterMarker;
};

class NavEngine {
public:
    // The camera as shown now (during a transition, the camera of this moment).
    virtual const Camera& ViewCamera() const = 0;
    // ViewCamera().View(), from the frame the engine keeps.
    virtual Mat4d ViewMatrix() const = 0;
    // Replaces the camera at once: ends a transition and forgets a picked centre of
    // rotation. Requests a redraw.
    virtual void SetViewCamera(const Camera& camera) = 0;
    // The point rotations turn about: the picked centre, else the target.
    virtual Vec3d RotationCenter() const = 0;

    // For the viewer's camera object: the eye stays, the target becomes the point
    // (ignored when it is too near the eye to give a direction); then the up direction
    // (ignored when zero or along the view).
    virtual void SetLookAtPoint(Vec3d point) = 0;
    virtual void SetUpDirection(Vec3d up) = 0;

    // The host's wheel zoom: toward (step > 0) or away from the surface point under the
    // pixel (the point at the target's depth when nothing is there), which keeps its
    // place on the screen.
    virtual void ZoomAtPixel(double px, double py, double step) = 0;

    virtual OverlayState Overlay() const = 0;

    // Called by the frame loop about 60 times per second with the view's clock:
    // calls the registered timer sinks and advances a camera transition.
    virtual void Tick(double dNowSeconds) = 0;
    virtual bool IsTransitionRunning() const = 0;
    // Whether Tick has work: a registered timer sink or a running transition.
    virtual bool NeedsTicks() const = 0;

protected:
    ~NavEngine() = default;
};

} // namespace gyro::host

// Host-internal: answered by the engine object, for code that holds the engine
// through COM and wants its C++ side.
struct IGyroNavEngine : IUnknown {
    // The engine's C++ side, valid while the engine object lives.
    virtual HRESULT GetNavEngine(gyro::host::NavEngine** ppEngine) = 0;

protected:
    ~IGyroNavEngine() = default;
};
GYRO_INTERFACE_ID(IGyroNavEngine, "{0E5A9C37-2F81-4B6D-9A4E-C7D21F8B3E59}");

namespace gyro::host {

// A new engine object (INavEngine, INavEngineServices, IViewHistory, IGyroNavEngine).
HRESULT CreateNavEngine(REFIID riid, void** ppv);

// The class object of CLSID_NavEngine, for OKURegisterClassObject.
ComPtr<IClassFactory> CreateNavEngineClassFactory();

} // namespace gyro::host
