/*
 * Creates the navigation object, publishes its interfaces and tears it down. CreateGyrospect holds
 * a temporary reference while FinalConstruct obtains the engine, and queries for the caller's
 * interface only if that succeeds. The engine object also provides the timer services and the view
 * history through further interfaces. The constructor and destructor pair one module lock count
 * with the object's life.
 */
#include "navigation/Gyrospect.h"

#include "navigation/ComponentModule.h"
#include "platform/okucom/OKUComCreate.h"

#include <new>

Gyrospect::Gyrospect(IUnknown* pUnkOuter) : AggregatableObject(pUnkOuter) {
    ModuleLock();
}

Gyrospect::~Gyrospect() {
    // The engine services must not keep calling a sink that is going away.
    StopNavTimer();
    m_pView3D.Reset();
    m_pNavEngine.Reset();
    m_pViewHistory.Reset();
    m_pNavServices.Reset();
    m_pNavManager.Reset();
    m_pView3DObjects.Reset();
    m_pMeshwerkView.Reset();
    DestroyCursors();
    ModuleUnlock();
}

std::span<const InterfaceEntry<Gyrospect>> Gyrospect::Interfaces() {
    // Several bases derive from IUnknown, so the first entry names IGyrospect as the path to it.
    static constexpr InterfaceEntry<Gyrospect> kTable[] = {
        EntryAs<IGyrospect, Gyrospect>(IID_IUnknown), EntryFor<IGyrospect, Gyrospect>(),
        EntryFor<INavViewSite, Gyrospect>(),          EntryFor<INavViewSite2, Gyrospect>(),
        EntryFor<INavEventsSink, Gyrospect>(),        EntryFor<INavEventsSink2, Gyrospect>(),
        EntryFor<INavManagerUIExchange, Gyrospect>(), EntryFor<INavModeCommand, Gyrospect>(),
        EntryFor<INavTimerSink, Gyrospect>(),         EntryFor<IOrlUIExchangeDyn, Gyrospect>(),
    };
    return kTable;
}

HRESULT Gyrospect::FinalConstruct() {
    HRESULT hr = OKUCoCreateInstance(CLSID_NavEngine, nullptr, CLSCTX_INPROC_SERVER, IID_INavEngine,
                                     m_pNavEngine.ReleaseAndGetVoidAddress());
    if (SUCCEEDED(hr) && !m_pNavEngine)
        hr = E_POINTER;
    if (SUCCEEDED(hr)) {
        // The result of this query is ignored, while a missing view history fails construction.
        m_pNavEngine.As(&m_pNavServices);
        hr = m_pNavEngine.As(&m_pViewHistory);
        if (SUCCEEDED(hr) && !m_pViewHistory)
            hr = E_NOINTERFACE;
    }
    ApplySettingsToEngine();
    // This runs even after a failure above, because the destructor reads the cursor members and
    // the class gives them no initialisers.
    LoadCursors();
    m_hViewCursor = nullptr;
    LoadStoredDefaults();
    return hr;
}

HRESULT CreateGyrospect(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) Gyrospect(pUnkOuter);
    if (!object)
        return E_OUTOFMEMORY;
    // The extra count keeps the object alive through construction and the query.
    object->InternalAddRef();
    HRESULT hr = object->FinalConstruct();
    if (SUCCEEDED(hr))
        hr = object->CreatorUnknown()->QueryInterface(riid, ppv);
    // After success the caller's reference keeps the object alive; after a failure this release
    // destroys it.
    object->InternalRelease();
    return hr;
}
