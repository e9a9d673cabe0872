#include "DeclaredCounts.h"

#include "PlyHeader.h"
#include "PlyLists.h"
#include "PlyStream.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <string_view>
#include <variant>

namespace gyro::host {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// OFF headers are short; the counts must come within this many bytes.
constexpr std::size_t kHeadBytes = 1 << 16;

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// An OFF header as the OFF reader reads it: values are separated by spaces, tabs,
// newlines and carriage returns; a '#' begins a comment up to the end of its line
// wherever it stands, even right after a number; the text ends at a NUL byte.
class OffHeader {
public:
    explicit OffHeader(std::string_view text) : m_text(text.substr(0, text.find('\0'))) {}

    void SkipBlanks() {
        while (m_next < m_text.size()) {
            char c = m_text[m_next];
            if (c == '#')
                m_next = std::min(m_text.find_first_of("\n\r", m_next), m_text.size());
            else if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                ++m_next;
            else
                return;
        }
    }
    // The word that begins here, up to a blank or a comment.
    std::string_view Word() const {
        std::size_t end = std::min(m_text.find_first_of(" \t\n\r#", m_next), m_text.size());
        return m_text.substr(m_next, end - m_next);
    }
    void Advance(std::size_t bytes) { m_next += bytes; }
    bool AtEnd() const { return m_next >= m_text.size(); }

    // The number after the blanks from here: the digits the reader reads (a run beyond
    // 64 bits counts as the largest), none where there are none (the reader reads 0
    // there, and refuses the file).
    std::optional<std::uint64_t> Number() {
        SkipBlanks();
        std::size_t begin = m_next;
        while (m_next < m_text.size() && m_text[m_next] >= '0' && m_text[m_next] <= '9')
            ++m_next;
        if (m_next == begin)
            return std::nullopt;
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(m_text.data() + begin, m_text.data() + m_next, value);
        return ec == std::errc() ? value : UINT64_MAX;
    }

private:
    std::string_view m_text;
    std::size_t m_next = 0;
};

bool HasOffExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".off";
}

struct OffCounts {
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    bool bComplete = false; // both were read
};

// The counts the reader reads: after the keyword, which may be glued to them ("OFF3"),
// or from the first word in a file named .off that has none ("3 1 0"). nOFF gives the
// dimension first. None for a file the reader does not take for OFF.
std::optional<OffCounts> ReadOffCounts(std::string_view head, bool bOffName) {
    OffHeader header(head);
    header.SkipBlanks();
    std::string_view first = header.Word();
    std::size_t keyword = first.find("OFF");
    if (keyword == std::string_view::npos && !bOffName)
        return std::nullopt;
    if (keyword != std::string_view::npos)
        header.Advance(keyword + 3);
    bool bDimension =
        keyword != std::string_view::npos && first.substr(0, keyword).find('n') != first.npos;
    std::optional<std::uint64_t> dimension = bDimension ? header.Number() : 0;
    std::optional<std::uint64_t> vertices = dimension ? header.Number() : std::nullopt;
    std::optional<std::uint64_t> faces = vertices ? header.Number() : std::nullopt;
    OffCounts counts;
    counts.vertices = vertices.value_or(0);
    counts.faces = faces.value_or(0);
    counts.bComplete = faces.has_value() || !header.AtEnd();
    return counts;
}

// An OFF body needs three digits for every vertex and one for every face.
std::optional<std::string> CheckOff(const std::filesystem::path& path, std::FILE* pFile,
                                    std::uint64_t fileSize) {
    std::string head(kHeadBytes, '\0');
    std::rewind(pFile);
    head.resize(std::fread(head.data(), 1, head.size(), pFile));
    std::optional<OffCounts> counts = ReadOffCounts(head, HasOffExtension(path));
    if (!counts)
        return std::nullopt;
    // Comments that fill the head hide the counts.
    if (!counts->bComplete && head.size() < fileSize)
        return "the file is damaged: its OFF header does not end";
    std::uint64_t vertices = counts->vertices;
    if (SaturatingSum(SaturatingSum(SaturatingSum(vertices, vertices), vertices), counts->faces) >
        fileSize)
        return kDeclaresTooMany;
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckDeclaredCounts(const std::filesystem::path& path,
                                               std::uint64_t fileSize) {
    FilePtr file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    PlyStream ply(file.get());
    std::string_view first;
    if (!ply.Line(first) || !IsPlyMagic(first))
        return CheckOff(path, file.get(), fileSize);
    std::variant<PlyLayout, std::string> header = ReadPlyHeader(ply, fileSize);
    if (std::string* pRefusal = std::get_if<std::string>(&header))
        return *pRefusal;
    return CheckPlyLists(ply, std::get<PlyLayout>(header), fileSize);
}

} // namespace gyro::host
