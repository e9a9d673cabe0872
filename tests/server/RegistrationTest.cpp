/*
 * Checks what the component writes to and removes from the registry, and under which product key.
 * Each test installs a copy of the component in a folder of its own, loads it, calls its
 * registration exports and compares a dump of HKEY_CLASSES_ROOT with expected lines. The product
 * name comes from OKU_DEVELOPER_ENV or else from "DLLPROD.TXT" beside the copy, and the class goes
 * below "CLSID" when neither is given. Variable and file are therefore put in place before the
 * component is loaded.
 */
#include "ComponentDll.h"
#include "FakeHost.h"
#include "RegistryDump.h"
#include "TempDir.h"
#include "platform/okucom/OKUComCreate.h"
#include "platform/okucom/ProductKey.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace gyro::test {
namespace {

// Compared as plain text with the dumped lines, so the upper-case spelling matters.
constexpr const char* kClassKey = "{02871491-5ED0-11D2-AEDB-00E02914DF89}";

class Registration : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before and after each test, because a value left in the process would override
        // the product file of the next one.
        unsetenv("OKU_DEVELOPER_ENV");
        RegSetDatabasePath(m_tmp.File("registry.db").c_str());
    }
    void TearDown() override {
        unsetenv("OKU_DEVELOPER_ENV");
        RegSetDatabasePath(nullptr);
    }

    // A copy of the component in a folder of its own, optionally with "DLLPROD.TXT".
    std::string InstallCopy(const std::string& productFileText = "") {
        std::string folder = m_tmp.File("install");
        std::filesystem::create_directories(folder);
        // An empty text means no file at all, which is a different case from an empty file.
        if (!productFileText.empty())
            std::ofstream(folder + "/DLLPROD.TXT") << productFileText;
        return CopyComponentTo(folder);
    }

    std::vector<std::string> Classes() const { return DumpRegistry(HKEY_CLASSES_ROOT); }

    TempDir m_tmp;
};

// Everything registration writes below the product key prefix P for the module path M.
std::vector<std::string> ClassEntries(const std::string& product, const std::string& module) {
    // A line is a key path alone, a path with " = " and the default value, or a path with a
    // value's name in brackets before the " = ".
    std::string key = product + "\\" + kClassKey;
    return {
        key,
        key + " = Gyrospect Class",
        key + "\\Implemented Categories",
        key + "\\Implemented Categories\\{994B8D5F-5D71-11d2-AED9-00E02914DF89}",
        key + "\\InprocServer32",
        key + "\\InprocServer32 = " + module,
        key + "\\InprocServer32 [ThreadingModel] = Apartment",
        key + "\\ProgID",
        key + "\\ProgID = Gyrospect.Gyrospect.1",
        key + "\\VersionIndependentProgID",
        key + "\\VersionIndependentProgID = Gyrospect.Gyrospect",
    };
}

