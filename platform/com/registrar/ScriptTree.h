// A parsed registration script: per hive, keys with their flags, default values,
// named values and subkeys, with every replacement already made.
#pragma once

#include "platform/com/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro::registrar {

enum class KeyFlag {
    None,        // created at registration, removed whole at unregistration
    NoRemove,    // kept at unregistration; its listed values and children are removed
    ForceRemove, // deleted whole before it is created; removed whole at unregistration
    Delete,      // deleted at registration; left alone at unregistration
};

struct ScriptValue {
    DWORD dwType = 0;
    std::vector<BYTE> data;
};

struct ScriptNamedValue {
    std::string strName;
    ScriptValue value;
};

struct ScriptKey;

struct ScriptBody {
    std::vector<ScriptNamedValue> values;
    std::vector<ScriptKey> children;
};

struct ScriptKey {
    std::string strName;
    KeyFlag flag = KeyFlag::None;
    std::optional<ScriptValue> defaultValue;
    ScriptBody body;
};

struct ScriptRoot {
    HKEY hHive;
    ScriptBody body;
};

using Script = std::vector<ScriptRoot>;

} // namespace gyro::registrar
