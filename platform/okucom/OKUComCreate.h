// The creation library: creates objects of registered classes for the component and
// its hosts. Classes are found first among the class objects registered in this
// process, then through the registry.
//
// Registry entries of the library's own, all below HKEY_CLASSES_ROOT\OKUComCreate
// (empty "Classes", "ReferenceGUIDs" and "OKUComCreate" keys go with their last entry):
//
//   Classes\{clsid}        default = the full path of the module that registered the
//                          class (OKURegisterClass, and a registration through
//                          CTypeLibWrapper); "Product" = the product key the class is
//                          registered under (OKURegisterClass); "TypeLib" = "{libid}" of
//                          the class's type library (CTypeLibWrapper)
//   ReferenceGUIDs\{from}  default = "{to}": hosts map a requested class id here, or in
//                          this process with OKUMapReferenceGUID
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"
#include "platform/com/automation/TypeLib.h"

#include <atomic>
#include <string>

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
// names for the class: the default value of
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, else that of
// HKEY_CLASSES_ROOT\<product>\{clsid}\InprocServer32 for the product recorded by
// OKURegisterClass. pUnkOuter is handed to the class object as it is, so aggregation
// rules are the class's. dwClsContext must include CLSCTX_INPROC_SERVER.
// E_POINTER for a null ppv; otherwise *ppv is null on failure. REGDB_E_CLASSNOTREG
// when no class object and no module is known for the class; the module's load error
// (as an HRESULT) when it cannot be loaded; CLASS_E_CLASSNOTAVAILABLE when it does
// not export DllGetClassObject. Modules loaded here stay loaded until
// OKUFreeUnusedLibraries.
HRESULT OKUCoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                            void** ppv);

// Frees the modules loaded by OKUCoCreateInstance whose DllCanUnloadNow answers S_OK;
// modules without that export stay loaded. Always S_OK.
HRESULT OKUFreeUnusedLibraries();

// Records the class of a component module (see the entries above): the module's full
// path and the product key it registers the class under, which is the value of the
// environment variable OKU_DEVELOPER_ENV when set and not empty, else the first line
// of "DLLPROD.TXT" in the module's folder without its line end (the file's path must
// fit in 260 bytes), else "CLSID", spelt as the module's registration spells it
// (gyro::okucom::ComputeProductKey). Writing it again overwrites it. E_INVALIDARG for a
// handle that names no module; HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE) for a
// name longer than 1023 bytes; REGDB_E_WRITEREGDB when the registry refuses. Nothing is
// written on failure.
HRESULT OKURegisterClass(REFCLSID rclsid, HMODULE hModule);

// Deletes the class's entry whole, whichever module recorded it; S_OK also when there
// is none. REGDB_E_WRITEREGDB when the registry refuses.
HRESULT OKUUnregisterClass(REFCLSID rclsid, HMODULE hModule);

// Reports a requested class id that is mapped to another id: S_OK with the id to look
// the class up by in *pOut. Mappings of this process come first, then the registry's
// ReferenceGUIDs entries. E_FAIL for an id that is not mapped (or whose entry is no
// id), and *pOut is then left untouched; E_POINTER for a null pOut.
HRESULT OKUGetReferenceGUID(REFCLSID requested, CLSID* pOut);

// Maps `from` to `to` for this process; mapping to GUID_NULL removes the mapping.
HRESULT OKUMapReferenceGUID(REFCLSID from, REFCLSID to);

} // extern "C"

// The module file the registry names for rclsid, found as OKUCoCreateInstance finds it
// (the class objects of this process aside); empty when the registry names none. A host
// names it when the module cannot be loaded.
std::string OKUGetServerPath(REFCLSID rclsid);

// A view of a component's type library for its registration. The view is the
// attached library itself, with one addition: registering it (RegisterTypeLib of the
// ITypeLib that QueryInterface gives) also records, for each class the library
// describes, the module and the library id in the class's entry ("TypeLib" and the
// default value above), in the same registry transaction. CompleteUnregister removes
// "TypeLib" again, and the entry when OKURegisterClass has not recorded the class.
//
// The owner provides the storage and runs the constructor and destructor. The
// reference count only counts: Release never deletes the object, and the destructor
// releases the attached library whatever the count; the owner destroys the wrapper
// once it no longer uses the interfaces it obtained from it.
class CTypeLibWrapper final : public IUnknown {
public:
    CTypeLibWrapper();
    ~CTypeLibWrapper();
    CTypeLibWrapper(const CTypeLibWrapper&) = delete;
    CTypeLibWrapper& operator=(const CTypeLibWrapper&) = delete;

    // IUnknown gives the wrapper, ITypeLib its view of the attached library
    // (E_NOINTERFACE before a library is attached).
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Holds a reference to pTypeLib, replacing one attached before. E_INVALIDARG for
    // a null library or a handle that names no module.
    virtual HRESULT AttachTypeLib(ITypeLib* pTypeLib, HMODULE hModule);
    // Removes what registrations through the wrapper recorded for the attached
    // library's classes. E_UNEXPECTED without a library; REGDB_E_WRITEREGDB when the
    // registry refuses.
    virtual HRESULT CompleteUnregister();

private:
    class View final : public ITypeLib, public ITypeLibRegistration {
    public:
        explicit View(CTypeLibWrapper& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        ULONG AddRef() override;
        ULONG Release() override;
        UINT GetTypeInfoCount() override;
        HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
        HRESULT GetTypeInfoGuid(UINT index, GUID* pGuid) override;
        HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override;
        HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                 DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
        void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;
        HRESULT RegisterExtras(LPCOLESTR szFullPath, LPCOLESTR szHelpDir) override;

    private:
        CTypeLibWrapper& m_owner;
    };

    HRESULT RecordClasses(bool bRegister);

    View m_view;
    std::atomic<ULONG> m_cRef{0};
    ComPtr<ITypeLib> m_pTypeLib;
    std::string m_strModulePath;
};
