#include "PlyHeader.h"

#include "DeclaredCounts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace gyro::host {

namespace {

// Headers are short; a PLY header that does not end within this many bytes is refused.
constexpr std::uint64_t kHeadBytes = 1 << 16;

struct Type {
    std::string_view name;
    int iSize;
    PlyNumber number;
};

constexpr Type kTypes[] = {
    {"char", 1, PlyNumber::kSigned},  {"uchar", 1, PlyNumber::kUnsigned},
    {"int8", 1, PlyNumber::kSigned},  {"uint8", 1, PlyNumber::kUnsigned},
    {"short", 2, PlyNumber::kSigned}, {"ushort", 2, PlyNumber::kUnsigned},
    {"int16", 2, PlyNumber::kSigned}, {"uint16", 2, PlyNumber::kUnsigned},
    {"int", 4, PlyNumber::kSigned},   {"uint", 4, PlyNumber::kUnsigned},
    {"int32", 4, PlyNumber::kSigned}, {"uint32", 4, PlyNumber::kUnsigned},
    {"float", 4, PlyNumber::kFloat},  {"float32", 4, PlyNumber::kFloat},
    {"double", 8, PlyNumber::kFloat}, {"float64", 8, PlyNumber::kFloat},
};

const Type* TypeNamed(std::string_view name) {
    for (const Type& type : kTypes)
        if (type.name == name)
            return &type;
    return nullptr;
}

// The elements the reader reads past correctly; it takes the data of others for faces
// or reads gigabytes of lists out of them.
bool IsKnownElement(std::string_view name) {
    for (std::string_view known : {"vertex", "face", "edge", "tristrips", "material"})
        if (name == known)
            return true;
    return false;
}

bool IsKeyword(std::string_view word) {
    for (std::string_view keyword : {"format", "comment", "element", "property", "end_header"})
        if (word == keyword)
            return true;
    return false;
}

// The words of a line: the reader separates them by spaces and tabs only.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t i = line.find_first_not_of(" \t"); i < line.size();) {
        std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        words.push_back(line.substr(i, end - i));
        i = line.find_first_not_of(" \t", end);
    }
    return words;
}

bool HasProperty(const PlyElement& e, std::string_view name) {
    return std::any_of(e.properties.begin(), e.properties.end(),
                       [&](const PlyProperty& p) { return p.name == name; });
}

// The reader follows a null pointer for faces with texture coordinates but without the
// list of their corners.
bool HasCornerlessFaces(const PlyElement& e) {
    return e.name == "face" && HasProperty(e, "texcoord") && !HasProperty(e, "vertex_indices") &&
           !HasProperty(e, "vertex_index");
}

std::optional<PlyLayout::Format> FormatNamed(std::string_view name) {
    if (name == "ascii")
        return PlyLayout::Format::kAscii;
    if (name == "binary_little_endian")
        return PlyLayout::Format::kLittleEndian;
    if (name == "binary_big_endian")
        return PlyLayout::Format::kBigEndian;
    return std::nullopt;
}

