/*
 * Records the classes of an attached type library in the registry and removes them again.
 * AttachTypeLib has to succeed first: it supplies the library and the module path that the entries
 * hold. The nested view then presents the library to callers, forwarding its calls to the attached
 * library and its reference counting to the wrapper. Registration enters through RegisterExtras
 * and removal through CompleteUnregister; both end in RecordClasses, which walks the library's
 * types.
 */
#include "OKUComCreate.h"

#include "ClassEntries.h"
#include "ProductKey.h"
#include "platform/com/automation/Guarded.h"
#include "platform/com/automation/RegTransaction.h"
#include "platform/com/automation/RegistryKeys.h"

#include <cassert>

namespace regkeys = gyro::regkeys;

namespace {

bool RecordClass(REFCLSID rclsid, const std::string& modulePath, const std::string& libid) {
    std::string key = gyro::okucom::ClassEntryKey(rclsid);
    return regkeys::SetString(key, nullptr, modulePath) &&
           regkeys::SetString(key, "TypeLib", libid);
}

// The entry goes whole unless OKURegisterClass recorded the class too.
bool ForgetClass(REFCLSID rclsid) {
    std::string key = gyro::okucom::ClassEntryKey(rclsid);
    if (!regkeys::DeleteValue(key, "TypeLib"))
        return false;
    // A Product value keeps the key alive with its other values; only TypeLib is gone then.
    if (!regkeys::GetString(key, "Product") && !regkeys::DeleteTree(key))
        return false;
    return gyro::okucom::PruneClassEntry(rclsid);
}

HRESULT LibraryId(ITypeLib* pTypeLib, std::string* pLibid) {
    TLIBATTR* pAttr = nullptr;
    HRESULT hr = pTypeLib->GetLibAttr(&pAttr);
    if (FAILED(hr))
        return hr;
    *pLibid = GuidToString(pAttr->guid);
    // The attributes belong to the library that handed them out and must go back to it, so the
    // guid is turned into text first.
    pTypeLib->ReleaseTLibAttr(pAttr);
    return S_OK;
}

} // namespace

CTypeLibWrapper::CTypeLibWrapper() : m_view(*this) {}

CTypeLibWrapper::~CTypeLibWrapper() = default;

HRESULT CTypeLibWrapper::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Before a library is attached only IUnknown is answered, because the view's methods use
    // m_pTypeLib without checking it.
    if (riid == IID_IUnknown)
        *ppv = static_cast<IUnknown*>(this);
    else if (riid == IID_ITypeLib && m_pTypeLib)
        *ppv = static_cast<ITypeLib*>(&m_view);
    else if (riid == IID_ITypeLibRegistration && m_pTypeLib)
        *ppv = static_cast<ITypeLibRegistration*>(&m_view);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CTypeLibWrapper::AddRef() {
    return ++m_cRef;
}

ULONG CTypeLibWrapper::Release() {
    assert(m_cRef > 0 && "Release without a matching AddRef");
    // Reaching zero destroys nothing here; whoever holds the wrapper decides its lifetime and must
    // keep it while interface pointers are in use.
    return --m_cRef;
}

HRESULT CTypeLibWrapper::AttachTypeLib(ITypeLib* pTypeLib, HMODULE hModule) {
    if (!pTypeLib)
        return E_INVALIDARG;
    return gyro::Guarded([&] {
        std::string path = gyro::okucom::ModuleFilePath(hModule);
        // The path is checked before either member changes, so a handle that names no module
        // leaves an earlier attachment as it was.
        if (path.empty())
            return E_INVALIDARG;
        m_strModulePath = std::move(path);
        m_pTypeLib = ComPtr<ITypeLib>(pTypeLib);
        return S_OK;
    });
}

HRESULT CTypeLibWrapper::CompleteUnregister() {
    if (!m_pTypeLib)
        return E_UNEXPECTED;
    return gyro::Guarded([&] {
        gyro::ScopedRegTransaction transaction;
        if (!transaction.Usable())
            return REGDB_E_WRITEREGDB;
        // Commit is reached only when RecordClasses succeeds, so a removal that stops halfway is
        // not committed.
        HRESULT hr = RecordClasses(false);
        if (SUCCEEDED(hr) && !transaction.Commit())
            hr = REGDB_E_WRITEREGDB;
        return hr;
    });
}

// Writes (or removes) the entries of every class the attached library describes.
HRESULT CTypeLibWrapper::RecordClasses(bool bRegister) {
    std::string libid;
    HRESULT hr = LibraryId(m_pTypeLib.Get(), &libid);
    if (FAILED(hr))
        return hr;
    for (UINT i = 0, n = m_pTypeLib->GetTypeInfoCount(); i < n; ++i) {
        TYPEKIND kind{};
        GUID clsid;
        // A type whose kind or id cannot be read is passed over like one that is no coclass. In a
        // library of an interface, a coclass and an enum, only index 1 gets an entry.
        if (FAILED(m_pTypeLib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS ||
            FAILED(m_pTypeLib->GetTypeInfoGuid(i, &clsid)))
            continue;
        bool ok = bRegister ? RecordClass(clsid, m_strModulePath, libid) : ForgetClass(clsid);
        // The first registry failure ends the walk; entries already changed are left to the
        // surrounding transaction.
        if (!ok)
            return REGDB_E_WRITEREGDB;
    }
    return S_OK;
}

HRESULT CTypeLibWrapper::View::QueryInterface(REFIID riid, void** ppv) {
    return m_owner.QueryInterface(riid, ppv);
}

ULONG CTypeLibWrapper::View::AddRef() {
    return m_owner.AddRef();
}

ULONG CTypeLibWrapper::View::Release() {
    return m_owner.Release();
}

UINT CTypeLibWrapper::View::GetTypeInfoCount() {
    // m_pTypeLib is set by now: QueryInterface gives out the view only after an attachment.
    return m_owner.m_pTypeLib->GetTypeInfoCount();
}

HRESULT CTypeLibWrapper::View::GetTypeInfoType(UINT index, TYPEKIND* pTKind) {
    return m_owner.m_pTypeLib->GetTypeInfoType(index, pTKind);
}

HRESULT CTypeLibWrapper::View::GetTypeInfoGuid(UINT index, GUID* pGuid) {
    return m_owner.m_pTypeLib->GetTypeInfoGuid(index, pGuid);
}

HRESULT CTypeLibWrapper::View::GetLibAttr(TLIBATTR** ppTLibAttr) {
    return m_owner.m_pTypeLib->GetLibAttr(ppTLibAttr);
}

HRESULT CTypeLibWrapper::View::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                                DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    return m_owner.m_pTypeLib->GetDocumentation(index, pBstrName, pBstrDocString, pdwHelpContext,
                                                pBstrHelpFile);
}

void CTypeLibWrapper::View::ReleaseTLibAttr(TLIBATTR* pTLibAttr) {
    m_owner.m_pTypeLib->ReleaseTLibAttr(pTLibAttr);
}

// Runs inside RegisterTypeLib's transaction.
HRESULT CTypeLibWrapper::View::RegisterExtras(LPCOLESTR, LPCOLESTR) {
    return gyro::Guarded([&] { return m_owner.RecordClasses(true); });
}
