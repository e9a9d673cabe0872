#include "PlyStream.h"

#include <algorithm>
#include <cstring>

namespace gyro::host {

namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

// The first line end in [p, end), or end: eight bytes at a time while none of them can
// be one (each is above '\r').
const char* FindLineEnd(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    for (; end - p >= 8; p += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, p, 8);
        // Bytes below 0x0e (those that are line ends among them) leave their high bit
        // set here, unless the byte itself has it set.
        if (((bytes - kOnes * 0x0e) & ~bytes & kHighs) != 0)
            break;
    }
    return std::find_if(p, end, IsLineEnd);
}

} // namespace

PlyStream::PlyStream(std::FILE* pFile) : m_pFile(pFile) {}

bool PlyStream::Fill() {
    m_next = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_pFile);
    m_filled += m_end;
    return m_end > 0;
}

void PlyStream::SkipPastNewline() {
    while (More()) {
        const char* start = m_buffer.data() + m_next;
        const char* end = m_buffer.data() + m_end;
        const char* newline = std::find(start, end, '\n');
        m_next += std::size_t(newline - start);
        if (newline != end) {
            ++m_next;
            return;
        }
    }
}

bool PlyStream::Line(std::string_view& line) {
    m_bCut = false;
    if (!More())
        return false;
    if (IsLineEnd(m_buffer[m_next])) {
        SkipPastNewline();
        if (!More())
            return false;
    }
    const char* start = m_buffer.data() + m_next;
    const char* end = FindLineEnd(start, m_buffer.data() + m_end);
    if (end != m_buffer.data() + m_end) {
        line = std::string_view(start, std::size_t(end - start));
        m_next += line.size() + 1;
        return true;
    }
    TakeLine();
    line = m_line;
    return true;
}

// A line that runs on past the buffer, into m_line.
void PlyStream::TakeLine() {
    m_line.clear();
    while (More()) {
        const char* start = m_buffer.data() + m_next;
        const char* end = FindLineEnd(start, m_buffer.data() + m_end);
        std::size_t n = std::size_t(end - start);
        std::size_t kept = std::min(n, kMaxLineBytes - m_line.size());
        m_line.append(start, kept);
        m_bCut = m_bCut || kept < n;
        m_next += n;
        if (end != m_buffer.data() + m_end) {
            ++m_next;
            return;
        }
    }
}

void PlyStream::StartBinaryBody() {
    if (More() && m_buffer[m_next] == '\n')
        ++m_next;
}

bool PlyStream::Skip(std::uint64_t bytes) {
    while (bytes > 0) {
        if (!More())
            return false;
        std::uint64_t step = std::min<std::uint64_t>(bytes, m_end - m_next);
        m_next += std::size_t(step);
        bytes -= step;
    }
    return true;
}

bool PlyStream::Read(unsigned char* p, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        if (!More())
            return false;
        p[i] = static_cast<unsigned char>(m_buffer[m_next++]);
    }
    return true;
}

} // namespace gyro::host
