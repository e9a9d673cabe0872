#include "DeclaredCounts.h"

#include "PlyHeader.h"
#include "PlyLists.h"
#include "PlyStream.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace gyro::host {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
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

std::optional<std::string> CheckOff(std::FILE* pFile, std::uint64_t fileSize) {
    std::string head(256, '\0');
    std::rewind(pFile);
    head.resize(std::fread(head.data(), 1, head.size(), pFile));
    std::optional<std::uint64_t> needed = OffNeeds(head);
    if (needed && *needed > fileSize)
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
        return CheckOff(file.get(), fileSize);
    std::variant<PlyLayout, std::string> header = ReadPlyHeader(ply, fileSize);
    if (std::string* pRefusal = std::get_if<std::string>(&header))
        return *pRefusal;
    return CheckPlyLists(ply, std::get<PlyLayout>(header), fileSize);
}

} // namespace gyro::host
