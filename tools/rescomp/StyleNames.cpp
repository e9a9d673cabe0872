/*
 * Looks up a style's value by its exact, case-sensitive name in a map built on the first call; an
 * unknown name gives nullopt.
 */
#include "StyleNames.h"

#include "platform/win/ControlDefs.h"

#include <map>

namespace rescomp {

std::optional<std::uint32_t> StyleValue(const std::string& strName) {
#define GYRO_STYLE_ENTRY(name, value) {#name, name},
    static const std::map<std::string, std::uint32_t> names = {GYRO_ALL_STYLES(GYRO_STYLE_ENTRY)};
#undef GYRO_STYLE_ENTRY
    auto it = names.find(strName);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

} // namespace rescomp
