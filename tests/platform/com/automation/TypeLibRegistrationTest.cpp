/*
 * Checks what RegisterTypeLib, UnRegisterTypeLib and LoadTypeLibEx leave in HKEY_CLASSES_ROOT.
 * Most tests load the carrier library, make a call and compare a dump of the hive with a full set
 * of expected lines, so a surplus entry fails as surely as a missing one. CarrierEntries builds
 * that set for version 1.2, and ExtrasLibrary wraps the carrier to bring a second writer into the
 * registration. The tests rely on the fixture for the registry and for m_dir, the directory that
 * holds the database file.
 */
#include "RegistryFixture.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/StringConv.h"
#include "platform/com/automation/TypeLib.h"
#include "platform/module/Module.h"

#include <fstream>

namespace {

using Lines = std::set<std::string>;
using gyro::test::DumpClassesRoot;

constexpr GUID kCarrierLib = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000C0}");
const std::string kLibKey = "TypeLib\\{7A11C0DE-0000-4000-8000-0000000000C0}";
// The platform subkey depends on the build, so expected lines use this name instead of a fixed
// "win64".
const std::string kPlatform = SYS_NATIVE == SYS_WIN64 ? "win64" : "win32";

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. A failed load is therefore recorded while the caller carries on.
ComPtr<ITypeLib> LoadCarrier() {
    ComPtr<ITypeLib> lib;
    EXPECT_EQ(LoadTypeLib(u"TypeLibCarrier.dll", lib.ReleaseAndGetAddressOf()), S_OK);
    return lib;
}

// Each key has a line of its own, parents included, and each default value has a further "@" line.
// With an empty helpDir the result has nine lines, and a help directory adds two.
Lines CarrierEntries(const std::string& path, const std::string& helpDir) {
    const std::string v = kLibKey + "\\1.2";
    Lines lines = {"TypeLib",
                   kLibKey,
                   v,
                   v + ": @ = Carrier 1.2 Type Library",
                   v + "\\0",
                   v + "\\0\\" + kPlatform,
                   v + "\\0\\" + kPlatform + ": @ = " + path,
                   v + "\\FLAGS",
                   v + "\\FLAGS: @ = 0"};
    // An empty helpDir means that no HELPDIR key may exist at all, which differs from a key with
    // an empty value.
    if (!helpDir.empty()) {
        lines.insert(v + "\\HELPDIR");
        lines.insert(v + "\\HELPDIR: @ = " + helpDir);
    }
    return lines;
}

class TypeLibRegistrationTest : public gyro::test::RegistryTest {};

TEST_F(TypeLibRegistrationTest, RegisterWritesTheEntriesAndUnregisterRemovesThem) {
    ComPtr<ITypeLib> lib = LoadCarrier();
    ASSERT_EQ(RegisterTypeLib(lib.Get(), u"/opt/c/TypeLibCarrier.dll", u"/opt/c/"), S_OK);
    EXPECT_EQ(DumpClassesRoot(), CarrierEntries("/opt/c/TypeLibCarrier.dll", "/opt/c/"));

    // A null help directory leaves the stored one alone. The path moves to /opt/d while HELPDIR
    // still reads /opt/c/, which is why the expected set mixes the two.
    ASSERT_EQ(RegisterTypeLib(lib.Get(), u"/opt/d/TypeLibCarrier.dll", nullptr), S_OK);
    Lines again = CarrierEntries("/opt/d/TypeLibCarrier.dll", "/opt/c/");
    EXPECT_EQ(DumpClassesRoot(), again) << "a second registration overwrites the first";

    // Removing the sole version also removes the library's GUID key, but the shared "TypeLib" root
    // stays. The repeated call finds no registration, reports that as TYPE_E_REGISTRYACCESS and
    // changes nothing.
    EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE), S_OK);
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"});
    EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"});
}

