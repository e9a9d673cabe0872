// The class object of the Gyrospect class. The module keeps one reference from its
// first request until the module exits; while anyone else holds it too, it keeps the
// module loaded.
#pragma once

#include "platform/com/ComObject.h"

class CGyrospectClassFactory final : public IClassFactory,
                                     public RefCountedObject<CGyrospectClassFactory> {
public:
    static std::span<const InterfaceEntry<CGyrospectClassFactory>> Interfaces();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) override;
    HRESULT LockServer(BOOL fLock) override;
};
