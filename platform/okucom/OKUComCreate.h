// The creation library: creates objects of registered classes for the component and
// its hosts. Classes are found first among the class objects registered in this
// process, then through the registry.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

extern "C" {

// Makes pClassObject the class object of rclsid for this process. The library holds
// one reference until the registration is revoked. A later registration of the same
// class takes precedence over an earlier one while both are in force. *pdwCookie is
// never 0. E_INVALIDARG for a null class object, E_POINTER for a null pdwCookie.
HRESULT OKURegisterClassObject(REFCLSID rclsid, IUnknown* pClassObject, DWORD* pdwCookie);

// Ends a registration and releases its reference; E_INVALIDARG for a cookie that is
// not (or no longer) registered.
HRESULT OKURevokeClassObject(DWORD dwCookie);

// Creates an object of rclsid and queries it for riid. The class object is taken
// from the registrations of this process, else from the module that the registry
// names for the class. pUnkOuter is handed to the class object as it is, so
// aggregation rules are the class's. dwClsContext must include
// CLSCTX_INPROC_SERVER. E_POINTER for a null ppv; otherwise *ppv is null on failure.
// REGDB_E_CLASSNOTREG when no class object and no module is known for the class;
// CLASS_E_CLASSNOTAVAILABLE when the named module does not export DllGetClassObject.
HRESULT OKUCoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                            void** ppv);

// Reports a requested class id that hosts have mapped to another id: S_OK with the id
// to look the class up by in *pOut. E_FAIL for an id that is not mapped, and *pOut is
// then left untouched; E_POINTER for a null pOut.
HRESULT OKUGetReferenceGUID(REFCLSID requested, CLSID* pOut);

// Maps `from` to `to` for this process; mapping to GUID_NULL removes the mapping.
HRESULT OKUMapReferenceGUID(REFCLSID from, REFCLSID to);

} // extern "C"
