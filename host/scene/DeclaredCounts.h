// Formats whose header gives the number of elements that follow (PLY, OFF) are read by
// allocating for that number first, so a header that promises more than the file holds
// is refused before it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gyro::host {

// The reason to refuse the file, in plain words, when its header declares more elements than its
// fileSize bytes could hold, a PLY header has no end or a PLY face more corners than a
// model can have; none for other files and for headers that keep to the size.
std::optional<std::string> CheckDeclaredCounts(const std::filesystem::path& path,
                                               std::uint64_t fileSize);

} // namespace gyro::host
