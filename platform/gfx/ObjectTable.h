// The one table every graphics handle comes from. Values are never reused, so a
// deleted handle stays invalid; each lookup checks the object's kind.
#pragma once

#include "platform/gfx/Objects.h"

#include <memory>
#include <unordered_map>

namespace gyro::gfx {

class ObjectTable {
public:
    static ObjectTable& Instance();

    std::uint32_t Add(std::shared_ptr<GdiObject> object);
    bool Remove(std::uint32_t uValue);
    GdiObject* Find(std::uint32_t uValue) const;
    std::shared_ptr<GdiObject> FindShared(std::uint32_t uValue) const;

    template <class T> T* Find(std::uint32_t uValue) const {
        GdiObject* object = Find(uValue);
        return object && object->Kind() == T::kKind ? static_cast<T*>(object) : nullptr;
    }
    template <class T> std::shared_ptr<T> FindShared(std::uint32_t uValue) const {
        std::shared_ptr<GdiObject> object = FindShared(uValue);
        if (!object || object->Kind() != T::kKind)
            return nullptr;
        return std::static_pointer_cast<T>(object);
    }

private:
    // Above the small values that window classes use for system colour indexes.
    std::uint32_t m_uNext = 0x1000;
    std::unordered_map<std::uint32_t, std::shared_ptr<GdiObject>> m_objects;
};

// Typed lookups.
template <class T, class H> T* Get(H h) {
    return ObjectTable::Instance().Find<T>(h.value);
}
template <class T, class H> std::shared_ptr<T> GetShared(H h) {
    return ObjectTable::Instance().FindShared<T>(h.value);
}
template <class H, class T> H AddObject(std::shared_ptr<T> object) {
    return H(ObjectTable::Instance().Add(std::move(object)));
}

} // namespace gyro::gfx
