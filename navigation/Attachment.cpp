// Attachment to a host view, activation and the navigation modes.
#include "navigation/Gyrospect.h"

namespace {

// Hands out a held pointer without adding a reference, as the host expects.
template <class T> HRESULT HandOut(const ComPtr<T>& held, IUnknown** ppOut) {
    if (!ppOut)
        return E_INVALIDARG;
    *ppOut = held.Get();
    // An empty slot is not an error: the caller gets S_OK with a null pointer and has to test the
    // pointer itself.
    return S_OK;
}

// Queries pUnknown into held; a query that succeeds without a pointer counts as failed.
template <class T> HRESULT QueryInto(IUnknown* pUnknown, ComPtr<T>& held) {
    // held gives up its old interface before the query, so a failed attach leaves the slot without
    // the former object.
    HRESULT hr = pUnknown->QueryInterface(IidOf<T>(), held.ReleaseAndGetVoidAddress());
    return SUCCEEDED(hr) && !held ? E_NOINTERFACE : hr;
}

struct ToggleStep {
    SHORT nMode;
    BOOL bWrapped;
};

// The cycle runs rotate, pan, zoom, seek and back to rotate, where the wrap is reported. Modes
// outside the cycle, such as NAV_NONE or NAV_CENTER, take the default branch: they also become
// rotate with bWrapped 1.
ToggleStep NextMouseMode(SHORT nMode) {
    switch (nMode) {
    case NAV_ROTATE:
        return {NAV_PAN, 0};
    case NAV_PAN:
        return {NAV_ZOOM, 0};
    case NAV_ZOOM:
        return {NAV_SEEK, 0};
    default:
        return {NAV_ROTATE, 1};
    }
}

} // namespace

HRESULT Gyrospect::SetView3DObjectInterface(IUnknown* pIView3DObjects) {
    if (!pIView3DObjects)
        return E_INVALIDARG;
    HRESULT hr = QueryInto(pIView3DObjects, m_pView3DObjects);
    if (FAILED(hr))
        return hr;
    // SetNavManagerInterface makes this call too, so registration is attempted whichever of the
    // two interfaces the host supplies last.
    RegisterWithNavManager();
    m_pView3DObjects->Get3DView(m_pView3D.ReleaseAndGetAddressOf());
    // The pointer, not the result of Get3DView, decides here. The stored lock setting goes through
    // its own setter again now that a view is present.
    if (m_pView3D)
        SetLockUpVectorEnabled(m_bLockUpVectorEnabled);
    // The engine's result becomes the method's result, so a failure can be returned although the
    // members above are already set.
    return m_pNavEngine->SetView3DObjects(pIView3DObjects);
}

HRESULT Gyrospect::GetView3DObjectInterface(IUnknown** ppIView3DObjects) {
    return HandOut(m_pView3DObjects, ppIView3DObjects);
}

HRESULT Gyrospect::SetNavManagerInterface(IUnknown* pIUnknown) {
    if (!pIUnknown)
        return E_INVALIDARG;
    HRESULT hr = QueryInto(pIUnknown, m_pNavManager);
    if (FAILED(hr))
        return hr;
    RegisterWithNavManager();
    RegisterMenus();
    return hr;
}

HRESULT Gyrospect::GetNavManagerInterface(IUnknown** ppIUnknown) {
    return HandOut(m_pNavManager, ppIUnknown);
}

HRESULT Gyrospect::SetViewHandle(ULONG hView) {
    m_hView = hView;
    // The flag records that a handle was given, which a stored value of 0 could not show.
    m_bViewHandleSet = 1;
    return S_OK;
}

HRESULT Gyrospect::GetViewHandle(ULONG* pView) {
    if (!pView)
        return E_INVALIDARG;
    *pView = m_hView;
    return S_OK;
}

HRESULT Gyrospect::SetMeshwerkViewInterface(IUnknown* pIMeshwerkView) {
    if (!pIMeshwerkView)
        return E_INVALIDARG;
    return QueryInto(pIMeshwerkView, m_pMeshwerkView);
}

HRESULT Gyrospect::GetMeshwerkViewInterface(IUnknown** ppIMeshwerkView) {
    return HandOut(m_pMeshwerkView, ppIMeshwerkView);
}

HRESULT Gyrospect::SetActiveStatus(LONG bEnabled) {
    if (!bEnabled && m_bActiveStatus)
        StopNavTimer();
    m_bActiveStatus = bEnabled;
    // For these two modes the applied operation is cleared first, so SelectOperation starts from
    // none after a change of activation.
    if (m_nNavMode == NAV_SEEK || m_nNavMode == NAV_ZOOMAREA) {
        m_nAppliedOperation = NAV_NONE;
        SelectOperation(true);
    }
    return S_OK;
}

HRESULT Gyrospect::GetActiveStatus(LONG* pEnabled) {
    if (!pEnabled)
        return E_INVALIDARG;
    *pEnabled = m_bActiveStatus;
    return S_OK;
}

HRESULT Gyrospect::SetNavMode(UINT mode, LONG bUpdateCursor) {
    // The unsigned comparison accepts 0 to 6; a mode of 7 fails and leaves the current mode and
    // cursor as they were.
    if (mode > static_cast<UINT>(NAV_ZOOMAREA))
        return E_FAIL;
    m_nNavMode = static_cast<SHORT>(mode);
    UpdateCursor();
    if (bUpdateCursor)
        m_bSensorCursorPending = 1;
    return S_OK;
}

HRESULT Gyrospect::GetNavMode(UINT* mode) {
    if (!mode)
        return E_INVALIDARG;
    *mode = static_cast<UINT>(m_nNavMode);
    return S_OK;
}

HRESULT Gyrospect::ToggleNavMode(UINT togglecontext, UINT* navmode, LONG* bModewrap) {
    if (!navmode || !bModewrap)
        return E_INVALIDARG;
    *bModewrap = 0;
    // Context 0 walks the four-mode cycle and context 1 alternates rotate and pan. Another context
    // changes nothing and still returns S_OK with the current mode and no wrap.
    if (togglecontext == 0) {
        ToggleStep step = NextMouseMode(m_nNavMode);
        m_nNavMode = step.nMode;
        *bModewrap = step.bWrapped;
    } else if (togglecontext == 1) {
        // From NAV_ROTATE this gives pan, wrap 0 and a pending sensor cursor; from NAV_ZOOM it
        // gives rotate, wrap 1 and none pending.
        bool toPan = m_nNavMode == NAV_ROTATE;
        m_nNavMode = toPan ? NAV_PAN : NAV_ROTATE;
        *bModewrap = toPan ? 0 : 1;
        m_bSensorCursorPending = toPan ? 1 : 0;
    }
    *navmode = static_cast<UINT>(m_nNavMode);
    return S_OK;
}

HRESULT Gyrospect::SetRotateRestriction(LONG bAllowPitchYaw, LONG bAllowTwist) {
    m_bAllowPitchYaw = bAllowPitchYaw;
    m_bAllowTwist = bAllowTwist;
    return S_OK;
}
