/*
 * Hands out one camera object, made at the first request, and passes the up lock and the direction
 * of view between the caller and the shared ViewState.
 */
#include "View3D.h"

#include <array>
#include <new>

namespace gyro::host {

ComPtr<View3D> View3D::Create(std::shared_ptr<ViewState> pState) {
    auto* pObject = new (std::nothrow) View3D(std::move(pState));
    return pObject ? ComPtr<View3D>(pObject) : nullptr;
}

std::span<const InterfaceEntry<View3D>> View3D::Interfaces() {
    static constexpr std::array<InterfaceEntry<View3D>, 2> kTable = {
        EntryFor<IUnknown, View3D>(),
        EntryFor<IView3D, View3D>(),
    };
    return kTable;
}

HRESULT View3D::GetCamera(ICamera** ppCamera) {
    if (!ppCamera)
        return E_INVALIDARG;
    *ppCamera = nullptr;
    if (!m_pCamera)
        m_pCamera = CameraObject::Create(m_pState);
    if (!m_pCamera)
        return E_OUTOFMEMORY;
    // The caller gets a reference of its own besides the one in m_pCamera, so later calls return
    // the same object.
    m_pCamera->AddRef();
    *ppCamera = m_pCamera.Get();
    return S_OK;
}

HRESULT View3D::SetLockUpVector(BOOL bLock) {
    m_pState->SetUpLock(bLock != 0);
    return S_OK;
}

HRESULT View3D::GetViewVector(FLOAT* x, FLOAT* y, FLOAT* z) {
    if (!x || !y || !z)
        return E_INVALIDARG;
    Camera camera = m_pState->ViewCamera();
    // Not normalized: eye (0, 0, 10) and target (0, 0, 4) give (0, 0, -6). Subtracting before
    // narrowing to FLOAT keeps small differences far from the origin.
    Vec3d v = camera.target - camera.eye;
    *x = static_cast<FLOAT>(v.x);
    *y = static_cast<FLOAT>(v.y);
    *z = static_cast<FLOAT>(v.z);
    return S_OK;
}

} // namespace gyro::host
