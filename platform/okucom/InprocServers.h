// The server modules loaded to create objects, kept loaded until they report that
// they can be unloaded.
#pragma once

#include "platform/com/Unknown.h"

#include <mutex>
#include <string>
#include <vector>

namespace gyro::okucom {

class InprocServers {
public:
    static InprocServers& Instance();

    // Loads the module at path and asks its DllGetClassObject for the class object.
    HRESULT GetClassObject(const std::string& path, REFCLSID rclsid, REFIID riid, void** ppv);
    // Frees each module whose DllCanUnloadNow answers S_OK.
    void FreeUnused();

private:
    InprocServers() = default;
    ~InprocServers() = default;
    void Keep(HMODULE hModule) noexcept;

    std::mutex m_mutex;
    std::vector<HMODULE> m_modules;
};

} // namespace gyro::okucom
