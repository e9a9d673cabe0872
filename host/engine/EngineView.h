// The seam between the navigation engine and the viewer: the view an engine works on.
//
// The host's view-objects pointer that the engine receives in SetView3DObjects also
// answers IGyroViewContext, through which the engine reaches the view's EngineView.
#pragma once

#include "host/math/Bounds.h"
#include "host/math/Ray.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

#include <optional>

namespace gyro::host {

class NavEngine;

// The surface point under a pick ray.
struct PickHit {
    Vec3d point;  // world coordinates
    Vec3d normal; // unit face normal, facing the ray
    double distance = 0;
};

// Implemented by the viewer, one per 3D view; the engine calls it on the UI thread.
class EngineView {
public:
    // Client size of the 3D view in pixels.
    virtual SIZE ViewportPixels() const = 0;
    // The nearest visible surface along the ray, if any.
    virtual std::optional<PickHit> Pick(const Ray& ray) const = 0;
    // Bounds of all visible objects; none for an empty scene.
    virtual std::optional<Bounds> VisibleBounds() const = 0;
    // The world axis the camera's up direction is locked to, while the lock is on.
    virtual std::optional<Vec3d> LockedUpAxis() const = 0;
    // Asks for a frame; never renders inside the call.
    virtual void RequestRedraw() = 0;
    // Asks for the engine's Tick to be called from now on (a timer sink was registered,
    // a transition began); the viewer stops calling it once the engine no longer
    // NeedsTicks.
    virtual void RequestTicks() = 0;
    // Seconds on the clock that also drives the engine's Tick.
    virtual double NowSeconds() const = 0;
    // The engine that now works on this view, or null when it lets go of the view.
    // Until then the engine's camera is not the view's.
    virtual void AttachEngine(NavEngine* pEngine) = 0;

protected:
    ~EngineView() = default;
};

} // namespace gyro::host

// Host-internal: answered by the viewer's view-objects object. The EngineView stays
// valid while this object lives; the engine keeps a reference to it while attached.
struct IGyroViewContext : IUnknown {
    virtual HRESULT GetEngineView(gyro::host::EngineView** ppView) = 0;

protected:
    ~IGyroViewContext() = default;
};
GYRO_INTERFACE_ID(IGyroViewContext, "{6C1B7E42-93D5-4F0A-8E27-5B9D04C3A1F6}");
