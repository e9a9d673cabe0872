/*
 * Each interface method records its call first and takes its result from Record, so a test can
 * script a failure and still find the call in the log. That result then decides whether a pointer
 * is handed out, a vector written or a camera setting stored. The fakes hold plain pointers to one
 * another, so what a test links must outlive its use.
 */
#include "FakeView.h"

namespace gyro::fakes {

namespace {

constexpr std::string_view kViewObjectsMethods[] = {"Redraw", "Get3DView"};
constexpr std::string_view kView3DMethods[] = {"GetCamera", "SetLockUpVector", "GetViewVector"};
constexpr std::string_view kCameraMethods[] = {"GetEyePosition", "SetLookAtPoint",
                                               "SetUpDirection"};

// A failed hr goes back before the pointers are looked at, so a scripted failure wins over
// E_POINTER and leaves the outputs as they were. All three are checked before the first write:
// with only z null, x and y stay untouched.
HRESULT WriteVector(HRESULT hr, const Vec3& v, FLOAT* x, FLOAT* y, FLOAT* z) {
    if (FAILED(hr))
        return hr;
    if (!x || !y || !z)
        return E_POINTER;
    *x = v.x;
    *y = v.y;
    *z = v.z;
    return hr;
}

} // namespace

FakeView3DObjects::FakeView3DObjects(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kViewObjectsMethods) {
    NameInLog(static_cast<IView3DObjects*>(this), Name());
}

std::span<const InterfaceEntry<FakeView3DObjects>> FakeView3DObjects::Interfaces() {
    // Static because the returned span points into it.
    static constexpr InterfaceEntry<FakeView3DObjects> kTable[] = {
        EntryAs<IView3DObjects, FakeView3DObjects>(IID_IUnknown),
        EntryFor<IView3DObjects, FakeView3DObjects>(),
    };
    return kTable;
}

HRESULT FakeView3DObjects::Redraw() {
    return Record("Redraw", {});
}

HRESULT FakeView3DObjects::Get3DView(IView3D** ppView) {
    HRESULT hr = Record("Get3DView", {});
    // Checked after Record, so a call with a null pointer is logged too.
    if (!ppView)
        return E_POINTER;
    HandOut(SUCCEEDED(hr) ? m_pView3D : nullptr, ppView);
    return hr;
}

FakeView3D::FakeView3D(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kView3DMethods) {
    NameInLog(static_cast<IView3D*>(this), Name());
}

std::span<const InterfaceEntry<FakeView3D>> FakeView3D::Interfaces() {
    static constexpr InterfaceEntry<FakeView3D> kTable[] = {
        EntryAs<IView3D, FakeView3D>(IID_IUnknown),
        EntryFor<IView3D, FakeView3D>(),
    };
    return kTable;
}

HRESULT FakeView3D::GetCamera(ICamera** ppCamera) {
    HRESULT hr = Record("GetCamera", {});
    if (!ppCamera)
        return E_POINTER;
    // With E_FAIL scripted and m_bCameraOnFailure set, the caller gets both E_FAIL and a camera it
    // has to release.
    HandOut(SUCCEEDED(hr) || m_bCameraOnFailure ? m_pCamera : nullptr, ppCamera);
    return hr;
}

HRESULT FakeView3D::SetLockUpVector(BOOL bLock) {
    return Record("SetLockUpVector", {bLock});
}

HRESULT FakeView3D::GetViewVector(FLOAT* x, FLOAT* y, FLOAT* z) {
    return WriteVector(Record("GetViewVector", {}), m_viewVector, x, y, z);
}

FakeCamera::FakeCamera(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kCameraMethods) {
    NameInLog(static_cast<ICamera*>(this), Name());
}

std::span<const InterfaceEntry<FakeCamera>> FakeCamera::Interfaces() {
    static constexpr InterfaceEntry<FakeCamera> kTable[] = {
        EntryAs<ICamera, FakeCamera>(IID_IUnknown),
        EntryFor<ICamera, FakeCamera>(),
    };
    return kTable;
}

HRESULT FakeCamera::GetEyePosition(FLOAT* x, FLOAT* y, FLOAT* z) {
    return WriteVector(Record("GetEyePosition", {}), m_eye, x, y, z);
}

HRESULT FakeCamera::SetLookAtPoint(FLOAT x, FLOAT y, FLOAT z) {
    HRESULT hr = Record("SetLookAtPoint", {x, y, z});
    // A failing call is logged but keeps the point of the last successful one.
    if (SUCCEEDED(hr))
        m_lookAt = {x, y, z};
    return hr;
}

HRESULT FakeCamera::SetUpDirection(FLOAT x, FLOAT y, FLOAT z) {
    HRESULT hr = Record("SetUpDirection", {x, y, z});
    if (SUCCEEDED(hr))
        m_up = {x, y, z};
    return hr;
}

} // namespace gyro::fakes
