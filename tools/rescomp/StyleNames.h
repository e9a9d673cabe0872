// The named window, control and dialog style bits a script may combine with '|', taken
// from the window system's vocabulary (platform/win/ControlDefs.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rescomp {

std::optional<std::uint32_t> StyleValue(const std::string& strName);

} // namespace rescomp
