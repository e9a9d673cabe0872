// The stored-defaults load with arbitrary bytes as the stored value.
#include "navigation/Gyrospect.h"
#include "platform/registry/Registry.h"
#include "settings/UserStore.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One global store, installed before the first input, hands the fuzzer's bytes over as a
// REG_BINARY value whatever key or name is asked for. Each input repoints it before a fresh object
// loads its defaults.
class BytesStore final : public IUserStore {
public:
    bool ReadValue(LPCSTR, LPCSTR, DWORD* pdwType, BYTE* pData, DWORD* pcbData) override {
        // A value larger than the caller's buffer is refused before anything is copied; an empty
        // one succeeds with a count of 0.
        if (m_size > *pcbData)
            return false;
        std::copy(m_data, m_data + m_size, pData);
        *pcbData = static_cast<DWORD>(m_size);
        *pdwType = REG_BINARY;
        return true;
    }
    bool WriteValue(LPCSTR, LPCSTR, DWORD, const BYTE*, DWORD) override { return false; }

    // Borrowed from the fuzzer, and replaced on each input.
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

BytesStore g_store;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("OKU_REG_ROOT");
    SetUserStore(&g_store);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_store.m_data = data;
    g_store.m_size = size;
    auto* object = new Gyrospect(nullptr);
    object->InternalAddRef();
    object->LoadStoredDefaults();
    object->InternalRelease();
    return 0;
}
