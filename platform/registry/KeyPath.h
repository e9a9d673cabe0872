// Key paths and names: splitting a path into names, ASCII case folding, and the
// limits every key and value name is checked against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gyro::registry {

inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxValueNameLength = 16383;
inline constexpr std::size_t kMaxValueSize = std::size_t{1} << 20;

// Lower-cases A-Z only, so names compare the same whatever the locale.
std::string FoldName(std::string_view name);

// Splits at runs of backslashes, ignoring leading and trailing ones. False when a
// name is longer than kMaxKeyNameLength.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>* pNames);

} // namespace gyro::registry
