// The ITypeLib of a parsed description.
#pragma once

#include "TypeLib.h"
#include "TypeLibDescription.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <memory>

namespace gyro::automation {

// Couples one parsed description with reference counting and the ITypeLib methods. Construction is
// private, so instances come from Create, which takes the description over and returns a counted
// pointer.
class TypeLibObject final : public ITypeLib, public RefCountedObject<TypeLibObject> {
public:
    static ComPtr<ITypeLib> Create(LibraryDesc library);

    static std::span<const InterfaceEntry<TypeLibObject>> Interfaces();
    GYRO_SIMPLE_IUNKNOWN

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
    HRESULT GetTypeInfoGuid(UINT index, GUID* pGuid) override;
    HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override;
    HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                             DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
    void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

private:
    explicit TypeLibObject(LibraryDesc library) : m_library(std::move(library)) {}

    // Null for an index past the end; the methods turn that into TYPE_E_ELEMENTNOTFOUND.
    const TypeDesc* TypeAt(UINT index) const;

    // Not changed after construction, so pointers into its types hold while the object lives.
    LibraryDesc m_library;
};

} // namespace gyro::automation
