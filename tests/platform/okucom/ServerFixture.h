// A temporary registry, and the test server module's class.
#pragma once

#include "Counting.h"
#include "RegistryFixture.h"
#include "platform/com/ComPtr.h"
#include "platform/module/Module.h"
#include "platform/okucom/OKUComCreate.h"

#include <cstdlib>

namespace gyro::test {

// The server module defines the same id for itself. If the two differ, its DllGetClassObject
// answers CLASS_E_CLASSNOTAVAILABLE.
inline constexpr CLSID kServerClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000D1}");

// Writes one string value under HKEY_CLASSES_ROOT, creating the key if needed; a null name sets
// the key's default value. It returns void because the ASSERT macros need that.
inline void SetClassesString(const std::string& key, LPCSTR name, const std::string& value) {
    HKEY hKey;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &hKey, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value counts the terminating zero, hence the 1 added.
    ASSERT_EQ(RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
}

inline void SetInprocServer(const std::string& product, REFCLSID rclsid, const std::string& path) {
    SetClassesString(product + "\\" + GuidToString(rclsid) + "\\InprocServer32", nullptr, path);
}

inline HRESULT CreateProbe(REFCLSID rclsid, ComPtr<IProbe>* pProbe) {
    return OKUCoCreateInstance(rclsid, nullptr, CLSCTX_INPROC_SERVER, IID_IProbe,
                               pProbe->ReleaseAndGetVoidAddress());
}

// The server's count of objects created since it was loaded; -1 when it cannot load.
inline int ServerCreatedSinceLoad() {
    // The load and the free balance, so asking does not change whether the module stays. If it was
    // not loaded, a fresh copy answers 0.
    HMODULE hModule = LoadLibraryA(OKU_TEST_SERVER);
    auto created = reinterpret_cast<int (*)()>(GetProcAddress(hModule, "OkuTestServerCreated"));
    int count = created ? created() : -1;
    FreeLibrary(hModule);
    return count;
}

class ServerTest : public RegistryTest {
protected:
    ServerTest() { unsetenv("OKU_DEVELOPER_ENV"); }
    // Runs after the test's own pointers are gone and before the base class is torn down, so
    // modules left idle can be unloaded here.
    ~ServerTest() override {
        OKUFreeUnusedLibraries();
        unsetenv("OKU_DEVELOPER_ENV");
    }
};

} // namespace gyro::test
