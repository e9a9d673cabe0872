// IUnknown, IClassFactory and the association of an interface type with its id.
#pragma once

#include "Guid.h"
#include "HResult.h"

// Declares `IID_<name>` and ties it to the interface type `name` (declared before),
// in whatever namespace the interface lives; IidOf<name>() then yields the id.
#define GYRO_INTERFACE_ID(name, text)                                                              \
    inline constexpr IID IID_##name = MakeGuid(text);                                              \
    constexpr const IID& GyroInterfaceIdOf(const name*) {                                          \
        return IID_##name;                                                                         \
    }

template <class I> constexpr const IID& IidOf() {
    return GyroInterfaceIdOf(static_cast<const I*>(nullptr));
}

// Every interface derives from IUnknown. Objects are destroyed by their last
// Release, never through an interface pointer, so the destructor is protected.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
GYRO_INTERFACE_ID(IUnknown, "{00000000-0000-0000-C000-000000000046}");

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};
GYRO_INTERFACE_ID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");

// Creation contexts.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// The signatures of a module's exported class-object entry points.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID rclsid, REFIID riid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
