// The up-vector lock: the camera's up direction held to one world axis, the camera
// turned away first when it looks along that axis.
#include "navigation/Gyrospect.h"

#include <cmath>

namespace {

struct Vector3 {
    FLOAT x = 0.0f;
    FLOAT y = 0.0f;
    FLOAT z = 0.0f;
};

Vector3 AxisOf(INT iUpVector) {
    switch (iUpVector) {
    case 0:
        return {1.0f, 0.0f, 0.0f};
    case 1:
        return {-1.0f, 0.0f, 0.0f};
    case 2:
        return {0.0f, 1.0f, 0.0f};
    case 3:
        return {0.0f, -1.0f, 0.0f};
    case 4:
        return {0.0f, 0.0f, 1.0f};
    case 5:
        return {0.0f, 0.0f, -1.0f};
    default:
        return {};
    }
}

// Parallel or opposite within the tolerance; a zero vector is never parallel. The
// cosine is taken in double, where the squared length of any float vector fits.
bool IsParallel(const Vector3& v, const Vector3& u) {
    double dLength = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
    if (dLength == 0.0)
        return false;
    double dDot = double{v.x} * u.x + double{v.y} * u.y + double{v.z} * u.z;
    auto c = static_cast<FLOAT>(std::fabs(dDot) / dLength);
    return std::fabs(c - 1.0f) <= 0.001f;
}

} // namespace

HRESULT Gyrospect::SetLockUpVectorEnabled(LONG bEnabled) {
    if (!m_pView3D) {
        m_bLockUpVectorEnabled = bEnabled;
        return S_OK;
    }
    if (bEnabled) {
        HRESULT hr = TurnCameraUpright();
        if (FAILED(hr))
            return hr;
    }
    m_bLockUpVectorEnabled = bEnabled;
    m_pView3D->SetLockUpVector(bEnabled);
    if (m_pView3DObjects)
        m_pView3DObjects->Redraw();
    return S_OK;
}

HRESULT Gyrospect::TurnCameraUpright() {
    ComPtr<ICamera> pCamera;
    HRESULT hr = m_pView3D->GetCamera(pCamera.ReleaseAndGetAddressOf());
    if (FAILED(hr))
        return hr;
    // A host that reports success without a camera gets the lock without the turn.
    if (!pCamera)
        return S_OK;
    Vector3 u = AxisOf(m_iUpVector);
    Vector3 v;
    m_pView3D->GetViewVector(&v.x, &v.y, &v.z);
    if (IsParallel(v, u)) {
        Vector3 w{v.y, v.z, v.x};
        Vector3 e;
        pCamera->GetEyePosition(&e.x, &e.y, &e.z);
        pCamera->SetLookAtPoint(e.x - w.x, e.y - w.y, e.z - w.z);
    }
    pCamera->SetUpDirection(u.x, u.y, u.z);
    return S_OK;
}

HRESULT Gyrospect::GetLockUpVectorEnabled(LONG* pEnabled) {
    if (!pEnabled)
        return E_INVALIDARG;
    *pEnabled = m_bLockUpVectorEnabled;
    return S_OK;
}

HRESULT Gyrospect::GetUpVector(INT* pUpVector) {
    if (!pUpVector)
        return E_INVALIDARG;
    *pUpVector = m_iUpVector;
    return S_OK;
}

HRESULT Gyrospect::SetUpVector(INT iUpVector) {
    m_iUpVector = iUpVector;
    return S_OK;
}
