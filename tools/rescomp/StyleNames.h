// The named window, control and dialog style bits a script may combine with '|'.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rescomp {

std::optional<std::uint32_t> StyleValue(const std::string& strName);

} // namespace rescomp
