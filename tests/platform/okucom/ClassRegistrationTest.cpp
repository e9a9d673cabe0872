/*
 * Checks what registering a class writes to the registry and what unregistering takes away. Tests
 * place copies of a module in separate folders, register the class for the loaded copy, and
 * compare a text dump of the classes root with the expected lines. The entry holds the module's
 * path and a product name, which comes from an environment variable or from a text file beside the
 * module. Both are inputs the tests must set before registering.
 */
#include "ServerFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using namespace gyro::test;
using Lines = std::set<std::string>;

// Has to name the class registered as kServerClass, since the dump lines are compared with it.
const std::string kEntry = "OKUComCreate\\Classes\\{7A11C0DE-0000-4000-8000-0000000000D1}";

class ClassRegistrationTest : public ServerTest {
protected:
    // A copy of a module in a folder of its own, where "DLLPROD.TXT" can lie beside it.
    std::string PlaceModule(const std::string& folder) {
        // A separate folder gives each copy its own path and product file. copy_file throws if the
        // target exists, so a folder name can be used once per test.
        std::filesystem::create_directories(m_dir.Path() / folder);
        std::string path = (m_dir.Path() / folder / "OkuNoExport.dll").string();
        std::filesystem::copy_file(OKU_TEST_NOEXPORT, path);
        return path;
    }
    std::string RegisteredProduct(const std::string& modulePath, HRESULT expected = S_OK) {
        HMODULE hModule = LoadLibraryA(modulePath.c_str());
        // Clears the entry of an earlier case; otherwise a refused registration would show the old
        // product instead of "(none)".
        OKUUnregisterClass(kServerClass, hModule);
        EXPECT_EQ(OKURegisterClass(kServerClass, hModule), expected);
        FreeLibrary(hModule);
        // The offset 12 is the length of ": Product = ", so what remains is the bare value.
        for (const std::string& line : DumpClassesRoot())
            if (line.starts_with(kEntry + ": Product = "))
                return line.substr(kEntry.size() + 12);
        return "(none)";
    }
};

TEST_F(ClassRegistrationTest, RegistrationWritesOneEntryAndUnregistrationRemovesAll) {
    std::string path = PlaceModule("a");
    std::ofstream(m_dir.File("a/DLLPROD.TXT")) << "Acme Viewer\n";
    HMODULE hModule = LoadLibraryA(path.c_str());
    ASSERT_EQ(OKURegisterClass(kServerClass, hModule), S_OK);
    // Registering a class that is already there must succeed too.
    ASSERT_EQ(OKURegisterClass(kServerClass, hModule), S_OK);
    // "@" marks the key's default value, the module path. The two parent keys are listed because
    // registration creates them in an empty registry, and unregistration must remove them again.
    EXPECT_EQ(DumpClassesRoot(),
              (Lines{"OKUComCreate", "OKUComCreate\\Classes", kEntry, kEntry + ": @ = " + path,
                     kEntry + ": Product = Acme Viewer"}));

    EXPECT_EQ(OKUUnregisterClass(kServerClass, hModule), S_OK);
    EXPECT_EQ(DumpClassesRoot(), Lines{});
    // Unregistering a class that has no entry counts as success.
    EXPECT_EQ(OKUUnregisterClass(kServerClass, hModule), S_OK);
    FreeLibrary(hModule);

    // A handle that belongs to no loaded module is refused before anything is written.
    EXPECT_EQ(OKURegisterClass(kServerClass, HMODULE{0x7FFFFFFFu}), E_INVALIDARG);
    EXPECT_EQ(DumpClassesRoot(), Lines{});
}

TEST_F(ClassRegistrationTest, RefusingRegistryFailsAndChangesNothing) {
    HMODULE hModule = LoadLibraryA(OKU_TEST_NOEXPORT);
    ASSERT_EQ(OKURegisterClass(kServerClass, hModule), S_OK);
    const Lines before = DumpClassesRoot();
    // Reopens the same database read-only, so both calls reach a registry that holds the entry but
    // refuses changes.
    RegSetDatabasePathEx(m_dir.File("registry.db").c_str(), REG_DATABASE_READ_ONLY);
    EXPECT_EQ(OKURegisterClass(kServerClass, hModule), REGDB_E_WRITEREGDB);
    EXPECT_EQ(OKUUnregisterClass(kServerClass, hModule), REGDB_E_WRITEREGDB);
    RegSetDatabasePath(m_dir.File("registry.db").c_str());
    EXPECT_EQ(DumpClassesRoot(), before);
    FreeLibrary(hModule);
}

// The module's own registration follows the same rule (tests/server): a name longer
// than the module takes is refused, and a name that is not UTF-8 is spelt as there.
TEST_F(ClassRegistrationTest, ProductKeyFollowsTheModulesOwnRule) {
    // Names of up to 1023 bytes are accepted; 1024 is the first length refused, whether from the
    // variable or the file.
    const HRESULT refused = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    const std::string overlong(1024, 'd');
    // The variable wins over the file, but an empty one counts as unset. Only the file's first
    // line is used, without its line end, so "\nAcme\n" gives an empty name and falls back to
    // "CLSID". The single byte E9 is not valid UTF-8 and is stored as C3 A9, which is "é".
    struct Case {
        const char* developer;           // OKU_DEVELOPER_ENV, or null for unset
        std::optional<std::string> file; // "DLLPROD.TXT"
        std::string expected;
        HRESULT hr = S_OK;
    } cases[] = {
        {nullptr, std::nullopt, "CLSID"},
        {nullptr, "", "CLSID"},
        {nullptr, "\nAcme\n", "CLSID"},
        {nullptr, "Acme\r\nsecond line\n", "Acme"},
        {nullptr, "Acme", "Acme"},
        {"Dev\\Key", "Acme\n", "Dev\\Key"},
        {"", "Acme\n", "Acme"},
        {nullptr, "Caf\xE9\n", "Caf\xC3\xA9"},
        {nullptr, std::string(1023, 'x') + "\n", std::string(1023, 'x')},
        {nullptr, std::string(2000, 'x'), "(none)", refused},
        {overlong.c_str(), "Acme\n", "(none)", refused},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string folder = "case" + std::to_string(i);
        std::string path = PlaceModule(folder);
        if (c.file)
            std::ofstream(m_dir.File(folder + "/DLLPROD.TXT")) << *c.file;
        // The environment belongs to the whole process, so each case must set or clear the
        // variable itself, or it would inherit the previous case's value.
        if (c.developer)
            setenv("OKU_DEVELOPER_ENV", c.developer, 1);
        else
            unsetenv("OKU_DEVELOPER_ENV");
        EXPECT_EQ(RegisteredProduct(path, c.hr), c.expected) << "case " << i;
    }
    // Clears the variable for the check below and for later tests.
    unsetenv("OKU_DEVELOPER_ENV");
    // The folder name, its slash and "DLLPROD.TXT" make 252 bytes, and the temporary folder in
    // front takes the path over 260. Registration still succeeds, but with the fallback name.
    std::string deep(240, 'd');
    std::string path = PlaceModule(deep);
    std::ofstream(m_dir.File(deep + "/DLLPROD.TXT")) << "Acme\n";
    EXPECT_EQ(RegisteredProduct(path), "CLSID") << "a path beyond 260 bytes is not read";
}

} // namespace
