/*
 * Registers and unregisters a type library through a CTypeLibWrapper and compares the resulting
 * HKEY_CLASSES_ROOT content line by line. The wrapper is attached to the library and its module
 * first, then handed to RegisterTypeLib as an ITypeLib; on the way out CompleteUnregister follows
 * UnRegisterTypeLib. The class entry under OKUComCreate is shared with OKURegisterClass, so the
 * tests mix both in different orders. Reference counts show who holds the library and the wrapper.
 */
#include "ServerFixture.h"
#include "platform/com/StringConv.h"

namespace {

using namespace gyro::test;
using Lines = std::set<std::string>;

constexpr GUID kCarrierLib = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000C0}");
constexpr CLSID kCarrierClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000C2}");
// Spells out the id of kCarrierClass as text, so the two have to be changed together.
const std::string kEntry = "OKUComCreate\\Classes\\{7A11C0DE-0000-4000-8000-0000000000C2}";

class TypeLibWrapperTest : public ServerTest {
protected:
    TypeLibWrapperTest() : m_hCarrier(LoadLibraryA("TypeLibCarrier.dll")) {
        char path[4096];
        // GetModuleFileNameA returns the length it wrote, which bounds the string. The full path
        // is what the registry is later expected to hold.
        m_path.assign(path, GetModuleFileNameA(m_hCarrier, path, sizeof path));
        EXPECT_EQ(LoadTypeLib(u"TypeLibCarrier.dll", m_lib.ReleaseAndGetAddressOf()), S_OK);
    }
    ~TypeLibWrapperTest() override { FreeLibrary(m_hCarrier); }

    // Registration through the wrapper, as the component's registration does it.
    HRESULT RegisterThroughWrapper() {
        // The wrapper lives on the stack and the view is declared after it, so the view gives back
        // its reference before the wrapper is destroyed.
        CTypeLibWrapper wrapper;
        ComPtr<ITypeLib> view;
        HRESULT hr = wrapper.AttachTypeLib(m_lib.Get(), m_hCarrier);
        if (SUCCEEDED(hr))
            hr = wrapper.QueryInterface(IID_ITypeLib, view.ReleaseAndGetVoidAddress());
        if (SUCCEEDED(hr))
            hr = RegisterTypeLib(view.Get(), Utf8ToUtf16(m_path).c_str(), u"/help/");
        return hr;
    }
    void UnregisterThroughWrapper() {
        CTypeLibWrapper wrapper;
        wrapper.AddRef();
        // Attaching has to come before CompleteUnregister, which answers E_UNEXPECTED on a wrapper
        // with no library.
        ASSERT_EQ(wrapper.AttachTypeLib(m_lib.Get(), m_hCarrier), S_OK);
        UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE);
        EXPECT_EQ(wrapper.CompleteUnregister(), S_OK);
    }
    bool HasLine(const std::string& line) { return DumpClassesRoot().contains(line); }

    HMODULE m_hCarrier;
    std::string m_path;
    ComPtr<ITypeLib> m_lib;
};

TEST_F(TypeLibWrapperTest, RegistrationRecordsTheClassesAndUnregistrationRemovesAll) {
    ASSERT_EQ(OKURegisterClass(kCarrierClass, m_hCarrier), S_OK);
    ASSERT_EQ(RegisterThroughWrapper(), S_OK);
    Lines lines = DumpClassesRoot();
    EXPECT_TRUE(lines.contains(kEntry + ": @ = " + m_path));
    // The fixture unset OKU_DEVELOPER_ENV, and the product recorded is then CLSID.
    EXPECT_TRUE(lines.contains(kEntry + ": Product = CLSID"));
    EXPECT_TRUE(lines.contains(kEntry + ": TypeLib = " + GuidToString(kCarrierLib)));
    EXPECT_TRUE(
        lines.contains("TypeLib\\" + GuidToString(kCarrierLib) + "\\1.2\\HELPDIR: @ = /help/"));

    ASSERT_EQ(OKUUnregisterClass(kCarrierClass, m_hCarrier), S_OK);
    UnregisterThroughWrapper();
    // Only the bare TypeLib key remains; neither the library's subkeys nor the class entry may
    // survive.
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"});
}

