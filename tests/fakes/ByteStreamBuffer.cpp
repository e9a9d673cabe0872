/*
 * Keeps a stream's words and its owned bytes in step for a test. Writes go in at the cursor and
 * push the end outward, Rewind makes what was written readable from the start, and reads by offset
 * ignore the words. An offset outside the buffer throws instead of touching foreign memory.
 */
#include "ByteStreamBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace gyro::fakes {

// The vector is not resized afterwards, so pointers into it stay valid.
ByteStreamBuffer::ByteStreamBuffer(std::size_t capacity) : m_data(capacity) {
    m_stream.m_pBegin = m_data.data();
    m_stream.m_pCursor = m_data.data();
    m_stream.m_pEnd = m_data.data();
    m_stream.m_pHostWord = kHostWord;
}

// Lowest byte first whatever the machine's order: 0x12345678 is stored as 78 56 34 12.
void ByteStreamBuffer::WriteLong(DWORD value) {
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                           static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    WriteBytes(bytes);
}

void ByteStreamBuffer::WriteFloat(FLOAT value) {
    WriteLong(std::bit_cast<DWORD>(value));
}

void ByteStreamBuffer::WriteBytes(std::span<const BYTE> bytes) {
    std::ptrdiff_t cursor = CursorOffset();
    if (cursor < 0)
        throw std::logic_error("ByteStreamBuffer: cursor outside the buffer");
    Require(static_cast<std::size_t>(cursor), bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_data.begin() + cursor);
    m_stream.m_pCursor = m_data.data() + cursor + bytes.size();
    // Overwriting earlier bytes leaves the end alone; it moves only when the cursor has passed it.
    if (EndOffset() < CursorOffset())
        m_stream.m_pEnd = m_stream.m_pCursor;
}

// The length counts the payload without the eight header bytes: two words give length 8 and a
// field of 16 bytes.
void ByteStreamBuffer::WriteField(DWORD tag, std::initializer_list<DWORD> payloadWords) {
    WriteLong(tag);
    WriteLong(static_cast<DWORD>(payloadWords.size() * 4));
    for (DWORD word : payloadWords)
        WriteLong(word);
}

void ByteStreamBuffer::WriteField(DWORD tag, std::span<const BYTE> payload) {
    WriteLong(tag);
    WriteLong(static_cast<DWORD>(payload.size()));
    WriteBytes(payload);
}

void ByteStreamBuffer::Rewind() {
    std::ptrdiff_t cursor = CursorOffset();
    if (cursor > EndOffset() && cursor <= static_cast<std::ptrdiff_t>(m_data.size()))
        m_stream.m_pEnd = m_stream.m_pCursor;
    m_stream.m_pCursor = m_data.data();
}

void ByteStreamBuffer::SetCursor(std::size_t offset) {
    Require(offset, 0);
    m_stream.m_pCursor = m_data.data() + offset;
}

void ByteStreamBuffer::SetEnd(std::size_t offset) {
    Require(offset, 0);
    m_stream.m_pEnd = m_data.data() + offset;
}

DWORD ByteStreamBuffer::LongAt(std::size_t offset) const {
    Require(offset, 4);
    const BYTE* p = m_data.data() + offset;
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

FLOAT ByteStreamBuffer::FloatAt(std::size_t offset) const {
    return std::bit_cast<FLOAT>(LongAt(offset));
}

std::vector<BYTE> ByteStreamBuffer::BytesAt(std::size_t offset, std::size_t count) const {
    Require(offset, count);
    return std::vector<BYTE>(m_data.begin() + static_cast<std::ptrdiff_t>(offset),
                             m_data.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Compares integers because ordering unrelated pointers is unspecified. One past the last byte
// counts as inside, so the cursor of a full buffer gives the capacity, not -1.
std::ptrdiff_t ByteStreamBuffer::OffsetOf(const BYTE* p) const {
    auto address = reinterpret_cast<std::uintptr_t>(p);
    auto start = reinterpret_cast<std::uintptr_t>(m_data.data());
    if (!p || address < start || address > start + m_data.size())
        return -1;
    return static_cast<std::ptrdiff_t>(address - start);
}

void ByteStreamBuffer::Require(std::size_t offset, std::size_t count) const {
    // Subtracting instead of adding avoids overflow. With 256 bytes, offset 252 and count 4 pass;
    // offset 253 throws.
    if (offset > m_data.size() || count > m_data.size() - offset)
        throw std::out_of_range("ByteStreamBuffer: access past the buffer");
}

} // namespace gyro::fakes
