// The viewer's loading of the component: a component it cannot create is reported with
// the file and what is wrong with it, and a component whose product name is not UTF-8
// is created once it registered itself.
#include "host/app/ComponentLoader.h"
#include "TempDir.h"
#include "include/gyrospect/Gyrospect.h"
#include "platform/module/Module.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace gyro::app {
namespace {

namespace fs = std::filesystem;

const std::string kServerKey = "CLSID\\{02871491-5ED0-11D2-AEDB-00E02914DF89}\\InprocServer32";

fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

class ComponentLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("OKU_DEVELOPER_ENV");
        RegSetDatabasePath(m_dir.File("registry.db").c_str());
    }
    void TearDown() override { RegSetDatabasePath(nullptr); }

    void NameServer(const std::string& path) {
        HKEY hKey;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, kServerKey.c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
        RegCloseKey(hKey);
    }

    // A copy of the component in a folder of its own, first cut to cbKeep bytes.
    std::string CopyComponent(const std::string& folder, std::uintmax_t cbKeep = 0) {
        fs::create_directories(m_dir.Path() / folder);
        std::string path = m_dir.File(folder + "/Gyrospect.dll");
        fs::copy_file(BinFolder() / ComponentLoader::kComponentFile, path);
        if (cbKeep)
            fs::resize_file(path, cbKeep);
        return path;
    }

    test::TempDir m_dir;
};

TEST_F(ComponentLoaderTest, AComponentThatCannotBeCreatedIsReportedWithTheReason) {
    const std::string cut = CopyComponent("cut", 1000);
    const std::string noClass = (BinFolder() / "libgyro_com.so").string();
    struct Case {
        std::string server;
        HRESULT hr;
        std::string error;
    } cases[] = {
        {cut, HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT),
         cut + " is no loadable module (damaged or cut short) (0x800700C1)"},
        {noClass, CLASS_E_CLASSNOTAVAILABLE, noClass + " does not provide its class (0x80040111)"},
    };
    for (const Case& c : cases) {
        NameServer(c.server);
        ComponentLoader loader;
        ComPtr<IUnknown> pObject;
        std::string strError;
        EXPECT_EQ(loader.CreateNavigationObject(&pObject, strError), c.hr) << c.server;
        EXPECT_FALSE(pObject);
        EXPECT_EQ(strError, "cannot create the navigation component: " + c.error);
    }
}

// The registration script wrote the product key through UTF-16 while the creation library
// looked up the line's own bytes: the viewer could not create the component at all.
TEST_F(ComponentLoaderTest, AComponentWhoseProductLineIsLatin1IsCreated) {
    const std::string path = CopyComponent("latin1");
    std::ofstream(m_dir.File("latin1/DLLPROD.TXT"), std::ios::binary) << "Caf\xE9 Viewer\n";
    HMODULE hComponent = LoadLibraryA(path.c_str());
    ASSERT_TRUE(hComponent);
    auto pfnRegister =
        reinterpret_cast<DllRegisterServerFn>(GetProcAddress(hComponent, "DllRegisterServer"));
    ASSERT_TRUE(pfnRegister);
    ASSERT_EQ(pfnRegister(), S_OK);
    {
        ComponentLoader loader;
        ComPtr<IUnknown> pObject;
        std::string strError;
        EXPECT_EQ(loader.CreateNavigationObject(&pObject, strError), S_OK) << strError;
        EXPECT_TRUE(pObject);
        EXPECT_EQ(loader.RegistrationNotice(), "") << "created from the copy, not the build";
    }
    FreeLibrary(hComponent);
}

} // namespace
} // namespace gyro::app
