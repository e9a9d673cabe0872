/*
 * Ties the view's objects to one ViewState: the 3D view is made up front, so a collection exists
 * only with one and Get3DView needs no null check.
 */
#include "ViewObjects.h"

#include <array>
#include <new>

namespace gyro::host {

ComPtr<ViewObjects> ViewObjects::Create(std::shared_ptr<ViewState> pState) {
    ComPtr<View3D> pView3D = View3D::Create(pState);
    if (!pView3D)
        return nullptr;
    // pState was copied into the 3D view above and may be moved only now.
    auto* pObject = new (std::nothrow) ViewObjects(std::move(pState), std::move(pView3D));
    return pObject ? ComPtr<ViewObjects>(pObject) : nullptr;
}

std::span<const InterfaceEntry<ViewObjects>> ViewObjects::Interfaces() {
    static constexpr std::array<InterfaceEntry<ViewObjects>, 3> kTable = {
        EntryAs<IView3DObjects, ViewObjects>(IID_IUnknown),
        EntryFor<IView3DObjects, ViewObjects>(),
        EntryFor<IGyroViewContext, ViewObjects>(),
    };
    return kTable;
}

HRESULT ViewObjects::Redraw() {
    m_pState->RequestRedraw();
    return S_OK;
}

HRESULT ViewObjects::Get3DView(IView3D** ppView) {
    if (!ppView)
        return E_INVALIDARG;
    m_pView3D->AddRef();
    *ppView = m_pView3D.Get();
    return S_OK;
}

// Unlike Get3DView, this adds no reference: the pointer holds only while some object still shares
// the ViewState.
HRESULT ViewObjects::GetEngineView(EngineView** ppView) {
    if (!ppView)
        return E_INVALIDARG;
    *ppView = m_pState.get();
    return S_OK;
}

} // namespace gyro::host
