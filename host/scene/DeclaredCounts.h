// Formats whose header gives the number of elements that follow (PLY, OFF) are read by
// allocating for that number first, so a header that promises more than the file holds
// is refused before it is read. The headers are read as their readers read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gyro::host {

inline constexpr const char* kDeclaresTooMany =
    "the file is cut short or damaged: its header declares more than the file holds";

// The reason to refuse the file, in plain words, when its header declares more elements
// than its fileSize bytes could hold, or (PLY) its header or body is one the reader would
// read past its buffers or allocate gigabytes for (see PlyHeader.h and PlyLists.h); none
// for other files and for headers that keep to the size.
std::optional<std::string> CheckDeclaredCounts(const std::filesystem::path& path,
                                               std::uint64_t fileSize);

} // namespace gyro::host
