#include "PlyLists.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

namespace gyro::host {

namespace {

using namespace std::string_view_literals;

struct Property {
    int iSize = 0;       // of a value, or of a list's items
    int iLengthSize = 0; // of a list's length; 0 for a single value
    bool bSignedLength = false;
};

struct Element {
    std::string_view name;
    std::uint64_t count = 0;
    std::vector<Property> properties;

    bool HasList() const {
        return std::any_of(properties.begin(), properties.end(),
                           [](const Property& p) { return p.iLengthSize > 0; });
    }
};

struct Layout {
    enum class Format { kAscii, kLittleEndian, kBigEndian } format = Format::kAscii;
    std::vector<Element> elements;
    std::string_view unknownElement; // the first the reader does not read past
    // The line of a word the reader does not know, and whether the header's line at
    // hand comes after it within the same element.
    std::size_t iUnknownLine = 0;
    bool bAfterUnknownLine = false;
};

// The elements the reader reads past correctly; it takes the data of others for faces
// or reads gigabytes of lists out of them.
bool IsKnownElement(std::string_view name) {
    for (std::string_view known : {"vertex", "face", "edge", "tristrips", "material"})
        if (name == known)
            return true;
    return false;
}

// Bytes of a value of the type; 0 for a name that is none.
int TypeSize(std::string_view type) {
    for (auto [name, size] : {std::pair{"char", 1},
                              {"uchar", 1},
                              {"int8", 1},
                              {"uint8", 1},
                              {"short", 2},
                              {"ushort", 2},
                              {"int16", 2},
                              {"uint16", 2},
                              {"int", 4},
                              {"uint", 4},
                              {"int32", 4},
                              {"uint32", 4},
                              {"float", 4},
                              {"float32", 4},
                              {"double", 8},
                              {"float64", 8}})
        if (type == name)
            return size;
    return 0;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t i = line.find_first_not_of(" \t\r"); i < line.size();) {
        std::size_t end = std::min(line.find_first_of(" \t\r", i), line.size());
        words.push_back(line.substr(i, end - i));
        i = line.find_first_not_of(" \t\r", end);
    }
    return words;
}

std::optional<Layout::Format> FormatNamed(std::string_view name) {
    if (name == "ascii")
        return Layout::Format::kAscii;
    if (name == "binary_little_endian")
        return Layout::Format::kLittleEndian;
    if (name == "binary_big_endian")
        return Layout::Format::kBigEndian;
    return std::nullopt;
}

bool IsKeyword(std::string_view word) {
    for (std::string_view keyword :
         {"ply", "format", "comment", "element", "property", "end_header"})
        if (word == keyword)
            return true;
    return false;
}

// Adds what one header line says to the layout; false for a line that is not PLY, as
// the reader does not refuse all of those but reads the body otherwise than it says.
// The reader passes over lines that begin with a word it does not know (exporters write
// their names so), but such a line ends the properties of the element it stands in, so
// it is PLY only where no property follows it in that element.
bool AddLine(const std::vector<std::string_view>& w, std::size_t iLine, Layout& layout) {
    if (w.empty() || w[0] == "comment" || w == std::vector{"ply"sv})
        return true;
    if (!IsKeyword(w[0])) {
        if (!layout.bAfterUnknownLine)
            layout.iUnknownLine = iLine;
        layout.bAfterUnknownLine = true;
        return true;
    }
    if (w[0] != "property")
        layout.bAfterUnknownLine = false;
    if (w == std::vector{"end_header"sv})
        return true;
    if (w.size() == 3 && w[0] == "format") {
        std::optional<Layout::Format> format = FormatNamed(w[1]);
        layout.format = format.value_or(Layout::Format::kAscii);
        return format.has_value();
    }
    if (w.size() == 3 && w[0] == "element") {
        if (layout.unknownElement.empty() && !IsKnownElement(w[1]))
            layout.unknownElement = w[1];
        std::uint64_t count = 0;
        auto [end, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), count);
        layout.elements.push_back({w[1], count, {}});
        return ec == std::errc() && end == w[2].data() + w[2].size();
    }
    if (layout.elements.empty() || w[0] != "property" || layout.bAfterUnknownLine)
        return false;
    if (w.size() == 3) {
        layout.elements.back().properties.push_back({TypeSize(w[1]), 0, false});
        return TypeSize(w[1]) > 0;
    }
    if (w.size() != 5 || w[1] != "list" || TypeSize(w[2]) == 0 || TypeSize(w[3]) == 0)
        return false;
    layout.elements.back().properties.push_back(
        {TypeSize(w[3]), TypeSize(w[2]), w[2].find('u') == std::string_view::npos});
    return true;
}