// These lines lie at the root and don't depend on the product: the same list is expected for
// "CLSID" and for "Acme\Viewer". They lead to the class by its CLSID value.
std::vector<std::string> ProgIdEntries() {
    return {
        "Component Categories",
        "Component Categories\\{994B8D5F-5D71-11d2-AED9-00E02914DF89}",
        "Component Categories\\{994B8D5F-5D71-11d2-AED9-00E02914DF89} [409] = OKU Navigation "
        "Object",
        "Gyrospect.Gyrospect",
        "Gyrospect.Gyrospect = Gyrospect Class",
        "Gyrospect.Gyrospect\\CurVer",
        "Gyrospect.Gyrospect\\CurVer = Gyrospect.Gyrospect.1",
        "Gyrospect.Gyrospect.1",
        "Gyrospect.Gyrospect.1 = Gyrospect Class",
        "Gyrospect.Gyrospect.1\\CLSID",
        "Gyrospect.Gyrospect.1\\CLSID = {02871491-5ED0-11D2-AEDB-00E02914DF89}",
    };
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Names the first missing line in the failure text. Additional lines pass unnoticed, so a test for
// unwanted entries has to compare the whole dump.
testing::AssertionResult ContainsAll(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& expected) {
    for (const auto& line : expected)
        if (!Contains(lines, line))
            return testing::AssertionFailure() << "missing: " << line;
    return testing::AssertionSuccess();
}

TEST_F(Registration, WritesTheClassBelowClsidWithoutAProduct) {
    std::string module = InstallCopy();
    ComponentDll dll(module);
    ASSERT_EQ(dll.Register(), S_OK);
    auto lines = Classes();
    EXPECT_TRUE(ContainsAll(lines, ProgIdEntries()));
    EXPECT_TRUE(ContainsAll(lines, ClassEntries("CLSID", module)));

    // A second registration leaves the same state: the class key is rewritten whole.
    ASSERT_EQ(dll.Register(), S_OK);
    EXPECT_EQ(Classes(), lines);
}

// The type library's registration and the creation library's record of the class.
std::vector<std::string> LibraryEntries(const std::string& product, const std::string& module) {
    // Keeps the trailing separator: "/t/install/Gyrospect.dll" gives "/t/install/", the form that
    // HELPDIR is stored in.
    std::string folder = module.substr(0, module.rfind('/') + 1);
    std::string lib = "TypeLib\\{02871483-5ED0-11D2-AEDB-00E02914DF89}";
    std::string okuClass = std::string("OKUComCreate\\Classes\\") + kClassKey;
    return {
        "OKUComCreate",
        "OKUComCreate\\Classes",
        okuClass,
        okuClass + " = " + module,
        okuClass + " [Product] = " + product,
        okuClass + " [TypeLib] = {02871483-5ED0-11D2-AEDB-00E02914DF89}",
        "TypeLib",
        lib,
        lib + "\\1.0",
        lib + "\\1.0 = Gyrospect 1.0 Type Library",
        lib + "\\1.0\\0",
        lib + "\\1.0\\0\\win64",
        lib + "\\1.0\\0\\win64 = " + module,
        lib + "\\1.0\\FLAGS",
        lib + "\\1.0\\FLAGS = 0",
        lib + "\\1.0\\HELPDIR",
        lib + "\\1.0\\HELPDIR = " + folder,
    };
}

TEST_F(Registration, ListsExactlyWhatRegistrationAdds) {
    std::string module = InstallCopy();
    ComponentDll dll(module);
    ASSERT_EQ(dll.Register(), S_OK);
    std::vector<std::string> expected = ProgIdEntries();
    for (auto part : {ClassEntries("CLSID", module), LibraryEntries("CLSID", module)})
        expected.insert(expected.end(), part.begin(), part.end());
    // The three lists name only what lies below the product key, so the key's own line is added
    // here.
    expected.push_back("CLSID");
    // The comparison below goes by position, so the joined lists have to be put into the sorted
    // order of the dump.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Classes(), expected);
}

TEST_F(Registration, UnregistrationRemovesTheClassAndKeepsSharedKeys) {
    std::string module = InstallCopy();
    ComponentDll dll(module);
    ASSERT_EQ(dll.Register(), S_OK);
    ASSERT_EQ(dll.Unregister(), S_OK);
    auto lines = Classes();
    EXPECT_TRUE(Contains(lines, "Component Categories"));
    EXPECT_TRUE(Contains(lines, "CLSID")) << "the product key is never removed";
    // No key or value may still hold the component's name, its category or its class key. That
    // covers the type library and the creation library's record as well, since both mention one of
    // these.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("Gyrospect"), std::string::npos) << line;
        EXPECT_EQ(line.find("{994B8D5F"), std::string::npos) << line;
        EXPECT_EQ(line.find(kClassKey), std::string::npos) << line;
    }
    // Unregistering again finds nothing to remove and changes nothing.
    dll.Unregister();
    EXPECT_EQ(Classes(), lines);
}

TEST_F(Registration, ProductFileNamesTheKeyAndTheProgIdsStillPointToTheClass) {
    // The backslash makes two key levels, and the line end is not part of the name.
    std::string module = InstallCopy("Acme\\Viewer\n");
    ComponentDll dll(module);
    ASSERT_EQ(dll.Register(), S_OK);
    auto lines = Classes();
    EXPECT_TRUE(ContainsAll(lines, ClassEntries("Acme\\Viewer", module)));
    EXPECT_TRUE(ContainsAll(lines, ProgIdEntries()));
    // A named product replaces "CLSID" and doesn't add to it.
    EXPECT_FALSE(Contains(lines, std::string("CLSID\\") + kClassKey));

    ASSERT_EQ(dll.Register(), S_OK);
    EXPECT_EQ(Classes(), lines);
    ASSERT_EQ(dll.Unregister(), S_OK);
    lines = Classes();
    EXPECT_TRUE(Contains(lines, "Acme\\Viewer")) << "the product key stays";
    EXPECT_FALSE(Contains(lines, std::string("Acme\\Viewer\\") + kClassKey));
}

