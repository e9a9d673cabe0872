// A PLY header as the PLY reader reads it: the magic, the format, the elements with their
// properties, and the reasons to refuse a header before the reader sees it.
#pragma once

#include "PlyStream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gyro::host {

// How a text body writes a value: the reader reads each kind its own way.
enum class PlyNumber { kUnsigned, kSigned, kFloat };

struct PlyProperty {
    std::string name;
    int iSize = 0;       // bytes of a value, or of a list's items
    int iLengthSize = 0; // bytes of a list's length; 0 for a single value
    bool bSignedLength = false;
    PlyNumber number = PlyNumber::kFloat; // of a value, or of a list's items

    bool IsList() const { return iLengthSize > 0; }
};

struct PlyElement {
    std::string name;
    std::uint64_t count = 0;
    std::vector<PlyProperty> properties;

    bool HasList() const;
};

struct PlyLayout {
    enum class Format { kAscii, kLittleEndian, kBigEndian } format = Format::kAscii;
    std::vector<PlyElement> elements;
};

// Whether the PLY reader takes a file whose first line (as PlyStream reads it) is
// firstLine for PLY: it begins with "ply" in any case.
bool IsPlyMagic(std::string_view firstLine);

// Reads the header after the magic line from stream, leaving it at the body's first line.
// The layout, or the reason to refuse the file in plain words: a header without an end,
// one that declares more elements than the fileSize bytes could hold, a line that is not
// PLY, an element declared twice, an element the reader cannot read past, or faces the
// reader cannot read.
std::variant<PlyLayout, std::string> ReadPlyHeader(PlyStream& stream, std::uint64_t fileSize);

} // namespace gyro::host