TEST_F(TypeLibRegistrationTest, UnregisterTouchesOnlyTheNamedRegistration) {
    ComPtr<ITypeLib> lib = LoadCarrier();
    // Describes a second version, 1.3, under the carrier's GUID. The stream is a temporary, so the
    // file is flushed and closed at the end of this statement, before LoadTypeLib reads it.
    std::ofstream(m_dir.File("v13.typelib"))
        << "library CarrierLib {7A11C0DE-0000-4000-8000-0000000000C0} 1.3\n";
    ComPtr<ITypeLib> newer;
    ASSERT_EQ(
        LoadTypeLib(Utf8ToUtf16(m_dir.File("v13.typelib")).c_str(), newer.ReleaseAndGetAddressOf()),
        S_OK);
    ASSERT_EQ(RegisterTypeLib(lib.Get(), u"/a/one.dll", nullptr), S_OK);
    ASSERT_EQ(RegisterTypeLib(newer.Get(), u"/a/two.dll", nullptr), S_OK);
    const Lines both = DumpClassesRoot();

    // Each case differs from the registered 1.2, language 0, native platform in one field: minor,
    // major, language, then platform. A lookup that ignored one of them would remove 1.2 and
    // change the dump.
    struct Case {
        WORD major, minor;
        LCID lcid;
        SYSKIND syskind;
    } misses[] = {{1, 1, 0, SYS_NATIVE},
                  {2, 2, 0, SYS_NATIVE},
                  {1, 2, 0x409, SYS_NATIVE},
                  {1, 2, 0, SYS_NATIVE == SYS_WIN64 ? SYS_WIN32 : SYS_WIN64}};
    for (const Case& c : misses) {
        EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, c.major, c.minor, c.lcid, c.syskind),
                  TYPE_E_REGISTRYACCESS);
        EXPECT_EQ(DumpClassesRoot(), both);
    }
    // Version 1.99 is not registered either, so E_INVALIDARG instead of TYPE_E_REGISTRYACCESS
    // shows that the platform value is checked before the lookup.
    EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 99, 0, static_cast<SYSKIND>(9)), E_INVALIDARG);

    ASSERT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE), S_OK);
    // The GUID key must outlive 1.2 because 1.3 still sits below it. It goes with the last
    // version, as the final dump shows.
    Lines after = DumpClassesRoot();
    EXPECT_TRUE(after.contains(kLibKey + "\\1.3\\0\\" + kPlatform + ": @ = /a/two.dll"));
    EXPECT_FALSE(after.contains(kLibKey + "\\1.2"));
    ASSERT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 3, 0, SYS_NATIVE), S_OK);
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"});
}

// A library that delegates to another and adds one entry of its own when registered.
class ExtrasLibrary final : public ITypeLib,
                            public ITypeLibRegistration,
                            public RefCountedObject<ExtrasLibrary> {
public:
    // The hrExtras argument is the result RegisterExtras will report, so one class serves both the
    // success and the failure test.
    ExtrasLibrary(ComPtr<ITypeLib> inner, HRESULT hrExtras)
        : m_inner(std::move(inner)), m_hrExtras(hrExtras) {}
    static std::span<const InterfaceEntry<ExtrasLibrary>> Interfaces() {
        // IUnknown is answered through the ITypeLib base. The ITypeLibRegistration entry is what
        // makes RegisterExtras reachable through QueryInterface.
        static constexpr InterfaceEntry<ExtrasLibrary> kTable[] = {
            EntryAs<ITypeLib, ExtrasLibrary>(IID_IUnknown),
            EntryFor<ITypeLib, ExtrasLibrary>(),
            EntryFor<ITypeLibRegistration, ExtrasLibrary>(),
        };
        return kTable;
    }
    GYRO_SIMPLE_IUNKNOWN
    UINT GetTypeInfoCount() override { return m_inner->GetTypeInfoCount(); }
    HRESULT GetTypeInfoType(UINT i, TYPEKIND* p) override { return m_inner->GetTypeInfoType(i, p); }
    HRESULT GetTypeInfoGuid(UINT i, GUID* p) override { return m_inner->GetTypeInfoGuid(i, p); }
    // This and ReleaseTLibAttr go to the same inner library, so an attribute block returns to the
    // object that handed it out.
    HRESULT GetLibAttr(TLIBATTR** pp) override { return m_inner->GetLibAttr(pp); }
    HRESULT GetDocumentation(INT i, BSTR* a, BSTR* b, DWORD* c, BSTR* d) override {
        return m_inner->GetDocumentation(i, a, b, c, d);
    }
    void ReleaseTLibAttr(TLIBATTR* p) override { m_inner->ReleaseTLibAttr(p); }

    // Writes its entry before returning m_hrExtras, even when that is a failure. A failing
    // instance thus leaves something behind that the registration has to undo.
    HRESULT RegisterExtras(LPCOLESTR szFullPath, LPCOLESTR) override {
        HKEY hKey;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, "Extras", 0, nullptr, 0, KEY_WRITE, nullptr, &hKey,
                        nullptr);
        std::string path = Utf16ToUtf8(szFullPath);
        // REG_SZ data includes the terminating null, hence the extra byte.
        RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
        RegCloseKey(hKey);
        return m_hrExtras;
    }

private:
    ComPtr<ITypeLib> m_inner;
    HRESULT m_hrExtras;
};

TEST_F(TypeLibRegistrationTest, ExtrasJoinTheRegistrationAndTheirFailureUndoesIt) {
    // The hook's error comes back unchanged, and the hive ends up without even the "TypeLib" key.
    // Both the library's own entries and the "Extras" key must have been rolled back.
    ComPtr<ITypeLib> failing(new ExtrasLibrary(LoadCarrier(), E_ACCESSDENIED));
    EXPECT_EQ(RegisterTypeLib(failing.Get(), u"/x/c.dll", nullptr), E_ACCESSDENIED);
    EXPECT_EQ(DumpClassesRoot(), Lines{});

    ComPtr<ITypeLib> working(new ExtrasLibrary(LoadCarrier(), S_OK));
    ASSERT_EQ(RegisterTypeLib(working.Get(), u"/x/c.dll", nullptr), S_OK);
    Lines expected = CarrierEntries("/x/c.dll", "");
    expected.insert({"Extras", "Extras: @ = /x/c.dll"});
    EXPECT_EQ(DumpClassesRoot(), expected);
}

