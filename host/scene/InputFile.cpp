/*
 * Sorts out paths that cannot be read as a file, asking only the file system and never opening the
 * path.
 */
#include "InputFile.h"

namespace gyro::host {

std::optional<std::string> CheckInputFile(const std::filesystem::path& path, std::uint64_t& size) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before the error code, which can be set for a missing path too and would give the
    // system's wording.
    if (status.type() == std::filesystem::file_type::not_found)
        return "the file does not exist";
    if (ec)
        return ec.message();
    if (std::filesystem::is_directory(status))
        return "it is a folder, not a file";
    if (!std::filesystem::is_regular_file(status))
        return "it is a device or a pipe, not a file";
    size = std::filesystem::file_size(path, ec);
    if (ec)
        return ec.message();
    if (size == 0)
        return "the file is empty";
    return std::nullopt;
}

} // namespace gyro::host