// What the header says of the body, or the number of its first line that is not PLY.
std::variant<Layout, std::size_t> ParseLayout(std::string_view header) {
    Layout layout;
    std::size_t iLine = 1;
    for (std::size_t begin = 0; begin < header.size(); ++iLine) {
        std::size_t end = std::min(header.find('\n', begin), header.size());
        if (!AddLine(Words(header.substr(begin, end - begin)), iLine, layout))
            return layout.bAfterUnknownLine ? layout.iUnknownLine : iLine;
        begin = end + 1;
    }
    return layout;
}

std::string TooLong(const Element& e, std::uint64_t i) {
    return "the file is damaged: " + std::string(e.name) + " " + std::to_string(i + 1) +
           " has more corners than a model can have";
}

// Reads the body through a buffer; past its end every read fails.
class BodyReader {
public:
    BodyReader(std::FILE* pFile, std::uint64_t offset) : m_pFile(pFile) {
        std::fseek(pFile, long(offset), SEEK_SET);
    }

    bool Skip(std::uint64_t bytes) {
        while (bytes > 0) {
            if (m_next == m_end && !Fill())
                return false;
            std::uint64_t step = std::min<std::uint64_t>(bytes, m_end - m_next);
            m_next += step;
            bytes -= step;
        }
        return true;
    }
    bool Read(unsigned char* p, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            if (m_next == m_end && !Fill())
                return false;
            p[i] = m_buffer[m_next++];
        }
        return true;
    }
    // The next line that holds more than blanks, without its end; false past the body.
    // The view lasts until the next call.
    bool Line(std::string_view& line) {
        while (NextLine(line))
            if (line.find_first_not_of(" \t\r") != std::string_view::npos)
                return true;
        return false;
    }

private:
    bool NextLine(std::string_view& line) {
        if (m_next == m_end && !Fill())
            return false;
        std::size_t n = 0;
        if (FindLineEnd(n)) {
            line = {reinterpret_cast<const char*>(m_buffer.data()) + m_next, n};
            m_next += n + 1;
            return true;
        }
        // The line runs on past the buffer.
        m_line.clear();
        do {
            bool bEnds = FindLineEnd(n);
            m_line.append(reinterpret_cast<const char*>(m_buffer.data()) + m_next, n);
            m_next += bEnds ? n + 1 : n;
            if (bEnds)
                break;
        } while (Fill());
        line = m_line;
        return true;
    }
    // The length of the rest of the buffer's line, and whether the line ends in it.
    bool FindLineEnd(std::size_t& n) const {
        const unsigned char* start = m_buffer.data() + m_next;
        const void* newline = std::memchr(start, '\n', m_end - m_next);
        n = newline ? std::size_t(static_cast<const unsigned char*>(newline) - start)
                    : m_end - m_next;
        return newline != nullptr;
    }

    bool Fill() {
        m_next = 0;
        m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_pFile);
        return m_end > 0;
    }

    std::FILE* m_pFile;
    std::vector<unsigned char> m_buffer = std::vector<unsigned char>(1 << 16);
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    std::string m_line;
};

