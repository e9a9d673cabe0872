/*
 * Turns text drawings into the bytes of cursor and bitmap resources. Both kinds are split into
 * numbered lines, parsed, checked and then written through ByteWriter: a cursor as two one-bit
 * masks, a bitmap as a palette, where its depth uses one, and packed rows. Faults throw a
 * ScriptError with the drawing's own line number. The compiler objects gather state while they
 * parse, so each one serves a single drawing.
 */
#include "ImageArt.h"

#include "ByteWriter.h"
#include "ScriptError.h"
#include "platform/module/ResourceFormat.h"

#include <array>
#include <map>
#include <sstream>

namespace rescomp {

namespace {

// The number is that of the line in the file. Dropped comment lines make it differ from the
// position in the vector.
struct Line {
    int number = 0;
    std::string text;
};

// The lines of a text file, without comments and without a final empty line.
std::vector<Line> SplitLines(const std::string& strText) {
    std::vector<Line> lines;
    std::istringstream in(strText);
    std::string strLine;
    for (int i = 1; std::getline(in, strLine); ++i) {
        // Drawings are read in binary mode, so the CR of a CR LF ending is still here and would
        // count as a pixel.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // Only a line that starts with the two slashes is a comment; slashes further along belong
        // to the line.
        if (strLine.rfind("//", 0) != 0)
            lines.push_back(Line{i, strLine});
    }
    return lines;
}

// The space is part of the match: \"BITS 8\" qualifies, while \"BITS\" alone or \"BITSX 8\" does
// not.
bool StartsWithWord(const std::string& strLine, const std::string& strWord) {
    return strLine.rfind(strWord + " ", 0) == 0;
}

// The rest of a keyword line as numbers or words; fails on a missing or extra field.
std::vector<std::string> Fields(const std::string& strFile, const Line& line, std::size_t n) {
    std::istringstream in(line.text);
    std::string strWord;
    in >> strWord;
    // The keyword has already been read and dropped, so \"HOTSPOT 3 4\" yields two fields, 3 and
    // 4.
    std::vector<std::string> fields;
    while (in >> strWord)
        fields.push_back(strWord);
    if (fields.size() != n)
        throw ScriptError(strFile, line.number, "expected " + std::to_string(n) + " values");
    return fields;
}

// stoi stops at the first character that does not fit, so \"12x\" uses 2 of 3 characters and is
// refused. Text without digits and numbers out of range throw inside and leave used at 0, which
// cannot match a field from Fields, as those are never empty.
int ParseInt(const std::string& strFile, const Line& line, const std::string& strField) {
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(strField, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != strField.size())
        throw ScriptError(strFile, line.number, "'" + strField + "' is not a number");
    return value;
}

// Builds the AND and XOR masks Windows uses to draw a cursor: the screen is first ANDed with one
// mask, then XORed with the other. Compile must have met all 32 rows and one hot spot before it
// calls Bytes.
class CursorArt {
public:
    explicit CursorArt(const std::string& strFile) : m_strFile(strFile) {
        // With AND at 1 and XOR at 0 every pixel starts transparent, so rows narrower than 32 need
        // no padding.
        m_and.fill(0xFF);
        m_xor.fill(0);
    }

    std::vector<std::uint8_t> Compile(const std::string& strText) {
        int nRows = 0;
        int iLastLine = 0;
        for (const Line& line : SplitLines(strText)) {
            iLastLine = line.number;
            // HOTSPOT lines are tested first and do not count as rows, so one may stand anywhere,
            // even after the last row. An empty line does count, as a fully transparent row.
            if (StartsWithWord(line.text, "HOTSPOT"))
                HotSpot(line);
            else if (nRows == gyro::res::CURSOR_SIDE)
                throw ScriptError(m_strFile, line.number, "more than 32 rows");
            else
                Row(line, nRows++);
        }
        if (nRows != gyro::res::CURSOR_SIDE)
            throw ScriptError(m_strFile, iLastLine,
                              "a cursor needs 32 rows, found " + std::to_string(nRows));
        if (m_hotX < 0)
            throw ScriptError(m_strFile, iLastLine, "the cursor has no HOTSPOT line");
        return Bytes();
    }

private:
    void HotSpot(const Line& line) {
        const std::vector<std::string> fields = Fields(m_strFile, line, 2);
        if (m_hotX >= 0)
            throw ScriptError(m_strFile, line.number, "a second HOTSPOT line");
        m_hotX = ParseInt(m_strFile, line, fields[0]);
        m_hotY = ParseInt(m_strFile, line, fields[1]);
        if (m_hotX < 0 || m_hotY < 0 || m_hotX >= gyro::res::CURSOR_SIDE ||
            m_hotY >= gyro::res::CURSOR_SIDE)
            throw ScriptError(m_strFile, line.number, "the hot spot lies outside the cursor");
    }

