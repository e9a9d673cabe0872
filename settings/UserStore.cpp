/*
 * Serves per-user values from HKEY_CURRENT_USER unless a replacement store is set.
 * CurrentUserStore loads the shared atomic pointer on each call, so a replacement takes effect at
 * the next call.
 */
#include "settings/UserStore.h"

#include "platform/registry/Registry.h"

#include <atomic>

namespace {

class RegistryUserStore final : public IUserStore {
public:
    bool ReadValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD* pdwType, BYTE* pData,
                   DWORD* pcbData) override {
        HKEY hKey;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, szKeyPath, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
            return false;
        LONG lResult = RegQueryValueExA(hKey, szValueName, nullptr, pdwType, pData, pcbData);
        RegCloseKey(hKey);
        return lResult == ERROR_SUCCESS;
    }

    bool WriteValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD dwType, const BYTE* pData,
                    DWORD cbData) override {
        HKEY hKey;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, szKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
            return false;
        RegSetValueExA(hKey, szValueName, 0, dwType, pData, cbData);
        RegCloseKey(hKey);
        return true;
    }
};

RegistryUserStore g_registryStore;
// Null stands for the registry store. The pointer is not owned, so a replacement must stay alive
// while it is set.
std::atomic<IUserStore*> g_pStore{nullptr};

} // namespace

IUserStore& CurrentUserStore() {
    IUserStore* pStore = g_pStore.load();
    return pStore ? *pStore : g_registryStore;
}

// The registry store comes back by address, not as null, so a caller can pass the result straight
// back to restore it.
IUserStore* SetUserStore(IUserStore* pStore) {
    IUserStore* pPrevious = g_pStore.exchange(pStore);
    return pPrevious ? pPrevious : &g_registryStore;
}
