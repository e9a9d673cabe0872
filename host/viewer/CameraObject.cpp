/*
 * Passes camera calls on to the shared ViewState, narrowing the eye to floats. Each eye read is
 * remembered in both precisions, and a later look-at call uses the pair to undo the rounding.
 */
#include "CameraObject.h"

#include <array>
#include <new>

namespace gyro::host {

ComPtr<CameraObject> CameraObject::Create(std::shared_ptr<ViewState> pState) {
    auto* pObject = new (std::nothrow) CameraObject(std::move(pState));
    return pObject ? ComPtr<CameraObject>(pObject) : nullptr;
}

std::span<const InterfaceEntry<CameraObject>> CameraObject::Interfaces() {
    static constexpr std::array<InterfaceEntry<CameraObject>, 2> kTable = {
        EntryFor<IUnknown, CameraObject>(),
        EntryFor<ICamera, CameraObject>(),
    };
    return kTable;
}

HRESULT CameraObject::GetEyePosition(FLOAT* x, FLOAT* y, FLOAT* z) {
    if (!x || !y || !z)
        return E_INVALIDARG;
    Vec3d eye = m_pState->ViewCamera().eye;
    *x = static_cast<FLOAT>(eye.x);
    *y = static_cast<FLOAT>(eye.y);
    *z = static_cast<FLOAT>(eye.z);
    m_lastEye = EyeRead{eye, {*x, *y, *z}};
    return S_OK;
}

HRESULT CameraObject::SetLookAtPoint(FLOAT x, FLOAT y, FLOAT z) {
    Vec3d point{x, y, z};
    // An eye x of 1000000.03 is reported as 1000000; a point at 1000001 is then 1 away and becomes
    // 1000001.03. Once the eye has moved, the pair is stale and the point is taken as given.
    if (m_lastEye && m_lastEye->eye == m_pState->ViewCamera().eye)
        point = m_lastEye->eye + (point - m_lastEye->reported);
    m_pState->LookAtPoint(point);
    return S_OK;
}

HRESULT CameraObject::SetUpDirection(FLOAT x, FLOAT y, FLOAT z) {
    m_pState->SetUpDirection({x, y, z});
    return S_OK;
}

} // namespace gyro::host