    void Row(const Line& line, int iRow) {
        if (line.text.size() > static_cast<std::size_t>(gyro::res::CURSOR_SIDE))
            throw ScriptError(m_strFile, line.number, "a row is wider than 32 pixels");
        for (std::size_t x = 0; x < line.text.size(); ++x) {
            // A row takes 4 bytes, with its leftmost pixel in the highest bit. Row 2, column 10
            // falls in byte 2 * 4 + 1 = 9, with bit 0x80 >> 2 = 0x20.
            const std::size_t nByte = static_cast<std::size_t>(iRow) * 4 + x / 8;
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // The mask pairs give black for '#' (0, 0), white for '.' (0, 1), inverted screen for
            // '^' (1, 1) and untouched screen for a space (1, 0), as AND and XOR bits.
            switch (line.text[x]) {
            case '#':
                m_and[nByte] &= ~bit;
                break;
            case '.':
                m_and[nByte] &= ~bit;
                m_xor[nByte] |= bit;
                break;
            case '^':
                m_xor[nByte] |= bit;
                break;
            case ' ':
                break;
            default:
                throw ScriptError(m_strFile, line.number,
                                  std::string("unknown cursor pixel '") + line.text[x] + "'");
            }
        }
    }

    // The order is width, height and hot spot as 16-bit fields, then the whole AND mask, then the
    // whole XOR mask.
    std::vector<std::uint8_t> Bytes() const {
        ByteWriter out;
        out.U16(gyro::res::CURSOR_SIDE);
        out.U16(gyro::res::CURSOR_SIDE);
        out.U16(static_cast<std::uint32_t>(m_hotX));
        out.U16(static_cast<std::uint32_t>(m_hotY));
        out.Bytes({m_and.begin(), m_and.end()});
        out.Bytes({m_xor.begin(), m_xor.end()});
        return out.Take();
    }

    // Only a reference is kept, so the name must outlive the object. CompileCursorArt meets this
    // by using the object within a single expression.
    const std::string& m_strFile;
    std::array<std::uint8_t, gyro::res::CURSOR_MASK_BYTES> m_and{};
    std::array<std::uint8_t, gyro::res::CURSOR_MASK_BYTES> m_xor{};
    // Negative means no HOTSPOT line yet. Accepted values are 0 to 31, so this one field reveals
    // both a missing line and a second one.
    int m_hotX = -1;
    int m_hotY = -1;
};

// Reads header lines up to PIXELS, then rows in which each character names a colour. BITS and
// COLOR may come in any order, so the palette is compared with the depth only once the header is
// complete.
class BitmapArt {
public:
    explicit BitmapArt(const std::string& strFile) : m_strFile(strFile) {}

    std::vector<std::uint8_t> Compile(const std::string& strText) {
        std::vector<Line> lines = SplitLines(strText);
        std::size_t i = 0;
        for (; i < lines.size() && lines[i].text != "PIXELS"; ++i)
            Header(lines[i]);
        if (i == lines.size())
            throw ScriptError(m_strFile, lines.empty() ? 1 : lines.back().number,
                              "the bitmap has no PIXELS line");
        if (m_iBits == 0)
            throw ScriptError(m_strFile, lines[i].number, "the bitmap has no BITS line");
        // Empty lines at the end are dropped so that they do not count as rows. One between rows
        // stays and fails the width check.
        m_rows.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
        while (!m_rows.empty() && m_rows.back().text.empty())
            m_rows.pop_back();
        CheckRows(lines[i].number);
        return Bytes();
    }

private:
    void Header(const Line& line) {
        if (line.text.empty())
            return;
        if (StartsWithWord(line.text, "BITS"))
            Bits(line);
        else if (StartsWithWord(line.text, "COLOR"))
            Color(line);
        else
            throw ScriptError(m_strFile, line.number, "expected BITS, COLOR or PIXELS");
    }

    void Bits(const Line& line) {
        m_iBits = ParseInt(m_strFile, line, Fields(m_strFile, line, 1)[0]);
        if (m_iBits != 1 && m_iBits != 4 && m_iBits != 8 && m_iBits != 24 && m_iBits != 32)
            throw ScriptError(m_strFile, line.number, "BITS must be 1, 4, 8, 24 or 32");
    }

