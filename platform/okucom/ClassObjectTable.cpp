#include "ClassObjectTable.h"

#include <algorithm>

namespace gyro::okucom {

ClassObjectTable& ClassObjectTable::Instance() {
    static ClassObjectTable table;
    return table;
}

// Registrations still in force at exit are not released: the modules that
// implement those objects may already be unloaded.
ClassObjectTable::~ClassObjectTable() {
    for (auto& entry : m_entries)
        (void)entry.pObject.Detach();
}

DWORD ClassObjectTable::Register(REFCLSID rclsid, IUnknown* pObject) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({rclsid, NextCookie(), ComPtr<IUnknown>(pObject)});
    return m_entries.back().dwCookie;
}

ComPtr<IUnknown> ClassObjectTable::Revoke(DWORD dwCookie) {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.dwCookie == dwCookie; });
    if (it == m_entries.end())
        return nullptr;
    ComPtr<IUnknown> released = std::move(it->pObject);
    m_entries.erase(it);
    return released;
}

ComPtr<IUnknown> ClassObjectTable::Find(REFCLSID rclsid) const {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.rbegin(), m_entries.rend(),
                           [&](const Entry& e) { return e.clsid == rclsid; });
    return it == m_entries.rend() ? nullptr : it->pObject;
}

// Cookies are unique among live registrations and never 0, even after wrapping.
DWORD ClassObjectTable::NextCookie() {
    auto inUse = [this](DWORD c) {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [c](const Entry& e) { return e.dwCookie == c; });
    };
    do
        ++m_dwLastCookie;
    while (m_dwLastCookie == 0 || inUse(m_dwLastCookie));
    return m_dwLastCookie;
}

} // namespace gyro::okucom