TEST_F(Registration, DeveloperVariableWinsOverTheProductFile) {
    std::string module = InstallCopy("FromFile");
    // Set before the component is loaded on the next line, with the file already in place, so both
    // sources are there to choose from.
    setenv("OKU_DEVELOPER_ENV", "FromEnv", 1);
    ComponentDll dll(module);
    ASSERT_EQ(dll.Register(), S_OK);
    auto lines = Classes();
    EXPECT_TRUE(ContainsAll(lines, ClassEntries("FromEnv", module)));
    EXPECT_FALSE(Contains(lines, "FromFile"));
}

TEST_F(Registration, OverlongProductNameIsRefusedAndWritesNothing) {
    std::string module = InstallCopy();
    setenv("OKU_DEVELOPER_ENV", std::string(2000, 'P').c_str(), 1);
    ComponentDll dll(module);
    EXPECT_TRUE(FAILED(dll.Register()));
    // Only lines with the component's name are looked for here, whereas the test for the file line
    // below asks for an empty registry.
    for (const auto& line : Classes())
        EXPECT_EQ(line.find("Gyrospect"), std::string::npos) << line;
}

TEST_F(Registration, OverlongProductFileLineIsRefusedAndWritesNothing) {
    std::string module = InstallCopy(std::string(1500, 'Q') + "\n");
    ComponentDll dll(module);
    EXPECT_TRUE(FAILED(dll.Register()));
    EXPECT_TRUE(Classes().empty());
}

// A name that is not UTF-8 reached the registry through the registrar's UTF-16 with a
// replacement character, while the creation library recorded and looked up its bytes:
// the class was registered where nobody looked for it and could not be created.
TEST_F(Registration, ProductNamesThatAreNotUtf8RegisterAndCreateUnderOneKey) {
    // Valid UTF-8 sequences are kept, and every other byte is taken as Latin-1 and encoded by
    // itself: E9 becomes C3 A9, and the overlong pair C0 AF becomes C3 80 C2 AF. In new cases mind
    // that a hex escape also swallows the letters a to f that follow it.
    struct Case {
        const char* what;
        const char* developer; // OKU_DEVELOPER_ENV, or null for unset
        std::string line;      // "DLLPROD.TXT"
        std::string key;
    } cases[] = {
        {"Latin-1", nullptr, "Caf\xE9 Viewer\n", "Caf\xC3\xA9 Viewer"},
        {"UTF-8 and Latin-1 mixed", nullptr, "Caf\xC3\xA9 \xE9t\xE9\n",
         "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},
        {"an overlong form", nullptr, "A\xC0\xAF\n", "A\xC3\x80\xC2\xAF"},
        {"a surrogate", nullptr, "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"a sequence cut by the line end", nullptr, "Ab\xE2\x82\r\n", "Ab\xC3\xA2\xC2\x82"},
        {"Latin-1 in the developer variable", "Dev\\K\xFCr", "", "Dev\\K\xC3\xBCr"},
    };
    gyro::fakes::FakeHost host; // the engine the new objects take
    const std::string okuClass = std::string("OKUComCreate\\Classes\\") + kClassKey;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A folder for each case, so that every copy has its own product file and loads as a
        // module of its own.
        const std::string folder = m_tmp.File("install" + std::to_string(i));
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/DLLPROD.TXT", std::ios::binary) << c.line;
        if (c.developer)
            setenv("OKU_DEVELOPER_ENV", c.developer, 1);
        else
            unsetenv("OKU_DEVELOPER_ENV");
        const std::string module = CopyComponentTo(folder);
        // The key is computed directly first; the registrar's entries and the creation library's
        // record are then held against the same bytes.
        EXPECT_EQ(gyro::okucom::ComputeProductKey(c.developer, module).name, c.key) << c.what;
        ComponentDll dll(module);
        ASSERT_EQ(dll.Register(), S_OK) << c.what;
        auto lines = Classes();
        // Entries of earlier cases are never removed, so the dump can only be searched and not
        // compared whole.
        EXPECT_TRUE(ContainsAll(lines, ClassEntries(c.key, module))) << c.what;
        EXPECT_TRUE(Contains(lines, okuClass + " [Product] = " + c.key)) << c.what;

        ComPtr<IUnknown> object;
        // Finds the module by the class record, which each registration overwrites, so the copy
        // registered last is the one that serves.
        EXPECT_EQ(OKUCoCreateInstance(CLSID_Gyrospect, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      object.ReleaseAndGetVoidAddress()),
                  S_OK)
            << c.what;
        // The object has to go before the libraries are freed, or its module would still be in use
        // when the next case starts.
        object = nullptr;
        OKUFreeUnusedLibraries();
    }
}

} // namespace
} // namespace gyro::test
