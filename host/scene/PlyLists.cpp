#include "PlyLists.h"

#include <algorithm>
#include <cctype>

namespace gyro::host {

namespace {

// Numbers from here on the reader cannot read whole: where one overflows, it reads the
// next value from the same word again (a list's length out of the digits of a float).
constexpr std::uint64_t kTooLarge = 10'000'000'000'000'000'000u;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Moves i past the digits at word[i]; their value, kTooLarge from there on.
std::uint64_t Digits(std::string_view word, std::size_t& i) {
    std::uint64_t value = 0;
    for (; i < word.size() && IsDigit(word[i]); ++i) {
        unsigned digit = unsigned(word[i] - '0');
        value = value > (kTooLarge - 1 - digit) / 10 ? kTooLarge : value * 10 + digit;
    }
    return value;
}

bool IsSign(std::string_view word, std::size_t i) {
    return i < word.size() && (word[i] == '+' || word[i] == '-');
}

bool IsInfinityOrNan(std::string_view word) {
    auto is = [&](std::string_view name) {
        return word.size() == name.size() &&
               std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return is("nan") || is("inf") || is("infinity");
}

enum class Word { kNumber, kNotANumber, kTooLarge };

// Whether the reader reads word whole as an integer; its value in value.
Word ReadInteger(std::string_view word, bool bSigned, std::uint64_t& value) {
    std::size_t i = bSigned && IsSign(word, 0) ? 1 : 0;
    std::size_t begin = i;
    value = Digits(word, i);
    if (i == begin || i != word.size())
        return Word::kNotANumber;
    return value >= kTooLarge ? Word::kTooLarge : Word::kNumber;
}

// The same for a float: a sign, digits with a point among or after them, an exponent;
// or infinity or not-a-number.
Word ReadFloat(std::string_view word) {
    std::size_t i = IsSign(word, 0) ? 1 : 0;
    if (IsInfinityOrNan(word.substr(i)))
        return Word::kNumber;
    std::size_t begin = i;
    std::uint64_t whole = Digits(word, i);
    if (i < word.size() && word[i] == '.')
        for (++i; i < word.size() && IsDigit(word[i]); ++i) {
        }
    if (i == begin || (i == begin + 1 && word[begin] == '.'))
        return Word::kNotANumber;
    std::uint64_t exponent = 0;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        i += IsSign(word, i + 1) ? 2 : 1;
        std::size_t digits = i;
        exponent = Digits(word, i);
        if (i == digits)
            return Word::kNotANumber;
    }
    if (i != word.size())
        return Word::kNotANumber;
    return std::max(whole, exponent) >= kTooLarge ? Word::kTooLarge : Word::kNumber;
}

// The values of one line of a text body, word by word. The reader separates values by
// spaces and tabs only.
class TextValues {
public:
    explicit TextValues(std::string_view line) : m_rest(line) {}

    // The next word, empty at the line's end.
    std::string_view NextWord() {
        std::size_t begin = std::min(m_rest.find_first_not_of(" \t"), m_rest.size());
        std::size_t end = std::min(m_rest.find_first_of(" \t", begin), m_rest.size());
        std::string_view word = m_rest.substr(begin, end - begin);
        m_rest.remove_prefix(end);
        return word;
    }

private:
    std::string_view m_rest;
};

std::string Name(const PlyElement& e, std::uint64_t i) {
    return e.name + " " + std::to_string(i + 1);
}

std::string TooLong(const PlyElement& e, std::uint64_t i) {
    return "the file is damaged: " + Name(e, i) + " has more corners than a model can have";
}

std::string EndsAt(const PlyElement& e, std::uint64_t i) {
    return "the file is cut short: it ends at " + Name(e, i) + " of the " +
           std::to_string(e.count) + " its header gives";
}

// The index of the last element with a list; none without one.
std::optional<std::size_t> LastListElement(const PlyLayout& layout) {
    for (std::size_t i = layout.elements.size(); i-- > 0;)
        if (layout.elements[i].HasList())
            return i;
    return std::nullopt;
}

// Checks the values of one line of a text body up to its last list's length: the reader
// reads on past a line's end into what earlier lines left in its buffer, and past a word
// it does not read whole from a place in it, and each may give it any length. The lengths
// of the line's lists are added to total.
class TextLine {
public:
    TextLine(const PlyElement& e, std::uint64_t i, std::uint64_t& total)
        : m_e(e), m_i(i), m_total(total) {}

    std::optional<std::string> Check(std::string_view line, bool bCut) {
        m_bCut = bCut;
        TextValues values(line);
        std::size_t last = LastList();
        for (std::size_t k = 0; k <= last; ++k) {
            const PlyProperty& p = m_e.properties[k];
            if (!p.IsList()) {
                if (std::optional<std::string> refusal = Value(values, p.number))
                    return refusal;
                continue;
            }
            std::uint64_t length = 0;
            if (std::optional<std::string> refusal = Length(values, length))
                return refusal;
            for (std::uint64_t n = 0; k < last && n < length; ++n)
                if (std::optional<std::string> refusal = Value(values, p.number))
                    return refusal;
        }
        return std::nullopt;
    }

private:
    std::size_t LastList() const {
        std::size_t last = 0;
        for (std::size_t k = 0; k < m_e.properties.size(); ++k)
            if (m_e.properties[k].IsList())
                last = k;
        return last;
    }

