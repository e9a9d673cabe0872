/*
 * Serves one static NullEngine through a class factory that is registered under CLSID_NavEngine
 * for as long as a NullEngineRegistration lives. The factory creates nothing: each request is
 * passed to the engine's QueryInterface, so all clients share the same object. Neither object
 * counts references, as both have static storage.
 */
#include "NullEngine.h"

#include "platform/okucom/OKUComCreate.h"

namespace {

NullEngine g_engine;

class NullEngineFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        return g_engine.QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

NullEngineFactory g_factory;

} // namespace

// Each interface is a separate base with its own address, hence the casts. IUnknown is answered
// through INavEngine, so the object keeps one identity.
HRESULT NullEngine::QueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_INavEngine)
        *ppv = static_cast<INavEngine*>(this);
    else if (riid == IID_INavEngineServices)
        *ppv = static_cast<INavEngineServices*>(this);
    else if (riid == IID_IViewHistory)
        *ppv = static_cast<IViewHistory*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

NullEngineRegistration::NullEngineRegistration() {
    OKURegisterClassObject(CLSID_NavEngine, &g_factory, &m_dwCookie);
}

NullEngineRegistration::~NullEngineRegistration() {
    OKURevokeClassObject(m_dwCookie);
}
