// Class ids that hosts map to the id a class is looked up by.
#pragma once

#include "platform/com/Guid.h"

#include <mutex>
#include <optional>
#include <unordered_map>

namespace gyro::okucom {

class ReferenceGuidMap {
public:
    static ReferenceGuidMap& Instance();

    // Mapping to GUID_NULL removes the mapping of `from`.
    void Map(REFCLSID from, REFCLSID to);
    std::optional<CLSID> Find(REFCLSID requested) const;

private:
    ReferenceGuidMap() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<CLSID, CLSID> m_map;
};

} // namespace gyro::okucom
