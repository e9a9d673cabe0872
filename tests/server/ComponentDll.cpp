/*
 * Loads the component file with LoadLibraryA and reaches it only through exports looked up by
 * name. The four export wrappers repeat the lookup on every call and answer E_FAIL when it finds
 * nothing, after Export has recorded a test failure. Create goes the way a host does, from the
 * class object to CreateInstance. The module is held until Unload or the destructor, so objects
 * made by it have to be released before then.
 */
#include "ComponentDll.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace gyro::test {

ComponentDll::ComponentDll(const std::string& path) : m_hModule(LoadLibraryA(path.c_str())) {
    EXPECT_TRUE(m_hModule) << "cannot load " << path << ", error " << GetLastError();
}

ComponentDll::~ComponentDll() {
    Unload();
}

void ComponentDll::Unload() {
    // Resetting the handle below makes a second call do nothing, so a test may unload early and
    // still leave the destructor to run.
    if (m_hModule)
        FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

std::string ComponentDll::Path() const {
    char path[4096];
    DWORD n = GetModuleFileNameA(m_hModule, path, sizeof path);
    return std::string(path, n);
}

void* ComponentDll::Export(const char* name) const {
    void* fn = m_hModule ? GetProcAddress(m_hModule, name) : nullptr;
    EXPECT_TRUE(fn) << "missing export " << name;
    return fn;
}

HRESULT ComponentDll::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
    auto fn = reinterpret_cast<DllGetClassObjectFn>(Export("DllGetClassObject"));
    return fn ? fn(clsid, riid, ppv) : E_FAIL;
}

HRESULT ComponentDll::CanUnloadNow() const {
    auto fn = reinterpret_cast<DllCanUnloadNowFn>(Export("DllCanUnloadNow"));
    return fn ? fn() : E_FAIL;
}

HRESULT ComponentDll::Register() const {
    auto fn = reinterpret_cast<DllRegisterServerFn>(Export("DllRegisterServer"));
    return fn ? fn() : E_FAIL;
}

HRESULT ComponentDll::Unregister() const {
    auto fn = reinterpret_cast<DllUnregisterServerFn>(Export("DllUnregisterServer"));
    return fn ? fn() : E_FAIL;
}

HRESULT ComponentDll::Create(REFIID riid, void** ppv, IUnknown* pOuter) const {
    ComPtr<IClassFactory> factory;
    HRESULT hr =
        GetClassObject(CLSID_Gyrospect, IID_IClassFactory, factory.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    // The factory reference ends with this call, so the caller is left with the new object's
    // reference alone.
    return factory->CreateInstance(pOuter, riid, ppv);
}

std::string BuiltComponentPath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Gyrospect.dll")
        .string();
}

std::string CopyComponentTo(const std::string& folder) {
    std::filesystem::path target = std::filesystem::path(folder) / "Gyrospect.dll";
    std::filesystem::copy_file(BuiltComponentPath(), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

} // namespace gyro::test
