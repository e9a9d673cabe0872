#include "DeclaredCounts.h"

#include "PlyLists.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

namespace gyro::host {

namespace {

constexpr const char* kTooMany =
    "the file is cut short or damaged: its header declares more than the file holds";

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

// The runs of digits in text as whole numbers, in order; a run beyond 64 bits counts as
// the largest. The readers take numbers from words they do not split as we do, so every
// run counts.
std::vector<std::uint64_t> Numbers(std::string_view text) {
    std::vector<std::uint64_t> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        numbers.push_back(ec == std::errc() ? value : UINT64_MAX);
        i = std::size_t(end - text.data());
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    return numbers;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

// Tallies the bytes a PLY body needs at least: one for every property of every element
// (an element without properties still counts one), in text and in binary alike.
class PlyTally {
public:
    void Line(std::string_view line, std::string_view first) {
        if (first == "element") {
            std::vector<std::uint64_t> numbers = Numbers(line);
            m_current = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
            m_properties = 0;
            m_needed = SaturatingSum(m_needed, m_current);
        } else if (first == "property" && m_properties++ > 0) {
            m_needed = SaturatingSum(m_needed, m_current);
        }
    }
    std::uint64_t Needed() const { return m_needed; }

private:
    std::uint64_t m_current = 0;
    std::uint64_t m_properties = 0;
    std::uint64_t m_needed = 0;
};

struct PlyHeader {
    std::uint64_t needed = 0; // bytes of the header and the body
    std::string_view text;    // to and with its end_header line
};

// The bytes the PLY body and header need, when the header is complete.
std::optional<PlyHeader> PlyNeeds(std::string_view head) {
    PlyTally tally;
    std::size_t begin = 0;
    while (begin < head.size()) {
        std::size_t end = std::min(head.find('\n', begin), head.size());
        std::string_view line = head.substr(begin, end - begin);
        std::vector<std::string_view> words = Words(line);
        begin = end + 1;
        if (words.size() == 1 && words[0] == "end_header") {
            std::string_view text = head.substr(0, std::min(begin, head.size()));
            return PlyHeader{SaturatingSum(tally.Needed(), text.size()), text};
        }
        if (!words.empty())
            tally.Line(line, words[0]);
    }
    return std::nullopt;
}

// The bytes an OFF body needs: three digits for every vertex and one for every face,
// counted from the numbers after "OFF" in the first word. Comment lines are not
// skipped, so a header with them is left to the reader.
std::optional<std::uint64_t> OffNeeds(std::string_view head) {
    head = head.substr(0, head.find('#'));
    std::vector<std::string_view> words = Words(head);
    std::size_t keyword = words.empty() ? std::string_view::npos : words[0].find("OFF");
    if (keyword == std::string_view::npos)
        return std::nullopt;
    std::vector<std::uint64_t> numbers =
        Numbers(head.substr(words[0].data() - head.data() + keyword));
    // nOFF gives the dimension before the counts.
    std::size_t first = words[0].substr(0, keyword).find('n') != std::string_view::npos ? 1 : 0;
    if (numbers.size() < first + 2)
        return std::nullopt;
    std::uint64_t vertices = numbers[first], faces = numbers[first + 1];
    return SaturatingSum(SaturatingSum(SaturatingSum(vertices, vertices), vertices), faces);
}

} // namespace

std::optional<std::string> CheckDeclaredCounts(const std::filesystem::path& path,
                                               std::uint64_t fileSize) {
    std::string head = ReadHead(path);
    // The PLY reader takes a file for PLY as soon as its first word begins so.
    std::string_view start(head);
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    if (start.starts_with("ply")) {
        // The reader would look for the header's end for ever.
        std::optional<PlyHeader> ply = PlyNeeds(head);
        if (!ply)
            return "the file is damaged: its PLY header does not end";
        if (ply->needed > fileSize)
            return kTooMany;
        return CheckPlyLists(path, ply->text);
    }
    std::optional<std::uint64_t> needed = OffNeeds(std::string_view(head).substr(0, 256));
    if (needed && *needed > fileSize)
        return kTooMany;
    return std::nullopt;
}

} // namespace gyro::host
