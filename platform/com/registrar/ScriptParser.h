// Parses a whole registration script, making the replacements, before anything is
// applied: a script either parses completely or is refused.
#pragma once

#include "ScriptTree.h"

#include <map>
#include <string>
#include <string_view>

namespace gyro::registrar {

// Replacement texts (UTF-8) by parameter name, the names folded to lower case.
using Replacements = std::map<std::string, std::string>;

// Lower-cases A-Z only, as names and keywords compare.
std::string FoldName(std::string_view text);

inline constexpr std::size_t kMaxScriptSize = std::size_t{1} << 20;
// Bounds what replacements can make of a script of that size.
inline constexpr std::size_t kMaxExpandedSize = std::size_t{16} << 20;
// How deep keys may nest below a root.
inline constexpr int kMaxDepth = 64;

// False when the script does not parse; pError then says where and why.
bool ParseScript(std::string_view text, const Replacements& replacements, Script* pScript,
                 std::string* pError);

} // namespace gyro::registrar