TEST_F(TypeLibRegistrationTest, RegistrationJoinsAnOpenTransaction) {
    ComPtr<ITypeLib> lib = LoadCarrier();
    // Had RegisterTypeLib committed on its own, its entries would survive this rollback.
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(RegisterTypeLib(lib.Get(), u"/x/c.dll", nullptr), S_OK);
    ASSERT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
    EXPECT_EQ(DumpClassesRoot(), Lines{});
}

TEST_F(TypeLibRegistrationTest, LoadWithRegisterUsesTheModulePath) {
    ComPtr<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLibEx(u"TypeLibCarrier.dll", REGKIND_REGISTER, lib.ReleaseAndGetAddressOf()),
              S_OK);
    Lines lines = DumpClassesRoot();
    // The module's folder is not known here, so the line is found by its prefix. The set is
    // sorted, and lower_bound gives the first line at or after the prefix, which is the path entry
    // if the path is absolute.
    auto entry = lines.lower_bound(kLibKey + "\\1.2\\0\\" + kPlatform + ": @ = /");
    ASSERT_NE(entry, lines.end());
    // The key part contains no "= ", so the first match precedes the path. A line ending in "@ =
    // /bin/TypeLibCarrier.dll" yields "/bin/TypeLibCarrier.dll", and the folder below becomes
    // "/bin/" with its slash kept.
    std::string path = entry->substr(entry->find("= ") + 2);
    EXPECT_TRUE(path.ends_with("/TypeLibCarrier.dll")) << path;
    std::string folder = path.substr(0, path.size() - std::string("TypeLibCarrier.dll").size());
    EXPECT_TRUE(lines.contains(kLibKey + "\\1.2\\HELPDIR: @ = " + folder));

    ASSERT_EQ(LoadTypeLibEx(u"TypeLibCarrier.dll", REGKIND_NONE, lib.ReleaseAndGetAddressOf()),
              S_OK);
    // The entries are removed before the plain LoadTypeLib, so a load that registered would bring
    // them back into the dump.
    EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE), S_OK);
    ASSERT_EQ(LoadTypeLib(u"TypeLibCarrier.dll", lib.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(DumpClassesRoot(), Lines{"TypeLib"}) << "plain loads do not register";
}

TEST_F(TypeLibRegistrationTest, RefusingRegistryFailsBothWaysAndChangesNothing) {
    ComPtr<ITypeLib> lib = LoadCarrier();
    ASSERT_EQ(RegisterTypeLib(lib.Get(), u"/x/c.dll", nullptr), S_OK);
    const Lines before = DumpClassesRoot();
    // Reopens the same database file read-only, so the entries exist but cannot be changed. The
    // later call without the flag makes it writable again.
    RegSetDatabasePathEx(m_dir.File("registry.db").c_str(), REG_DATABASE_READ_ONLY);
    EXPECT_EQ(RegisterTypeLib(lib.Get(), u"/y/c.dll", nullptr), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(UnRegisterTypeLib(kCarrierLib, 1, 2, 0, SYS_NATIVE), TYPE_E_REGISTRYACCESS);
    RegSetDatabasePath(m_dir.File("registry.db").c_str());
    EXPECT_EQ(DumpClassesRoot(), before);
}

// Components look the calls up by name in the module "oleaut32.dll".
TEST(AutomationModuleTest, ExportsItsCallsUnderTheirNames) {
    HMODULE hModule = LoadLibraryA("oleaut32.dll");
    ASSERT_TRUE(hModule);
    // Compares addresses, so the export must be the very function this test links against, not a
    // wrapper.
    EXPECT_EQ(GetProcAddress(hModule, "UnRegisterTypeLib"),
              reinterpret_cast<void*>(&UnRegisterTypeLib));
    EXPECT_EQ(GetProcAddress(hModule, "RegisterTypeLib"),
              reinterpret_cast<void*>(&RegisterTypeLib));
    EXPECT_EQ(GetProcAddress(hModule, "LoadTypeLib"), reinterpret_cast<void*>(&LoadTypeLib));
    FreeLibrary(hModule);
}

TEST_F(TypeLibRegistrationTest, NullArgumentsAreRefused) {
    ComPtr<ITypeLib> lib = LoadCarrier();
    EXPECT_EQ(RegisterTypeLib(nullptr, u"/x", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterTypeLib(lib.Get(), nullptr, nullptr), E_INVALIDARG);
    // The empty dump shows that the refusal comes before the first key is created.
    EXPECT_EQ(DumpClassesRoot(), Lines{});
}

} // namespace
