/*
 * Writes and removes the registry entries of a type library under TypeLib, keyed by library GUID,
 * then version, then locale and platform. Registration reads the library's attributes, writes the
 * entries and then lets the library object add its own; removal deletes one platform entry and
 * then the parents it leaves bare. Both do their writes inside one registry transaction and commit
 * as the last step, so an early return leaves the commit out.
 */
#include "TypeLib.h"

#include "Guarded.h"
#include "RegTransaction.h"
#include "RegistryKeys.h"
#include "platform/com/ComPtr.h"
#include "platform/com/StringConv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace regkeys = gyro::regkeys;

namespace {

// Null stands for a platform outside the four cases. Register and Unregister test for it before a
// key path is built, and WriteEntries relies on that test.
const char* PlatformName(SYSKIND syskind) {
    switch (syskind) {
    case SYS_WIN16:
        return "win16";
    case SYS_WIN32:
        return "win32";
    case SYS_MAC:
        return "mac";
    case SYS_WIN64:
        return "win64";
    }
    return nullptr;
}

// Lower-case digits without prefix or padding: version 1.10 gives "1.a" and locale 0x409 gives
// "409". Registration and removal must format numbers alike, or removal would look under a
// different key.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string LibraryKey(REFGUID libID) {
    return "TypeLib\\" + GuidToString(libID);
}

std::string VersionKey(REFGUID libID, WORD wMajor, WORD wMinor) {
    return LibraryKey(libID) + "\\" + Hex(wMajor) + "." + Hex(wMinor);
}

// The library's attributes and help string, released with the object.
class LibraryFacts {
public:
    explicit LibraryFacts(ITypeLib* ptlib) : m_ptlib(ptlib) {
        m_hr = ptlib->GetLibAttr(&m_pAttr);
        // m_pAttr is null only when GetLibAttr failed, so the destructor still releases the
        // attributes when GetDocumentation is the call that fails. The index -1 asks for the text
        // of the library itself.
        if (FAILED(m_hr))
            m_pAttr = nullptr;
        else
            m_hr = ptlib->GetDocumentation(-1, nullptr, &m_bstrHelp, nullptr, nullptr);
    }
    ~LibraryFacts() {
        if (m_pAttr)
            m_ptlib->ReleaseTLibAttr(m_pAttr);
        SysFreeString(m_bstrHelp);
    }
    LibraryFacts(const LibraryFacts&) = delete;
    LibraryFacts& operator=(const LibraryFacts&) = delete;

    HRESULT Result() const { return m_hr; }
    // Call only after Result() has reported success; otherwise m_pAttr may be null.
    const TLIBATTR& Attr() const { return *m_pAttr; }
    std::string HelpString() const {
        return m_bstrHelp ? Utf16ToUtf8({m_bstrHelp, SysStringLen(m_bstrHelp)}) : std::string();
    }

private:
    ITypeLib* m_ptlib;
    TLIBATTR* m_pAttr = nullptr;
    BSTR m_bstrHelp = nullptr;
    HRESULT m_hr;
};

bool WriteEntries(const LibraryFacts& facts, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    const TLIBATTR& attr = facts.Attr();
    std::string key = VersionKey(attr.guid, attr.wMajorVerNum, attr.wMinorVerNum);
    // The chain stops at the first write that fails, and the caller then returns without
    // committing.
    bool ok = regkeys::SetString(key, nullptr, facts.HelpString()) &&
              regkeys::SetString(key + "\\" + Hex(attr.lcid) + "\\" + PlatformName(attr.syskind),
                                 nullptr, Utf16ToUtf8(szFullPath)) &&
              regkeys::SetString(key + "\\FLAGS", nullptr, std::to_string(attr.wLibFlags));
    if (ok && szHelpDir)
        ok = regkeys::SetString(key + "\\HELPDIR", nullptr, Utf16ToUtf8(szHelpDir));
    return ok;
}

HRESULT RegisterExtras(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    ComPtr<ITypeLibRegistration> extras;
    // The interface is optional: a library object that does not offer it has nothing to add, which
    // counts as success.
    if (FAILED(ComPtr<ITypeLib>(ptlib).As(&extras)))
        return S_OK;
    return extras->RegisterExtras(szFullPath, szHelpDir);
}

HRESULT Register(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    LibraryFacts facts(ptlib);
    if (FAILED(facts.Result()))
        return facts.Result();
    if (!PlatformName(facts.Attr().syskind))
        return E_INVALIDARG;
    gyro::ScopedRegTransaction transaction;
    if (!transaction.Usable() || !WriteEntries(facts, szFullPath, szHelpDir))
        return TYPE_E_REGISTRYACCESS;
    // Must come before the commit, so that a failure here also keeps the entries written above
    // from being committed.
    HRESULT hr = RegisterExtras(ptlib, szFullPath, szHelpDir);
    if (FAILED(hr))
        return hr;
    return transaction.Commit() ? S_OK : TYPE_E_REGISTRYACCESS;
}

bool IsVersionDetail(const std::string& name) {
    // Registry key names ignore case, so "Flags" has to match as well.
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return folded == "FLAGS" || folded == "HELPDIR";
}

// Deletes the parents that the removal left without registrations.
bool PruneEmptyParents(const std::string& libraryKey, const std::string& versionKey,
                       const std::string& lcidKey) {
    // Works from the innermost key outwards. If another platform remains under the locale, the
    // locale key stays, is then found among the version's subkeys and so keeps the version and the
    // library too.
    if (regkeys::IsEmpty(lcidKey) && !regkeys::DeleteTree(lcidKey))
        return false;
    auto subkeys = regkeys::SubkeyNames(versionKey);
    // FLAGS and HELPDIR only describe the version. With subkeys "FLAGS" and "409" the version
    // stays; with "FLAGS" and "HELPDIR", or with none, it is deleted whole.
    if (std::all_of(subkeys.begin(), subkeys.end(), IsVersionDetail) &&
        !regkeys::DeleteTree(versionKey))
        return false;
    return regkeys::SubkeyNames(libraryKey).empty() ? regkeys::DeleteTree(libraryKey) : true;
}

HRESULT Unregister(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid, SYSKIND syskind) {
    const char* platform = PlatformName(syskind);
    if (!platform)
        return E_INVALIDARG;
    std::string versionKey = VersionKey(libID, wVerMajor, wVerMinor);
    std::string lcidKey = versionKey + "\\" + Hex(lcid);
    gyro::ScopedRegTransaction transaction;
    // An entry that was not registered is an error here, not a removal with nothing to do.
    if (!transaction.Usable() || !regkeys::KeyExists(lcidKey + "\\" + platform))
        return TYPE_E_REGISTRYACCESS;
    if (!regkeys::DeleteTree(lcidKey + "\\" + platform) ||
        !PruneEmptyParents(LibraryKey(libID), versionKey, lcidKey))
        return TYPE_E_REGISTRYACCESS;
    return transaction.Commit() ? S_OK : TYPE_E_REGISTRYACCESS;
}

} // namespace

extern "C" {

HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    if (!ptlib || !szFullPath)
        return E_INVALIDARG;
    return gyro::Guarded([&] { return Register(ptlib, szFullPath, szHelpDir); });
}

HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                          SYSKIND syskind) {
    return gyro::Guarded([&] { return Unregister(libID, wVerMajor, wVerMinor, lcid, syskind); });
}

} // extern "C"
