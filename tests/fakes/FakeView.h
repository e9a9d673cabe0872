// The host's view objects, its 3D view and the view's camera. Each hands out the next
// one with a reference, as the host does: view objects → 3D view → camera.
#pragma once

#include "FakeObject.h"
#include "gyrospect/HostServices.h"

namespace gyro::fakes {

struct Vec3 {
    FLOAT x = 0.0f;
    FLOAT y = 0.0f;
    FLOAT z = 0.0f;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

class FakeView3DObjects final : public IView3DObjects, public FakeObject {
public:
    explicit FakeView3DObjects(CallLog& log, std::string strName = "viewObjects");

    static std::span<const InterfaceEntry<FakeView3DObjects>> Interfaces();

    // What Get3DView hands out (null: no 3D view).
    void SetView3D(IView3D* pView) { m_pView3D = pView; }

    GYRO_FAKE_IUNKNOWN

    HRESULT Redraw() override;
    HRESULT Get3DView(IView3D** ppView) override;

private:
    IView3D* m_pView3D = nullptr;
};

class FakeView3D final : public IView3D, public FakeObject {
public:
    explicit FakeView3D(CallLog& log, std::string strName = "view3D");

    static std::span<const InterfaceEntry<FakeView3D>> Interfaces();

    // What GetCamera hands out (null: none).
    void SetCamera(ICamera* pCamera) { m_pCamera = pCamera; }
    // A failing GetCamera still hands out the camera, as a careless host may.
    void HandOutCameraOnFailure(bool bHandOut) { m_bCameraOnFailure = bHandOut; }
    // GetViewVector's answer; the default looks down -Z.
    void SetViewVector(Vec3 v) { m_viewVector = v; }

    GYRO_FAKE_IUNKNOWN

    HRESULT GetCamera(ICamera** ppCamera) override;
    HRESULT SetLockUpVector(BOOL bLock) override;
    HRESULT GetViewVector(FLOAT* x, FLOAT* y, FLOAT* z) override;

private:
    ICamera* m_pCamera = nullptr;
    bool m_bCameraOnFailure = false;
    Vec3 m_viewVector{0.0f, 0.0f, -1.0f};
};

class FakeCamera final : public ICamera, public FakeObject {
public:
    explicit FakeCamera(CallLog& log, std::string strName = "camera");

    static std::span<const InterfaceEntry<FakeCamera>> Interfaces();

    // GetEyePosition's answer; the default is (0, 0, 10).
    void SetEyePosition(Vec3 eye) { m_eye = eye; }
    // The last points set by the component (zero until then).
    Vec3 LookAtPoint() const { return m_lookAt; }
    Vec3 UpDirection() const { return m_up; }

    GYRO_FAKE_IUNKNOWN

    HRESULT GetEyePosition(FLOAT* x, FLOAT* y, FLOAT* z) override;
    HRESULT SetLookAtPoint(FLOAT x, FLOAT y, FLOAT z) override;
    HRESULT SetUpDirection(FLOAT x, FLOAT y, FLOAT z) override;

private:
    Vec3 m_eye{0.0f, 0.0f, 10.0f};
    Vec3 m_lookAt;
    Vec3 m_up;
};

} // namespace gyro::fakes
