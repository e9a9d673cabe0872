/*
 * Loads type libraries through LoadTypeLib, from a module's resource and from a plain description
 * file, then checks what the ITypeLib reports and how bad input fails. Text and Load bridge
 * between std::string and the BSTR and UTF-16 arguments of the API.
 */
#include "TempDir.h"
#include "platform/com/ComPtr.h"
#include "platform/com/StringConv.h"
#include "platform/com/automation/TypeLib.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Both ids repeat those in the description text of TypeLibCarrier.cpp and must change with it.
constexpr GUID kCarrierLib = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000C0}");
constexpr GUID kCarrierClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000C2}");

// Takes ownership: the string is freed here, so the caller must not use the BSTR again. A null one
// reads as "(null)", which keeps it apart from an empty string.
std::string Text(BSTR bstr) {
    std::string text = bstr ? Utf16ToUtf8({bstr, SysStringLen(bstr)}) : "(null)";
    SysFreeString(bstr);
    return text;
}

HRESULT Load(const std::string& file, ComPtr<ITypeLib>* pLib) {
    return LoadTypeLib(Utf8ToUtf16(file).c_str(), pLib->ReleaseAndGetAddressOf());
}

TEST(TypeLibLoadTest, ModuleResourceDescribesTheLibrary) {
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(Load("TypeLibCarrier.dll", &lib), S_OK);

    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kCarrierLib);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 2);
    EXPECT_EQ(attr->lcid, 0u);
    EXPECT_EQ(attr->syskind, SYS_NATIVE);
    EXPECT_EQ(attr->wLibFlags, 0);
    lib->ReleaseTLibAttr(attr);

    // The interface is type 0 and the coclass type 1, so index 2 below is the first one out of
    // range.
    ASSERT_EQ(lib->GetTypeInfoCount(), 2u);
    TYPEKIND kind{};
    GUID guid;
    EXPECT_EQ(lib->GetTypeInfoType(1, &kind), S_OK);
    EXPECT_EQ(kind, TKIND_COCLASS);
    EXPECT_EQ(lib->GetTypeInfoGuid(1, &guid), S_OK);
    EXPECT_EQ(guid, kCarrierClass);
    EXPECT_EQ(lib->GetTypeInfoType(2, &kind), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(lib->GetTypeInfoGuid(2, &guid), TYPE_E_ELEMENTNOTFOUND);

    BSTR name = nullptr, doc = nullptr, helpFile = nullptr;
    // 99 is there to be overwritten: the description names no help context, and 0 must be
    // reported.
    DWORD context = 99;
    // Index -1 means the library itself; indexes from 0 up mean its types.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, &context, &helpFile), S_OK);
    EXPECT_EQ(Text(name), "CarrierLib");
    EXPECT_EQ(Text(doc), "Carrier 1.2 Type Library");
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(helpFile, nullptr);
    ASSERT_EQ(lib->GetDocumentation(1, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(doc), "Carrier Class");
    EXPECT_EQ(lib->GetDocumentation(2, &name, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST(TypeLibLoadTest, DescriptionFileLoadsDirectly) {
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(Load(GYRO_TYPELIB_FILE, &lib), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), "GYROSPECTLib");
}

TEST(TypeLibLoadTest, FailuresReportWhyAndHandOutNothing) {
    gyro::test::TempDir dir;
    std::ofstream(dir.File("broken.typelib")) << "library Broken\n";
    // The length is given because the data contains a zero byte, at which a plain literal would
    // end.
    std::ofstream(dir.File("binary.dat"), std::ios::binary) << std::string("\x01\x02\0\xFF", 4);
    struct Case {
        std::string file;
        HRESULT expected;
    } cases[] = {
        {dir.File("missing.dll"), TYPE_E_CANTLOADLIBRARY},
        {"oleaut32.dll", TYPE_E_CANTLOADLIBRARY}, // a module without the resource
        {dir.File("broken.typelib"), TYPE_E_INVDATAREAD},
        {dir.File("binary.dat"), TYPE_E_INVDATAREAD},
        {dir.Path().string(), TYPE_E_CANTLOADLIBRARY}, // a folder
    };
    for (const Case& c : cases) {
        // A non-null start value, never dereferenced, shows that each failure nulls the out
        // pointer.
        ITypeLib* lib = reinterpret_cast<ITypeLib*>(&dir);
        EXPECT_EQ(LoadTypeLib(Utf8ToUtf16(c.file).c_str(), &lib), c.expected) << c.file;
        EXPECT_EQ(lib, nullptr) << c.file;
    }
    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadTypeLib(nullptr, &lib), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLib(u"TypeLibCarrier.dll", nullptr), E_POINTER);
}

} // namespace