TEST_F(TypeLibWrapperTest, CompleteUnregisterKeepsWhatRegisterClassRecorded) {
    ASSERT_EQ(RegisterThroughWrapper(), S_OK);
    EXPECT_TRUE(HasLine(kEntry + ": @ = " + m_path)) << "the wrapper records the module too";
    ASSERT_EQ(OKURegisterClass(kCarrierClass, m_hCarrier), S_OK);
    UnregisterThroughWrapper();
    Lines lines = DumpClassesRoot();
    // The Product value comes from OKURegisterClass, and its presence keeps the entry. Only the
    // TypeLib value that the wrapper added is taken out.
    EXPECT_TRUE(lines.contains(kEntry + ": Product = CLSID"));
    EXPECT_FALSE(lines.contains(kEntry + ": TypeLib = " + GuidToString(kCarrierLib)));

    ASSERT_EQ(OKUUnregisterClass(kCarrierClass, m_hCarrier), S_OK);
    ASSERT_EQ(RegisterThroughWrapper(), S_OK);
    UnregisterThroughWrapper();
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"}) << "without the class's own entry all goes";
}

TEST_F(TypeLibWrapperTest, ViewIsTheAttachedLibraryWithTheWrappersIdentity) {
    CTypeLibWrapper wrapper;
    void* pv = &wrapper;
    EXPECT_EQ(wrapper.QueryInterface(IID_ITypeLib, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    EXPECT_EQ(wrapper.CompleteUnregister(), E_UNEXPECTED);
    EXPECT_EQ(wrapper.AttachTypeLib(nullptr, m_hCarrier), E_INVALIDARG);
    EXPECT_EQ(wrapper.AttachTypeLib(m_lib.Get(), HMODULE{0x7FFFFFFFu}), E_INVALIDARG);

    ASSERT_EQ(wrapper.AttachTypeLib(m_lib.Get(), m_hCarrier), S_OK);
    // One reference each for the fixture, the wrapper and this call make 3.
    EXPECT_EQ(m_lib->AddRef(), 3u) << "the wrapper holds the library";
    m_lib->Release();
    {
        ComPtr<ITypeLib> view;
        ASSERT_EQ(wrapper.QueryInterface(IID_ITypeLib, view.ReleaseAndGetVoidAddress()), S_OK);
        EXPECT_EQ(view->GetTypeInfoCount(), m_lib->GetTypeInfoCount());
        TLIBATTR* attr = nullptr;
        ASSERT_EQ(view->GetLibAttr(&attr), S_OK);
        EXPECT_EQ(attr->guid, kCarrierLib);
        view->ReleaseTLibAttr(attr);

        ComPtr<IUnknown> identity;
        ASSERT_EQ(view->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress()), S_OK);
        // The view answers IUnknown with the wrapper's own pointer, so by COM's identity rule both
        // are one object.
        EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&wrapper));
        // The view, the identity pointer and this call make 3. The first two end with the block,
        // which is why the next AddRef returns 1.
        EXPECT_EQ(wrapper.AddRef(), 3u);
        wrapper.Release();
    }
    EXPECT_EQ(wrapper.AddRef(), 1u) << "released references leave the count at 0";
    EXPECT_EQ(wrapper.Release(), 0u);
}

TEST_F(TypeLibWrapperTest, DestructionReleasesTheLibrary) {
    {
        CTypeLibWrapper wrapper;
        wrapper.AddRef();
        ASSERT_EQ(wrapper.AttachTypeLib(m_lib.Get(), m_hCarrier), S_OK);
        // Attaching twice must not leave a second reference behind. Afterwards the fixture's
        // reference and the probing AddRef make 2; a leaked one would make 3. The wrapper's own
        // count is still 1 when it is destroyed, and the library is released all the same.
        ASSERT_EQ(wrapper.AttachTypeLib(m_lib.Get(), m_hCarrier), S_OK);
    }
    EXPECT_EQ(m_lib->AddRef(), 2u);
    m_lib->Release();
}

} // namespace
