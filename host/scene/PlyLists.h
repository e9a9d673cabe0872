// The lengths of the lists in a PLY body (a face's corners): the reader allocates for
// each list by its stated length before it reads it, so a length that no face could
// have is refused before the file is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gyro::host {

// The longest list a face may have; the reader refuses longer ones only once it has
// allocated for them.
inline constexpr std::uint64_t kMaxListLength = 0x7fff;

// The reason to refuse the PLY file whose header, up to and with its end_header line, is
// header, in plain words: a header line that is not PLY, an element the reader cannot
// read past, or a list longer than kMaxListLength. Binary lists whose length type cannot
// reach that are not read.
std::optional<std::string> CheckPlyLists(const std::filesystem::path& path,
                                         std::string_view header);

} // namespace gyro::host
