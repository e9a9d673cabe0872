/*
 * Makes Gyrospect objects for COM clients and ties the module's lock count to the references held
 * on the factory. The cached reference is taken with InternalAddRef, past the counting in AddRef
 * and Release, so only outside references lock the module.
 */
#include "ClassFactory.h"

#include "ModuleState.h"
#include "gyrospect/IGyrospect.h"
#include "navigation/ComponentModule.h"
#include "navigation/Gyrospect.h"

#include <new>

std::span<const InterfaceEntry<CGyrospectClassFactory>> CGyrospectClassFactory::Interfaces() {
    static constexpr InterfaceEntry<CGyrospectClassFactory> kTable[] = {
        EntryAs<IClassFactory, CGyrospectClassFactory>(IID_IUnknown),
        EntryFor<IClassFactory, CGyrospectClassFactory>(),
    };
    return kTable;
}

HRESULT CGyrospectClassFactory::QueryInterface(REFIID riid, void** ppv) {
    return InternalQueryInterface(riid, ppv);
}

// The module's own reference is the first; any reference beyond it locks the module.
ULONG CGyrospectClassFactory::AddRef() {
    ULONG count = InternalAddRef();
    // Only the step from 1 to 2 locks: a second client moves the count from 2 to 3 and adds no
    // further lock.
    if (count == 2)
        ModuleLock();
    return count;
}

ULONG CGyrospectClassFactory::Release() {
    ULONG count = InternalRelease();
    // Mirrors AddRef: falling from 2 to 1 leaves the module's own reference and undoes the single
    // lock.
    if (count == 1)
        ModuleUnlock();
    return count;
}

HRESULT CGyrospectClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) {
    AFX_MANAGE_STATE(GyrospectModuleState());
    if (!ppvObj)
        return E_POINTER;
    *ppvObj = nullptr;
    // An aggregating outer object must ask for IUnknown, because it needs the inner object's own
    // unknown to control it.
    if (pUnkOuter && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    // Exceptions are turned into result codes here, since they must not cross a COM interface.
    try {
        return CreateGyrospect(pUnkOuter, riid, ppvObj);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CGyrospectClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        ModuleLock();
    else
        ModuleUnlock();
    return S_OK;
}
