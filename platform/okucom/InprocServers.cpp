#include "InprocServers.h"

#include "platform/module/Module.h"

#include <algorithm>
#include <new>

namespace gyro::okucom {

// Modules still loaded at exit stay loaded: freeing them then would run their
// shutdown after objects of theirs may be gone already.
InprocServers& InprocServers::Instance() {
    static InprocServers servers;
    return servers;
}

HRESULT InprocServers::GetClassObject(const std::string& path, REFCLSID rclsid, REFIID riid,
                                      void** ppv) {
    HMODULE hModule = LoadLibraryA(path.c_str());
    if (!hModule) {
        DWORD err = GetLastError();
        return HRESULT_FROM_WIN32(err ? static_cast<LONG>(err) : ERROR_MOD_NOT_FOUND);
    }
    auto getClassObject =
        reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(hModule, "DllGetClassObject"));
    if (!getClassObject) {
        FreeLibrary(hModule);
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    HRESULT hr = getClassObject(rclsid, riid, ppv);
    Keep(hModule);
    return hr;
}

// One load per module is kept; a module already kept gives back the extra load. When
// the list cannot grow the module simply stays loaded, since objects may use it.
void InprocServers::Keep(HMODULE hModule) noexcept {
    std::unique_lock lock(m_mutex);
    if (std::find(m_modules.begin(), m_modules.end(), hModule) != m_modules.end()) {
        lock.unlock();
        FreeLibrary(hModule);
        return;
    }
    try {
        m_modules.push_back(hModule);
    } catch (const std::bad_alloc&) {
    }
}

void InprocServers::FreeUnused() {
    std::vector<HMODULE> modules;
    {
        std::lock_guard lock(m_mutex);
        modules.swap(m_modules);
    }
    std::vector<HMODULE> kept;
    for (HMODULE hModule : modules) {
        auto canUnload =
            reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(hModule, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK)
            FreeLibrary(hModule);
        else
            kept.push_back(hModule);
    }
    std::lock_guard lock(m_mutex);
    m_modules.insert(m_modules.end(), kept.begin(), kept.end());
}

} // namespace gyro::okucom
