/*
 * Answers a navigation mode's questions about the display from the shared ViewState and passes
 * cursor changes on to it. It keeps no copy of that state, so each call sees the current values.
 */
#include "MeshwerkView.h"

#include <array>
#include <new>

namespace gyro::host {

ComPtr<MeshwerkView> MeshwerkView::Create(std::shared_ptr<ViewState> pState) {
    auto* pObject = new (std::nothrow) MeshwerkView(std::move(pState));
    return pObject ? ComPtr<MeshwerkView>(pObject) : nullptr;
}

std::span<const InterfaceEntry<MeshwerkView>> MeshwerkView::Interfaces() {
    // Both interfaces lead to IUnknown, so the entry names IMeshwerkView as the path. COM identity
    // needs the same IUnknown pointer for each query.
    static constexpr std::array<InterfaceEntry<MeshwerkView>, 3> kTable = {
        EntryAs<IMeshwerkView, MeshwerkView>(IID_IUnknown),
        EntryFor<IMeshwerkView, MeshwerkView>(),
        EntryFor<I3DDisplayConfig, MeshwerkView>(),
    };
    return kTable;
}

// A scale of exactly 0 means there is none.
HRESULT MeshwerkView::HasSensorScale(SHORT* pHasScale) {
    if (!pHasScale)
        return E_INVALIDARG;
    *pHasScale = m_pState->SensorScale() != 0.0f ? 1 : 0;
    return S_OK;
}

HRESULT MeshwerkView::GetSensorScale(FLOAT* pScale) {
    if (!pScale)
        return E_INVALIDARG;
    *pScale = m_pState->SensorScale();
    return S_OK;
}

HRESULT MeshwerkView::SetViewCursor(HCURSOR hCursor, BOOL bShow) {
    // Any nonzero BOOL counts as true.
    m_pState->ShowViewCursor(hCursor, bShow != 0);
    return S_OK;
}

HRESULT MeshwerkView::IsImmersiveMode(BOOL* pImmersive) {
    if (!pImmersive)
        return E_INVALIDARG;
    *pImmersive = m_pState->IsImmersiveMode() ? TRUE : FALSE;
    return S_OK;
}

HRESULT MeshwerkView::IsLayoutMode(BOOL* pLayout) {
    if (!pLayout)
        return E_INVALIDARG;
    *pLayout = m_pState->IsLayoutMode() ? TRUE : FALSE;
    return S_OK;
}

} // namespace gyro::host
