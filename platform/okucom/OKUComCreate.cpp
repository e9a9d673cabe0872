/*
 * Creates objects by class id, trying the class objects registered in this process before the
 * module the registry names. The entry points check their own pointers, then do their work inside
 * Guarded. State is shared through three singletons: the registered class objects, the loaded
 * server modules and the mapped ids.
 */
#include "OKUComCreate.h"

#include "ClassEntries.h"
#include "ClassObjectTable.h"
#include "InprocServers.h"
#include "ReferenceGuidMap.h"
#include "platform/com/automation/Guarded.h"

using gyro::Guarded;
using namespace gyro::okucom;

namespace {

HRESULT GetClassFactory(REFCLSID rclsid, ComPtr<IClassFactory>* pFactory) {
    // A registered object that does not give IClassFactory ends the search with that query's
    // result; the registry is not tried.
    if (ComPtr<IUnknown> pObject = ClassObjectTable::Instance().Find(rclsid))
        return pObject.As(pFactory);
    auto path = FindServerPath(rclsid);
    if (!path)
        return REGDB_E_CLASSNOTREG;
    return InprocServers::Instance().GetClassObject(*path, rclsid, IID_IClassFactory,
                                                    pFactory->ReleaseAndGetVoidAddress());
}

} // namespace

extern "C" {

HRESULT OKURegisterClassObject(REFCLSID rclsid, IUnknown* pClassObject, DWORD* pdwCookie) {
    if (!pdwCookie)
        return E_POINTER;
    if (!pClassObject)
        return E_INVALIDARG;
    return Guarded([&] {
        *pdwCookie = ClassObjectTable::Instance().Register(rclsid, pClassObject);
        return S_OK;
    });
}

HRESULT OKURevokeClassObject(DWORD dwCookie) {
    return Guarded([&] {
        // The table has dropped its lock by the time this local releases the reference, so a
        // destructor that calls back into the table does not deadlock.
        ComPtr<IUnknown> released = ClassObjectTable::Instance().Revoke(dwCookie);
        return released ? S_OK : E_INVALIDARG;
    });
}

HRESULT OKUCoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                            void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    return Guarded([&] {
        ComPtr<IClassFactory> pFactory;
        HRESULT hr = GetClassFactory(rclsid, &pFactory);
        if (FAILED(hr))
            return hr;
        hr = pFactory->CreateInstance(pUnkOuter, riid, ppv);
        // A class may have written to ppv before failing, so it is cleared again.
        if (FAILED(hr))
            *ppv = nullptr;
        return hr;
    });
}

HRESULT OKUFreeUnusedLibraries() {
    return Guarded([] {
        InprocServers::Instance().FreeUnused();
        return S_OK;
    });
}

HRESULT OKUGetReferenceGUID(REFCLSID requested, CLSID* pOut) {
    if (!pOut)
        return E_POINTER;
    return Guarded([&] {
        auto mapped = ReferenceGuidMap::Instance().Find(requested);
        if (!mapped)
            mapped = FindMappedClass(requested);
        if (!mapped)
            return E_FAIL;
        *pOut = *mapped;
        return S_OK;
    });
}

HRESULT OKUMapReferenceGUID(REFCLSID from, REFCLSID to) {
    return Guarded([&] {
        ReferenceGuidMap::Instance().Map(from, to);
        return S_OK;
    });
}

} // extern "C"

std::string OKUGetServerPath(REFCLSID rclsid) {
    // A string result has no room for an error code, so an exception gives the same empty answer
    // as a class without a server.
    try {
        return FindServerPath(rclsid).value_or(std::string());
    } catch (...) {
        return {};
    }
}
