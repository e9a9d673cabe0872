// The open key handles: 32-bit values naming keys by their id. The two hive handles
// are always valid; closed values are not handed out again until the counter wraps.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace gyro::registry {

class CKeyHandleTable {
public:
    // The key id behind a handle; false for a handle that is not open.
    bool Resolve(HKEY hKey, std::int64_t* pKeyId) const;
    HKEY Add(std::int64_t llKeyId);
    // Closing a hive handle succeeds and changes nothing.
    bool Remove(HKEY hKey);
    void Clear();

private:
    static bool IsHive(HKEY hKey);
    std::uint32_t NextValue();

    mutable std::mutex m_mutex;
    std::unordered_map<std::uint32_t, std::int64_t> m_mapKeys;
    std::uint32_t m_dwNext = 0;
};

} // namespace gyro::registry
