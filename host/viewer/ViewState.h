// One 3D view of the viewer: its scene, its window's size, the clock and frame
// requests of the program around it, the camera until an engine works on the view,
// the up-vector lock, the cursor the navigation mode shows over it, its display modes
// and what a 3D mouse reports. The host service objects of the view all share it.
#pragma once

#include "host/engine/EngineView.h"
#include "host/engine/NavEngine.h"
#include "host/scene/Scene.h"

#include <functional>
#include <memory>
#include <optional>

namespace gyro::host {

class ViewState final : public EngineView {
public:
    ViewState() = default;
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;
    ~ViewState() = default;

    // What the program provides. Without a frame request, requests are dropped; without
    // a clock, time stands at 0.
    void SetScene(std::shared_ptr<const Scene> pScene);
    const std::shared_ptr<const Scene>& GetScene() const { return m_pScene; }
    void SetViewportSize(SIZE size) { m_viewport = size; }
    void SetWindow(HWND hWnd) { m_hWnd = hWnd; }
    HWND Window() const { return m_hWnd; }
    void SetFrameRequest(std::function<void()> fnRequest) {
        m_fnRequestFrame = std::move(fnRequest);
    }
    void SetTickRequest(std::function<void()> fnRequest) {
        m_fnRequestTicks = std::move(fnRequest);
    }
    void SetClock(std::function<double()> fnNow) { m_fnNow = std::move(fnNow); }

    // The camera the view shows: the engine's while one works on the view, else the
    // view's own, which an engine takes over when it attaches.
    Camera ViewCamera() const;
    void SetCamera(const Camera& camera);
    // The eye stays and the view turns toward the point.
    void LookAtPoint(Vec3d point);
    // Ignored when zero or along the view; remembered as the axis a lock keeps.
    void SetUpDirection(Vec3d up);
    // The host's own fit: the camera keeps its direction and shows every visible mesh.
    void FitAll();
    NavEngine* Engine() const { return m_pEngine; }

    // While locked, the engine keeps the camera's up direction on the axis last asked
    // for (the camera's up when none was); a zero axis locks nothing.
    void SetUpLock(bool bLocked);
    bool IsUpLocked() const { return m_bUpLocked; }

    // The cursor over the view; showing 0 removes the one shown.
    void ShowViewCursor(HCURSOR hCursor, bool bShow);
    HCURSOR ViewCursor() const { return m_hViewCursor; }

    // The divisor the navigation mode applies to 3D-mouse steps.
    FLOAT SensorScale() const { return m_fSensorScale; }
    void SetSensorScale(FLOAT fScale) { m_fSensorScale = fScale; }
    // The sensor cursor index the navigation mode last set (0 before).
    LONG SensorCursorIndex() const { return m_lSensorCursorIndex; }
    void SetSensorCursorIndex(LONG lIndex) { m_lSensorCursorIndex = lIndex; }

    bool IsLayoutMode() const { return m_bLayoutMode; }
    bool IsImmersiveMode() const { return m_bImmersiveMode; }
    void SetLayoutMode(bool bOn);
    void SetImmersiveMode(bool bOn);

    // EngineView
    SIZE ViewportPixels() const override { return m_viewport; }
    std::optional<PickHit> Pick(const Ray& ray) const override;
    std::optional<Bounds> VisibleBounds() const override;
    std::optional<Vec3d> LockedUpAxis() const override;
    void RequestRedraw() override;
    void RequestTicks() override;
    double NowSeconds() const override { return m_fnNow ? m_fnNow() : 0.0; }
    void AttachEngine(NavEngine* pEngine) override;

private:
    void ApplyCursor() const;

    std::shared_ptr<const Scene> m_pScene;
    SIZE m_viewport;
    HWND m_hWnd;
    std::function<void()> m_fnRequestFrame;
    std::function<void()> m_fnRequestTicks;
    std::function<double()> m_fnNow;
    NavEngine* m_pEngine = nullptr;
    Camera m_camera;
    std::optional<Vec3d> m_requestedUp;
    bool m_bUpLocked = false;
    std::optional<Vec3d> m_lockedAxis;
    HCURSOR m_hViewCursor;
    FLOAT m_fSensorScale = 10.0f;
    LONG m_lSensorCursorIndex = 0;
    bool m_bLayoutMode = false;
    bool m_bImmersiveMode = false;
};

} // namespace gyro::host
