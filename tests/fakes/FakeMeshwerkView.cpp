/*
 * Answers the component's questions about display mode and sensor scale with values the test has
 * set, and tracks the cursor shown over the view. A call is recorded first, and the HRESULT that
 * Record returns decides whether the fake goes on to answer.
 */
#include "FakeMeshwerkView.h"

namespace gyro::fakes {

namespace {

constexpr std::string_view kDisplayConfigMethods[] = {"IsImmersiveMode", "IsLayoutMode"};
constexpr std::string_view kMeshwerkMethods[] = {"HasSensorScale", "GetSensorScale",
                                                 "SetViewCursor"};

// A failing hr leaves the output untouched and wins over a null pointer; E_POINTER is returned
// only when the call would have succeeded.
template <class T> HRESULT WriteValue(HRESULT hr, T value, T* pOut) {
    if (FAILED(hr))
        return hr;
    if (!pOut)
        return E_POINTER;
    *pOut = value;
    return hr;
}

} // namespace

FakeDisplayConfig::FakeDisplayConfig(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kDisplayConfigMethods) {
    // The interface pointer can differ from the object's own address, so the cast names the one
    // callers hold. Name() is used because strName has been moved from.
    NameInLog(static_cast<I3DDisplayConfig*>(this), Name());
}

std::span<const InterfaceEntry<FakeDisplayConfig>> FakeDisplayConfig::Interfaces() {
    static constexpr InterfaceEntry<FakeDisplayConfig> kTable[] = {
        EntryAs<I3DDisplayConfig, FakeDisplayConfig>(IID_IUnknown),
        EntryFor<I3DDisplayConfig, FakeDisplayConfig>(),
    };
    return kTable;
}

HRESULT FakeDisplayConfig::IsImmersiveMode(BOOL* pImmersive) {
    return WriteValue(Record("IsImmersiveMode", {}), m_bImmersive, pImmersive);
}

HRESULT FakeDisplayConfig::IsLayoutMode(BOOL* pLayout) {
    return WriteValue(Record("IsLayoutMode", {}), m_bLayout, pLayout);
}

FakeMeshwerkView::FakeMeshwerkView(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kMeshwerkMethods) {
    NameInLog(static_cast<IMeshwerkView*>(this), Name());
}

std::span<const InterfaceEntry<FakeMeshwerkView>> FakeMeshwerkView::Interfaces() {
    static constexpr InterfaceEntry<FakeMeshwerkView> kTable[] = {
        EntryAs<IMeshwerkView, FakeMeshwerkView>(IID_IUnknown),
        EntryFor<IMeshwerkView, FakeMeshwerkView>(),
    };
    return kTable;
}

HRESULT FakeMeshwerkView::HasSensorScale(SHORT* pHasScale) {
    return WriteValue(Record("HasSensorScale", {}), m_bHasScale, pHasScale);
}

HRESULT FakeMeshwerkView::GetSensorScale(FLOAT* pScale) {
    return WriteValue(Record("GetSensorScale", {}), m_fScale, pScale);
}

HRESULT FakeMeshwerkView::SetViewCursor(HCURSOR hCursor, BOOL bShow) {
    HRESULT hr = Record("SetViewCursor", {hCursor, bShow});
    if (FAILED(hr))
        return hr;
    // Hiding a cursor other than the shown one changes nothing: after showing A, hiding B leaves A
    // in place.
    if (bShow)
        m_hShown = hCursor;
    else if (m_hShown == hCursor)
        m_hShown = nullptr;
    return hr;
}

} // namespace gyro::fakes
