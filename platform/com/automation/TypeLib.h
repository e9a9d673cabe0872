// Type libraries: the description of a module's classes, interfaces and records,
// loaded from the module's "TYPELIB" resource 1 (or from a description file), and
// their registration under HKEY_CLASSES_ROOT\TypeLib. This layer is the module
// "oleaut32.dll"; its functions are exported with C linkage so that they can also
// be looked up with GetProcAddress.
#pragma once

#include "Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

inline constexpr HRESULT TYPE_E_INVDATAREAD = MakeHResult(0x80028018u);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHResult(0x8002802Bu);

enum SYSKIND : INT { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };
// The system kind of libraries loaded by this build.
inline constexpr SYSKIND SYS_NATIVE = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

enum TYPEKIND : INT { TKIND_RECORD = 1, TKIND_INTERFACE = 3, TKIND_COCLASS = 5 };

enum REGKIND : INT { REGKIND_DEFAULT = 0, REGKIND_REGISTER = 1, REGKIND_NONE = 2 };

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

// A loaded type library. Type infos are numbered from 0 in the order the library
// declares them.
struct ITypeLib : IUnknown {
    virtual UINT GetTypeInfoCount() = 0;
    // TYPE_E_ELEMENTNOTFOUND for an index past the end.
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
    // The type's id; GUID_NULL for a record declared without one.
    virtual HRESULT GetTypeInfoGuid(UINT index, GUID* pGuid) = 0;
    // The attributes, to be handed back to ReleaseTLibAttr.
    virtual HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
    // Index -1 is the library itself. Each out-pointer may be null; strings are
    // allocated for the caller (null when there is none, such as a help file).
    virtual HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                     DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;

protected:
    ~ITypeLib() = default;
};
GYRO_INTERFACE_ID(ITypeLib, "{00020402-0000-0000-C000-000000000046}");

// Offered by a library that adds registry entries of its own to its registration:
// RegisterTypeLib calls it after writing the library's entries, inside the same
// registry transaction, and a failure undoes the whole registration.
struct ITypeLibRegistration : IUnknown {
    virtual HRESULT RegisterExtras(LPCOLESTR szFullPath, LPCOLESTR szHelpDir) = 0;

protected:
    ~ITypeLibRegistration() = default;
};
GYRO_INTERFACE_ID(ITypeLibRegistration, "{6B2D7A40-3E1C-4F5B-9A7E-2C8D1F0B6E11}");

extern "C" {

// szFile names a module (its "TYPELIB" resource 1 is read; a name without a folder
// is found as LoadLibraryA finds it) or a type-library description file. E_POINTER
// for a null pptlib, E_INVALIDARG for a null name, TYPE_E_CANTLOADLIBRARY when
// neither a module nor a file with a description is found, TYPE_E_INVDATAREAD for a
// malformed description. *pptlib is null on failure.
HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib);

// As LoadTypeLib; REGKIND_REGISTER also registers the library with the full path of
// the file it came from and that file's folder as help folder. REGKIND_DEFAULT and
// REGKIND_NONE do not register.
HRESULT LoadTypeLibEx(LPCOLESTR szFile, REGKIND regkind, ITypeLib** pptlib);

// Writes, in one registry transaction, below
// HKEY_CLASSES_ROOT\TypeLib\{libid}\<major>.<minor> (hexadecimal version numbers):
// default = the library's help string; "<lcid>"\"<platform>" default = szFullPath
// (lcid in hexadecimal, platform "win32" or "win64"); "FLAGS" default = the library
// flags in decimal; "HELPDIR" default = szHelpDir (only when szHelpDir is given).
// Entries of a registration before are overwritten. E_INVALIDARG for a null library
// or path; TYPE_E_REGISTRYACCESS when the registry refuses, and then nothing is
// written.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir);

// Removes, in one registry transaction, what RegisterTypeLib wrote for that version,
// locale and system kind: the "<lcid>"\"<platform>" key, the "<lcid>" key when no
// other platform remains in it, the version key (with "FLAGS" and "HELPDIR") when no
// other locale remains, and the {libid} key when no other version remains. The
// "TypeLib" key itself stays. TYPE_E_REGISTRYACCESS, writing nothing, when that
// registration does not exist.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                          SYSKIND syskind);

} // extern "C"