// The largest run of digits in text; one beyond 64 bits counts as the largest value.
// The reader takes counts from words it does not split as we do, so every run counts.
std::uint64_t LargestNumber(std::string_view text) {
    std::uint64_t largest = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        largest = std::max(largest, ec == std::errc() ? value : UINT64_MAX);
        i = std::size_t(end - text.data());
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    return largest;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// Takes in the header's lines after the magic one and says what is wrong with them.
class HeaderParser {
public:
    void Add(std::string_view line) {
        ++m_iLine;
        std::vector<std::string_view> w = Words(line);
        if (!w.empty() && w[0] == "end_header") {
            m_bEnded = true;
            return;
        }
        if (!w.empty())
            Tally(line, w[0]);
        if (m_refusal.empty())
            m_refusal = Refusal(w);
    }

    bool Ended() const { return m_bEnded; }

    std::variant<PlyLayout, std::string> Result(std::uint64_t headerBytes, std::uint64_t fileSize) {
        if (!m_bEnded)
            return std::string("the file is damaged: its PLY header does not end");
        if (SaturatingSum(m_needed, headerBytes) > fileSize)
            return std::string(kDeclaresTooMany);
        if (!m_refusal.empty())
            return m_refusal;
        if (!m_twice.empty())
            return "the file is damaged: its header declares the element \"" + m_twice + "\" twice";
        if (!m_unknownElement.empty())
            return "the file holds data the viewer cannot read past: elements called \"" +
                   m_unknownElement + "\"";
        if (std::any_of(m_layout.elements.begin(), m_layout.elements.end(), HasCornerlessFaces))
            return std::string("the file is damaged: its faces have texture coordinates but no "
                               "corners");
        return std::move(m_layout);
    }

private:
    // Lines that end the properties of the element they stand in, for the reader.
    enum class Break { kNone, kUnknownWord, kCommentOrBlank };

    // The bytes a body needs at least: one for every property of every element (an
    // element without properties still counts one), in text and in binary alike.
    void Tally(std::string_view line, std::string_view first) {
        if (first == "element") {
            m_current = LargestNumber(line);
            m_properties = 0;
            m_needed = SaturatingSum(m_needed, m_current);
        } else if (first == "property" && m_properties++ > 0) {
            m_needed = SaturatingSum(m_needed, m_current);
        }
    }

    // What one line says, added to the layout; the reason to refuse the file for a line
    // the reader does not refuse but reads the body otherwise than it says. The reader
    // passes over comments, blank lines and lines that begin with a word it does not know
    // (exporters write their names so), but each of them ends the properties of the
    // element it stands in, so a property after one in that element is refused.
    std::string Refusal(const std::vector<std::string_view>& w) {
        bool bComment = w.empty() || w[0] == "comment";
        if (bComment || !IsKeyword(w[0])) {
            if (m_break == Break::kNone && !m_layout.elements.empty()) {
                m_break = bComment ? Break::kCommentOrBlank : Break::kUnknownWord;
                m_iBreakLine = m_iLine;
            }
            return {};
        }
        if (w[0] == "property" && m_break == Break::kCommentOrBlank)
            return "the file holds data the viewer cannot read past: properties after line " +
                   std::to_string(m_iBreakLine) + " of its header";
        if (w[0] == "property" && m_break == Break::kUnknownWord)
            return NotPly(m_iBreakLine);
        if (w[0] != "property")
            m_break = Break::kNone;
        if (w.size() == 3 && w[0] == "format") {
            std::optional<PlyLayout::Format> format = FormatNamed(w[1]);
            m_layout.format = format.value_or(PlyLayout::Format::kAscii);
            return format ? std::string() : NotPly(m_iLine);
        }
        if (w.size() == 3 && w[0] == "element")
            return AddElement(w[1], w[2]) ? std::string() : NotPly(m_iLine);
        if (m_layout.elements.empty() || w[0] != "property" || !AddProperty(w))
            return NotPly(m_iLine);
        return {};
    }

    static std::string NotPly(std::size_t iLine) {
        return "the file is damaged: line " + std::to_string(iLine) + " of its header is not PLY";
    }

    bool AddElement(std::string_view name, std::string_view count) {
        if (m_twice.empty() && std::any_of(m_layout.elements.begin(), m_layout.elements.end(),
                                           [&](const PlyElement& e) { return e.name == name; }))
            m_twice = name;
        if (m_unknownElement.empty() && !IsKnownElement(name))
            m_unknownElement = name;
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), value);
        m_layout.elements.push_back({std::string(name), value, {}});
        return ec == std::errc() && end == count.data() + count.size();
    }

    bool AddProperty(const std::vector<std::string_view>& w) {
        std::vector<PlyProperty>& properties = m_layout.elements.back().properties;
        if (w.size() == 3) {
            const Type* type = TypeNamed(w[1]);
            if (type)
                properties.push_back({std::string(w[2]), type->iSize, 0, false, type->number});
            return type != nullptr;
        }
        const Type* length = w.size() == 5 && w[1] == "list" ? TypeNamed(w[2]) : nullptr;
        const Type* item = length ? TypeNamed(w[3]) : nullptr;
        if (!item)
            return false;
        properties.push_back({std::string(w[4]), item->iSize, length->iSize,
                              length->number == PlyNumber::kSigned, item->number});
        return true;
    }

    PlyLayout m_layout;
    std::size_t m_iLine = 1; // the magic line is the first
    bool m_bEnded = false;
    // The first line since the last element's that ended its properties.
    Break m_break = Break::kNone;
    std::size_t m_iBreakLine = 0;
    std::string m_refusal;        // the first line's reason
    std::string m_twice;          // the first element declared again
    std::string m_unknownElement; // the first the reader does not read past
    std::uint64_t m_current = 0;  // elements of the one being declared
    std::uint64_t m_properties = 0;
    std::uint64_t m_needed = 0;
};

} // namespace

bool PlyElement::HasList() const {
    return std::any_of(properties.begin(), properties.end(),
                       [](const PlyProperty& p) { return p.IsList(); });
}

bool IsPlyMagic(std::string_view firstLine) {
    if (firstLine.size() < 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(firstLine[i])) != "ply"[i])
            return false;
    return true;
}

std::variant<PlyLayout, std::string> ReadPlyHeader(PlyStream& stream, std::uint64_t fileSize) {
    HeaderParser parser;
    std::string_view line;
    while (!parser.Ended() && stream.Offset() <= kHeadBytes && stream.Line(line))
        parser.Add(line);
    return parser.Result(stream.Offset(), fileSize);
}

} // namespace gyro::host
