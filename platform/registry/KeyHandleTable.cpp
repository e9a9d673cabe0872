/*
 * Hands out numbers for open keys and turns them back into key ids. The hive handles are answered
 * from constants and never enter the map; the map and the counter are shared between threads under
 * one mutex.
 */
#include "KeyHandleTable.h"

#include "Database.h"
#include "Registry.h"

namespace gyro::registry {

namespace {

// Values from here up are the predefined hive handles.
constexpr std::uint32_t kFirstPredefined = 0x80000000u;

} // namespace

bool CKeyHandleTable::IsHive(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER;
}

bool CKeyHandleTable::Resolve(HKEY hKey, std::int64_t* pKeyId) const {
    if (hKey == HKEY_CLASSES_ROOT) {
        *pKeyId = kClassesRootId;
        return true;
    }
    if (hKey == HKEY_CURRENT_USER) {
        *pKeyId = kCurrentUserId;
        return true;
    }
    std::lock_guard lock(m_mutex);
    auto it = m_mapKeys.find(hKey.value);
    if (it == m_mapKeys.end())
        return false;
    *pKeyId = it->second;
    return true;
}

HKEY CKeyHandleTable::Add(std::int64_t llKeyId) {
    std::lock_guard lock(m_mutex);
    std::uint32_t value = NextValue();
    m_mapKeys.emplace(value, llKeyId);
    return HKEY(value);
}

bool CKeyHandleTable::Remove(HKEY hKey) {
    if (IsHive(hKey))
        return true;
    std::lock_guard lock(m_mutex);
    // Closing the same handle twice gives false the second time.
    return m_mapKeys.erase(hKey.value) != 0;
}

void CKeyHandleTable::Clear() {
    std::lock_guard lock(m_mutex);
    m_mapKeys.clear();
}

// The caller holds m_mutex, which cannot be locked again here. Values run from 1 to 0x7FFFFFFF and
// then start over at 1, skipping those still open; 0 is never given out.
std::uint32_t CKeyHandleTable::NextValue() {
    do {
        m_dwNext = m_dwNext + 1 >= kFirstPredefined ? 1 : m_dwNext + 1;
    } while (m_mapKeys.contains(m_dwNext));
    return m_dwNext;
}

} // namespace gyro::registry