    void Color(const Line& line) {
        const std::vector<std::string> fields = Fields(m_strFile, line, 2);
        // A space can never be a colour name, because Fields splits at white space.
        if (fields[0].size() != 1)
            throw ScriptError(m_strFile, line.number, "a colour is named by one character");
        if (fields[1].size() != 6 ||
            fields[1].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw ScriptError(m_strFile, line.number, "a colour is written RRGGBB");
        if (m_index.count(fields[0][0]))
            throw ScriptError(m_strFile, line.number, "colour '" + fields[0] + "' named twice");
        // The checks above leave exactly six hex digits, so stoul cannot throw. FF8000 is read as
        // 0xFF8000 and stored below as 0x0080FF, with red and blue swapped.
        const std::uint32_t rgb = std::stoul(fields[1], nullptr, 16);
        // COLORREF order: red in the low byte.
        m_palette.push_back(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        // The order of the COLOR lines decides the indices, starting from 0, that the pixels of an
        // indexed bitmap store.
        m_index[fields[0][0]] = static_cast<std::uint32_t>(m_palette.size() - 1);
    }

    bool Indexed() const { return m_iBits <= 8; }

    void CheckRows(int iPixelsLine) {
        if (m_rows.empty())
            throw ScriptError(m_strFile, iPixelsLine, "the bitmap has no rows");
        // A depth of 4 bits allows 1 << 4 = 16 colours. At 24 and 32 bits the palette only names
        // colours for the drawing, so its size is not limited.
        if (Indexed() && m_palette.size() > (1u << m_iBits))
            throw ScriptError(m_strFile, iPixelsLine,
                              "more colours than " + std::to_string(m_iBits) + " bits can index");
        const std::size_t width = m_rows.front().text.size();
        if (width == 0 || width > static_cast<std::size_t>(gyro::res::MAX_BITMAP_SIDE) ||
            m_rows.size() > static_cast<std::size_t>(gyro::res::MAX_BITMAP_SIDE))
            throw ScriptError(m_strFile, m_rows.front().number, "unsupported bitmap size");
        for (const Line& row : m_rows) {
            if (row.text.size() != width)
                throw ScriptError(m_strFile, row.number,
                                  "row width differs from the first row's " +
                                      std::to_string(width));
            for (char c : row.text) {
                // PackRow depends on this check: it looks up each character with at, which would
                // throw an exception without file or line.
                if (!m_index.count(c))
                    throw ScriptError(m_strFile, row.number,
                                      std::string("colour '") + c + "' is not in the palette");
            }
        }
    }

    std::vector<std::uint8_t> Bytes() const {
        const std::size_t width = m_rows.front().text.size();
        ByteWriter out;
        out.U16(static_cast<std::uint32_t>(width));
        out.U16(static_cast<std::uint32_t>(m_rows.size()));
        out.U16(static_cast<std::uint32_t>(m_iBits));
        // Direct-colour bitmaps report 0 colours and carry no palette, as their pixels hold the
        // colours themselves.
        out.U16(Indexed() ? static_cast<std::uint32_t>(m_palette.size()) : 0);
        if (Indexed()) {
            for (std::uint32_t color : m_palette)
                out.U32(color);
        }
        for (const Line& row : m_rows)
            out.Bytes(PackRow(row.text));
        return out.Take();
    }

    std::vector<std::uint8_t> PackRow(const std::string& strRow) const {
        // Rounded up to whole bytes, with no further row alignment: 3 pixels of 4 bits take (12 +
        // 7) / 8 = 2 bytes.
        std::vector<std::uint8_t> bytes((strRow.size() * m_iBits + 7) / 8, 0);
        for (std::size_t x = 0; x < strRow.size(); ++x) {
            const std::uint32_t index = m_index.at(strRow[x]);
            if (!Indexed()) {
                // The low byte of a stored colour is red, so the bytes come out as red, green,
                // blue; at 32 bits the fourth is 0.
                const std::uint32_t color = m_palette[index];
                for (int c = 0; c < m_iBits / 8; ++c)
                    bytes[x * (m_iBits / 8) + c] = c < 3 ? (color >> (8 * c)) & 0xFF : 0;
                continue;
            }
            // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 8 - 4 -
            // 0 = 4 and pixel 1 by 8 - 4 - 4 = 0, sharing one byte. Depths of 1, 4 and 8 divide a
            // byte evenly, so no pixel crosses into the next.
            const std::size_t nBit = x * m_iBits;
            bytes[nBit / 8] |= static_cast<std::uint8_t>(index << (8 - m_iBits - nBit % 8));
        }
        return bytes;
    }

    const std::string& m_strFile;
    int m_iBits = 0;
    std::vector<std::uint32_t> m_palette;
    std::map<char, std::uint32_t> m_index;
    std::vector<Line> m_rows;
};

} // namespace

std::vector<std::uint8_t> CompileCursorArt(const std::string& strFile, const std::string& strText) {
    return CursorArt(strFile).Compile(strText);
}

std::vector<std::uint8_t> CompileBitmapArt(const std::string& strFile, const std::string& strText) {
    return BitmapArt(strFile).Compile(strText);
}

} // namespace rescomp