    std::optional<std::string> Value(TextValues& values, PlyNumber number) {
        std::uint64_t value = 0;
        return Refusal(values.NextWord(), [&](std::string_view word) {
            return number == PlyNumber::kFloat
                       ? ReadFloat(word)
                       : ReadInteger(word, number == PlyNumber::kSigned, value);
        });
    }

    std::optional<std::string> Length(TextValues& values, std::uint64_t& length) {
        if (std::optional<std::string> refusal =
                Refusal(values.NextWord(),
                        [&](std::string_view w) { return ReadInteger(w, false, length); }))
            return refusal;
        if (length > kMaxListLength)
            return TooLong(m_e, m_i);
        m_total += length;
        return std::nullopt;
    }

    template <typename Read> std::optional<std::string> Refusal(std::string_view word, Read read) {
        if (word.empty())
            return m_bCut ? TooLong(m_e, m_i)
                          : "the file is damaged: " + Name(m_e, m_i) + " lacks some of its values";
        switch (read(word)) {
        case Word::kNumber:
            return std::nullopt;
        case Word::kTooLarge:
            return "the file is damaged: " + Name(m_e, m_i) + " holds a number too long to read";
        case Word::kNotANumber:
            break;
        }
        return "the file is damaged: " + Name(m_e, m_i) + " holds a value that is not a number";
    }

    const PlyElement& m_e;
    std::uint64_t m_i;
    std::uint64_t& m_total;
    bool m_bCut = false;
};

// A text body, one element to a line as the reader splits them. Where the file ends
// before an element with a list, the reader reads its lists out of the last line again.
std::optional<std::string> CheckText(PlyStream& stream, const PlyLayout& layout,
                                     std::size_t lastList, std::uint64_t fileSize) {
    std::uint64_t total = 0;
    std::string_view line;
    for (std::size_t k = 0; k <= lastList; ++k) {
        const PlyElement& e = layout.elements[k];
        for (std::uint64_t i = 0; i < e.count; ++i) {
            if (!stream.Line(line))
                return EndsAt(e, i);
            if (!e.HasList())
                continue;
            if (std::optional<std::string> refusal =
                    TextLine(e, i, total).Check(line, stream.LastLineCut()))
                return refusal;
            if (total > fileSize)
                return "the file is damaged: its lists up to " + Name(e, i) +
                       " are longer than the file could hold";
        }
    }
    return std::nullopt;
}

// The list's length from its bytes in the file's order; the largest value for a
// negative one.
std::uint64_t Length(const unsigned char* bytes, const PlyProperty& p, bool bBigEndian) {
    std::uint64_t value = 0;
    for (int i = 0; i < p.iLengthSize; ++i)
        value |= std::uint64_t(bytes[bBigEndian ? p.iLengthSize - 1 - i : i]) << (8 * i);
    bool bNegative = p.bSignedLength && (value >> (8 * p.iLengthSize - 1)) != 0;
    return bNegative ? UINT64_MAX : value;
}

// A binary body; past its end the reader takes lengths of newlines it makes up, which in
// 32 bits are hundreds of millions.
std::optional<std::string> CheckBinary(PlyStream& stream, const PlyLayout& layout,
                                       std::size_t lastList) {
    bool bBigEndian = layout.format == PlyLayout::Format::kBigEndian;
    for (std::size_t k = 0; k <= lastList; ++k) {
        const PlyElement& e = layout.elements[k];
        for (std::uint64_t i = 0; i < e.count; ++i)
            for (const PlyProperty& p : e.properties) {
                unsigned char bytes[8];
                if (!p.IsList()) {
                    if (!stream.Skip(std::uint64_t(p.iSize)))
                        return EndsAt(e, i);
                    continue;
                }
                if (!stream.Read(bytes, std::size_t(p.iLengthSize)))
                    return EndsAt(e, i);
                std::uint64_t length = Length(bytes, p, bBigEndian);
                if (length > kMaxListLength)
                    return TooLong(e, i);
                if (!stream.Skip(length * std::uint64_t(p.iSize)))
                    return EndsAt(e, i);
            }
    }
    return std::nullopt;
}

// Whether a length may exceed kMaxListLength: one of more than 16 bits, or a signed one,
// which the reader takes as a huge size where it is negative.
bool HasLongLengths(const PlyLayout& layout) {
    for (const PlyElement& e : layout.elements)
        for (const PlyProperty& p : e.properties)
            if (p.iLengthSize > 2 || p.bSignedLength)
                return true;
    return false;
}

} // namespace

std::optional<std::string> CheckPlyLists(PlyStream& stream, const PlyLayout& layout,
                                         std::uint64_t fileSize) {
    std::optional<std::size_t> lastList = LastListElement(layout);
    if (!lastList)
        return std::nullopt;
    if (layout.format == PlyLayout::Format::kAscii)
        return CheckText(stream, layout, *lastList, fileSize);
    if (!HasLongLengths(layout))
        return std::nullopt;
    stream.StartBinaryBody();
    return CheckBinary(stream, layout, *lastList);
}

} // namespace gyro::host
