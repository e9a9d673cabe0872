// Keys and values as rows: a key is found by walking its path name by name from a
// parent id, so no name can reach outside the key it is looked up in.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace gyro::registry {

class CDatabase;

using KeyNames = std::vector<std::string_view>;
using ValueReader = std::function<LONG(DWORD dwType, std::span<const BYTE> data)>;
using NameReader = std::function<LONG(std::string_view name)>;
using EnumValueReader =
    std::function<LONG(std::string_view name, DWORD dwType, std::span<const BYTE> data)>;

class CRegistryStore {
public:
    explicit CRegistryStore(CDatabase& db) : m_db(db) {}

    // ERROR_KEY_DELETED when no key has this id any more.
    LONG CheckKey(std::int64_t llKey);
    LONG FindKey(std::int64_t llParent, const KeyNames& names, std::int64_t* pKey);
    LONG CreateKey(std::int64_t llParent, const KeyNames& names, std::int64_t* pKey,
                   bool* pCreated);
    // ERROR_ACCESS_DENIED for a key with subkeys or a hive.
    LONG DeleteKey(std::int64_t llKey);
    // Deletes the key with everything below it; with bKeepKey (always for a hive) the
    // key itself stays, emptied of subkeys and values.
    LONG DeleteTree(std::int64_t llKey, bool bKeepKey);

    LONG SetValue(std::int64_t llKey, std::string_view name, DWORD dwType,
                  std::span<const BYTE> data);
    // Hands the stored value to the reader and returns its result.
    LONG ReadValue(std::int64_t llKey, std::string_view name, const ValueReader& reader);
    LONG DeleteValue(std::int64_t llKey, std::string_view name);

    // Subkeys and values in the order of their folded names; ERROR_NO_MORE_ITEMS past
    // the last.
    LONG SubKeyAt(std::int64_t llKey, DWORD dwIndex, const NameReader& reader);
    LONG ValueAt(std::int64_t llKey, DWORD dwIndex, const EnumValueReader& reader);

private:
    LONG FindChild(std::int64_t llParent, std::string_view name, std::int64_t* pKey);
    LONG InsertChild(std::int64_t llParent, std::string_view name, std::int64_t* pKey);

    CDatabase& m_db;
};

} // namespace gyro::registry
