// The check every file the viewer reads goes through before it is opened: models and
// sessions alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gyro::host {

// Why the path cannot be read as a file, in plain words, if it cannot: it does not
// exist, is a folder, is a device or a pipe (whose reading may never end, or never
// begin), or is empty. Otherwise size is the file's size.
std::optional<std::string> CheckInputFile(const std::filesystem::path& path, std::uint64_t& size);

} // namespace gyro::host
