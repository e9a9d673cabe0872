/*
 * Keeps one process-wide table of class id replacements behind a mutex. Find takes a single step:
 * with A mapped to B and B to C, finding A gives B.
 */
#include "ReferenceGuidMap.h"

namespace gyro::okucom {

ReferenceGuidMap& ReferenceGuidMap::Instance() {
    static ReferenceGuidMap map;
    return map;
}

void ReferenceGuidMap::Map(REFCLSID from, REFCLSID to) {
    std::lock_guard lock(m_mutex);
    if (to == GUID_NULL)
        m_map.erase(from);
    else
        m_map.insert_or_assign(from, to);
}

std::optional<CLSID> ReferenceGuidMap::Find(REFCLSID requested) const {
    std::lock_guard lock(m_mutex);
    auto it = m_map.find(requested);
    if (it == m_map.end())
        return std::nullopt;
    return it->second;
}

} // namespace gyro::okucom
