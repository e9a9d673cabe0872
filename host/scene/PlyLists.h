// The lengths of the lists in a PLY body (a face's corners): the reader allocates for
// each list by its stated length before it reads it, so a length that no face could
// have, or lists longer together than the file, are refused before the file is read.
#pragma once

#include "PlyHeader.h"
#include "PlyStream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gyro::host {

// The longest list a face may have; the reader refuses longer ones only once it has
// allocated for them.
inline constexpr std::uint64_t kMaxListLength = 0x7fff;

// The reason to refuse the PLY body that stream is at the start of, in plain words. Text
// bodies are read as the reader reads them, line by line and value by value; as the
// reader takes a list's length from wherever it stands in a line, any value it would not
// read whole before the last list of a line is refused, and so is a line or a file that
// ends before it. Binary bodies are read where a length can exceed kMaxListLength: where
// it has more than 16 bits or a sign.
std::optional<std::string> CheckPlyLists(PlyStream& stream, const PlyLayout& layout,
                                         std::uint64_t fileSize);

} // namespace gyro::host