// The list's length from its bytes in the file's order; the largest value for a
// negative one.
std::uint64_t Length(const unsigned char* bytes, const Property& p, bool bBigEndian) {
    std::uint64_t value = 0;
    for (int i = 0; i < p.iLengthSize; ++i)
        value |= std::uint64_t(bytes[bBigEndian ? p.iLengthSize - 1 - i : i]) << (8 * i);
    bool bNegative = p.bSignedLength && (value >> (8 * p.iLengthSize - 1)) != 0;
    return bNegative ? UINT64_MAX : value;
}

// The first too long list of the binary body; none when the body ends before one.
std::optional<std::string> CheckBinary(BodyReader& reader, const Layout& layout) {
    bool bBigEndian = layout.format == Layout::Format::kBigEndian;
    for (const Element& e : layout.elements)
        for (std::uint64_t i = 0; i < e.count; ++i)
            for (const Property& p : e.properties) {
                if (p.iLengthSize == 0) {
                    if (!reader.Skip(std::uint64_t(p.iSize)))
                        return std::nullopt;
                    continue;
                }
                unsigned char bytes[8];
                if (!reader.Read(bytes, std::size_t(p.iLengthSize)))
                    return std::nullopt;
                std::uint64_t length = Length(bytes, p, bBigEndian);
                if (length > kMaxListLength)
                    return TooLong(e, i);
                if (!reader.Skip(length * std::uint64_t(p.iSize)))
                    return std::nullopt;
            }
    return std::nullopt;
}

// The first word of rest, which moves past it; empty at the end.
std::string_view NextWord(std::string_view& rest) {
    std::size_t begin = std::min(rest.find_first_not_of(" \t\r"), rest.size());
    std::size_t end = std::min(rest.find_first_of(" \t\r", begin), rest.size());
    std::string_view word = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return word;
}

// Whether a list of the element's line is longer than a face may be.
bool IsTooLong(std::string_view line, const Element& e) {
    for (std::size_t i = 0; i < e.properties.size(); ++i) {
        std::string_view word = NextWord(line);
        if (word.empty())
            return false;
        if (e.properties[i].iLengthSize == 0)
            continue;
        std::uint64_t length = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), length);
        if (ec == std::errc::result_out_of_range || length > kMaxListLength)
            return true;
        if (ec != std::errc() && !word.empty() && word[0] == '-')
            return true;
        for (std::uint64_t k = 0; k < length && i + 1 < e.properties.size(); ++k)
            NextWord(line);
    }
    return false;
}

// The same for a text body, one element to a line; the reader reads a list's length
// as the number it is, whatever type the header gives it.
std::optional<std::string> CheckAscii(BodyReader& reader, const Layout& layout) {
    std::string_view line;
    for (const Element& e : layout.elements) {
        bool bList = e.HasList();
        for (std::uint64_t i = 0; i < e.count; ++i) {
            if (!reader.Line(line))
                return std::nullopt;
            if (bList && IsTooLong(line, e))
                return TooLong(e, i);
        }
    }
    return std::nullopt;
}

bool NeedsReading(const Layout& layout) {
    for (const Element& e : layout.elements)
        for (const Property& p : e.properties)
            if (p.iLengthSize > 0 && (layout.format == Layout::Format::kAscii || p.iLengthSize > 2))
                return true;
    return false;
}

} // namespace

std::optional<std::string> CheckPlyLists(const std::filesystem::path& path,
                                         std::string_view header) {
    std::variant<Layout, std::size_t> parsed = ParseLayout(header);
    if (std::size_t* pLine = std::get_if<std::size_t>(&parsed))
        return "the file is damaged: line " + std::to_string(*pLine) + " of its header is not PLY";
    Layout* layout = &std::get<Layout>(parsed);
    if (!layout->unknownElement.empty())
        return "the file holds data the viewer cannot read past: elements called \"" +
               std::string(layout->unknownElement) + "\"";
    if (!NeedsReading(*layout))
        return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return std::nullopt;
    BodyReader reader(file.get(), header.size());
    return layout->format == Layout::Format::kAscii ? CheckAscii(reader, *layout)
                                                    : CheckBinary(reader, *layout);
}

} // namespace gyro::host
