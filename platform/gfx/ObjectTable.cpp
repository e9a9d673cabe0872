/*
 * Hands out handle values from a rising counter and maps each to a shared object. Removing a value
 * drops just the table's reference, so an object obtained through FindShared can outlive its
 * handle.
 */
#include "platform/gfx/ObjectTable.h"

namespace gyro::gfx {

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

std::uint32_t ObjectTable::Add(std::shared_ptr<GdiObject> object) {
    std::uint32_t value = m_uNext++;
    m_objects.emplace(value, std::move(object));
    return value;
}

bool ObjectTable::Remove(std::uint32_t uValue) {
    return m_objects.erase(uValue) != 0;
}

GdiObject* ObjectTable::Find(std::uint32_t uValue) const {
    auto it = m_objects.find(uValue);
    return it == m_objects.end() ? nullptr : it->second.get();
}

std::shared_ptr<GdiObject> ObjectTable::FindShared(std::uint32_t uValue) const {
    auto it = m_objects.find(uValue);
    return it == m_objects.end() ? nullptr : it->second;
}

} // namespace gyro::gfx
