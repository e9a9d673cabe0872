#include "DeclaredCounts.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

namespace gyro::host {

namespace {

// Headers are short; a PLY header that does not end within this many bytes is refused.
constexpr std::size_t kHeadBytes = 1 << 16;

std::string ReadHead(const std::filesystem::path& path) {
    std::string head(kHeadBytes, '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(std::max<std::streamsize>(file.gcount(), 0)));
    return head;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The whitespace-separated words of text, each as a view into it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        std::size_t begin = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        if (i > begin)
            words.push_back(text.substr(begin, i - begin));
    }
    return words;
}

std::optional<std::uint64_t> Count(std::string_view word) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Tallies the bytes a PLY body needs at least: one for every property of every element
// (an element without properties still counts one), in text and in binary alike.
class PlyTally {
public:
    void Line(const std::vector<std::string_view>& words) {
        if (words.size() == 3 && words[0] == "element") {
            m_current = Count(words[2]).value_or(0);
            m_properties = 0;
            Add(m_current);
        } else if (!words.empty() && words[0] == "property" && m_properties++ > 0) {
            Add(m_current);
        }
    }
    std::uint64_t Needed() const { return m_needed; }

private:
    void Add(std::uint64_t count) {
        m_needed = count > UINT64_MAX - m_needed ? UINT64_MAX : m_needed + count;
    }

    std::uint64_t m_current = 0;
    std::uint64_t m_properties = 0;
    std::uint64_t m_needed = 0;
};

// The bytes the PLY body needs and the size of the header, when the header is complete.
std::optional<std::pair<std::uint64_t, std::uint64_t>> PlyNeeds(std::string_view head) {
    PlyTally tally;
    std::size_t begin = 0;
    while (begin < head.size()) {
        std::size_t end = std::min(head.find('\n', begin), head.size());
        std::vector<std::string_view> words = Words(head.substr(begin, end - begin));
        begin = end + 1;
        if (words.size() == 1 && words[0] == "end_header")
            return std::pair{tally.Needed(), std::uint64_t(std::min(begin, head.size()))};
        tally.Line(words);
    }
    return std::nullopt;
}

// The bytes an OFF body needs: three digits for every vertex and one for every face.
// Comment lines are not skipped, so a header with them is left to the reader.
std::optional<std::uint64_t> OffNeeds(std::string_view head) {
    std::vector<std::string_view> words = Words(head.substr(0, head.find('#')));
    if (words.size() < 3 || !words[0].ends_with("OFF"))
        return std::nullopt;
    // nOFF gives the dimension before the counts.
    std::size_t first = words[0].find('n') != std::string_view::npos ? 2 : 1;
    if (words.size() < first + 2)
        return std::nullopt;
    std::optional<std::uint64_t> vertices = Count(words[first]), faces = Count(words[first + 1]);
    if (!vertices || !faces || *vertices > UINT64_MAX / 4 || *faces > UINT64_MAX / 4)
        return std::nullopt;
    return 3 * *vertices + *faces;
}

} // namespace

std::optional<std::string> CheckDeclaredCounts(const std::filesystem::path& path,
                                               std::uint64_t fileSize) {
    std::string head = ReadHead(path);
    std::optional<std::uint64_t> needed;
    // The PLY reader takes a file for PLY as soon as its first word begins so.
    std::string_view start(head);
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    if (start.starts_with("ply")) {
        // The reader would look for the header's end for ever.
        std::optional<std::pair<std::uint64_t, std::uint64_t>> ply = PlyNeeds(head);
        if (!ply)
            return "its header does not end";
        needed = ply->first + ply->second;
    } else {
        needed = OffNeeds(std::string_view(head).substr(0, 256));
    }
    if (needed && *needed > fileSize)
        return "its header declares more elements than the file holds";
    return std::nullopt;
}

} // namespace gyro::host
