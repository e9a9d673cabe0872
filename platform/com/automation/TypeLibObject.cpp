/*
 * A parsed description is served here through the ITypeLib interface. The object owns the
 * description and the methods only read it, so indexes and contents stay the same for its whole
 * life. Lookups by index share one bounds check, and whatever is handed out is a copy that the
 * caller gives back through the matching release function.
 */
#include "TypeLibObject.h"

#include "platform/com/StringConv.h"

#include <new>

namespace gyro::automation {
namespace {

// Turns an allocation failure in either step, the conversion or the counted string, into a result
// code. An empty text still yields an allocated string of length 0, not null.
HRESULT AllocString(const std::string& text, BSTR* pOut) {
    try {
        std::u16string wide = Utf8ToUtf16(text);
        *pOut = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    } catch (const std::bad_alloc&) {
        *pOut = nullptr;
    }
    return *pOut ? S_OK : E_OUTOFMEMORY;
}

TYPEKIND KindOf(TypeKind kind) {
    switch (kind) {
    case TypeKind::Record:
        return TKIND_RECORD;
    case TypeKind::Interface:
        return TKIND_INTERFACE;
    case TypeKind::Coclass:
        // Leaves the switch so that the return below it ends every path.
        break;
    }
    return TKIND_COCLASS;
}

} // namespace

ComPtr<ITypeLib> TypeLibObject::Create(LibraryDesc library) {
    return ComPtr<ITypeLib>(new TypeLibObject(std::move(library)));
}

std::span<const InterfaceEntry<TypeLibObject>> TypeLibObject::Interfaces() {
    // IUnknown is listed against ITypeLib, the interface base of this class.
    static constexpr InterfaceEntry<TypeLibObject> kTable[] = {
        EntryAs<ITypeLib, TypeLibObject>(IID_IUnknown),
        EntryFor<ITypeLib, TypeLibObject>(),
    };
    return kTable;
}

UINT TypeLibObject::GetTypeInfoCount() {
    return static_cast<UINT>(m_library.types.size());
}

const TypeDesc* TypeLibObject::TypeAt(UINT index) const {
    // The index is unsigned, so one comparison covers the whole range; the pointer stays owned by
    // the library.
    return index < m_library.types.size() ? &m_library.types[index] : nullptr;
}

HRESULT TypeLibObject::GetTypeInfoType(UINT index, TYPEKIND* pTKind) {
    if (!pTKind)
        return E_INVALIDARG;
    const TypeDesc* type = TypeAt(index);
    if (!type)
        return TYPE_E_ELEMENTNOTFOUND;
    *pTKind = KindOf(type->kind);
    return S_OK;
}

HRESULT TypeLibObject::GetTypeInfoGuid(UINT index, GUID* pGuid) {
    if (!pGuid)
        return E_INVALIDARG;
    const TypeDesc* type = TypeAt(index);
    if (!type)
        return TYPE_E_ELEMENTNOTFOUND;
    *pGuid = type->guid;
    return S_OK;
}

HRESULT TypeLibObject::GetLibAttr(TLIBATTR** ppTLibAttr) {
    if (!ppTLibAttr)
        return E_INVALIDARG;
    *ppTLibAttr = new (std::nothrow)
        TLIBATTR{m_library.guid, 0, SYS_NATIVE, m_library.wMajorVerNum, m_library.wMinorVerNum, 0};
    return *ppTLibAttr ? S_OK : E_OUTOFMEMORY;
}

void TypeLibObject::ReleaseTLibAttr(TLIBATTR* pTLibAttr) {
    delete pTLibAttr;
}

HRESULT TypeLibObject::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                        DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
    // Other negative indexes become huge when cast, -2 turning into 4294967294, and so fail as
    // past the end.
    const TypeDesc* type = index == -1 ? nullptr : TypeAt(static_cast<UINT>(index));
    if (index != -1 && !type)
        return TYPE_E_ELEMENTNOTFOUND;
    const std::string& name = type ? type->name : m_library.name;
    const std::string& doc = type ? type->helpString : m_library.helpString;
    BSTR bstrName = nullptr;
    BSTR bstrDoc = nullptr;
    // Both strings are made before any out-pointer is written, so a failure leaves the caller's
    // variables untouched. Only the strings asked for are allocated.
    if ((pBstrName && FAILED(AllocString(name, &bstrName))) ||
        (pBstrDocString && FAILED(AllocString(doc, &bstrDoc)))) {
        // The name may already exist when the second allocation fails; null is accepted too.
        SysFreeString(bstrName);
        return E_OUTOFMEMORY;
    }
    if (pBstrName)
        *pBstrName = bstrName;
    if (pBstrDocString)
        *pBstrDocString = bstrDoc;
    if (pdwHelpContext)
        *pdwHelpContext = 0;
    if (pBstrHelpFile)
        *pBstrHelpFile = nullptr;
    return S_OK;
}

} // namespace gyro::automation
