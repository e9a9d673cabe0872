// A PLY file read the way the PLY reader reads it, so that the checks in front of the
// reader see the lines and bytes it will see. Found by trying the reader on crafted files:
// - a line ends at a newline, a carriage return, a form feed or a NUL byte, and each of
//   those ends one line only;
// - a line that would begin at one of them is passed over up to and with the next
//   newline (so the first of two blank lines is skipped, a CRLF line end counts once, and
//   a line that begins with a NUL byte is skipped whole);
// - a binary body begins after the end_header line's end, and one byte later if that
//   byte is a newline.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gyro::host {

class PlyStream {
public:
    // Longest part of a line kept; the rest of a longer line is passed over.
    static constexpr std::size_t kMaxLineBytes = std::size_t(1) << 22;

    // Reads pFile, which stays open and owned by the caller, from its current position.
    explicit PlyStream(std::FILE* pFile);

    // The next line without its end, false past the end of the file. The view lasts
    // until the next call; it holds at most kMaxLineBytes, and LastLineCut says whether
    // the line went on.
    bool Line(std::string_view& line);
    bool LastLineCut() const { return m_bCut; }

    // Where a binary body begins, once the header's last line has been read.
    void StartBinaryBody();
    // False when the file ends first.
    bool Skip(std::uint64_t bytes);
    bool Read(unsigned char* p, std::size_t bytes);

    // Bytes read or passed over so far.
    std::uint64_t Offset() const { return m_filled - (m_end - m_next); }

private:
    bool Fill();
    // Whether a byte is left, filling the buffer when it is used up.
    bool More() { return m_next < m_end || Fill(); }
    void SkipPastNewline();
    void TakeLine();

    std::FILE* m_pFile;
    std::vector<char> m_buffer = std::vector<char>(std::size_t(1) << 16);
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    std::uint64_t m_filled = 0; // bytes read into the buffer so far
    std::string m_line;
    bool m_bCut = false;
};

} // namespace gyro::host
