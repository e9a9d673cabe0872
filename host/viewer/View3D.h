// The view's 3D view: its camera, the up-vector lock and the direction of view.
#pragma once

#include "CameraObject.h"

namespace gyro::host {

class View3D final : public IView3D, public RefCountedObject<View3D> {
public:
    static ComPtr<View3D> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<View3D>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT GetCamera(ICamera** ppCamera) override;
    HRESULT SetLockUpVector(BOOL bLock) override;
    HRESULT GetViewVector(FLOAT* x, FLOAT* y, FLOAT* z) override;

private:
    explicit View3D(std::shared_ptr<ViewState> pState) : m_pState(std::move(pState)) {}

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
    ComPtr<CameraObject> m_pCamera;
};

} // namespace gyro::host
