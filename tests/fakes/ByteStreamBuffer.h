// A host session-data stream for tests: owns a buffer of exactly the given size (so a
// read or write past it is caught by the sanitizers) and sets up the CByteStream words
// over it. A test writes fields as the host or another owner would, hands Argument() to
// the component and reads back what the component wrote.
#pragma once

#include "gyrospect/ByteStream.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace gyro::fakes {

class ByteStreamBuffer {
public:
    // The host's fourth word holds this until someone overwrites it.
    static inline void* const kHostWord = reinterpret_cast<void*>(0x5EED5EEDu);

    // An empty stream (end = begin = cursor) over capacity zeroed bytes.
    explicit ByteStreamBuffer(std::size_t capacity = 256);
    ByteStreamBuffer(const ByteStreamBuffer&) = delete;
    ByteStreamBuffer& operator=(const ByteStreamBuffer&) = delete;

    // The pCByteStream argument of the session-data methods.
    BYTE* Argument() { return reinterpret_cast<BYTE*>(&m_stream); }
    CByteStream& Stream() { return m_stream; }
    std::size_t Capacity() const { return m_data.size(); }

    // Host-side writes at the cursor; each advances the cursor and extends the end.
    void WriteLong(DWORD value);
    void WriteFloat(FLOAT value);
    void WriteBytes(std::span<const BYTE> bytes);
    // A whole field: tag, the payload's length, the payload words.
    void WriteField(DWORD tag, std::initializer_list<DWORD> payloadWords);
    void WriteField(DWORD tag, std::span<const BYTE> payload);

    // Ready for reading: the end moves up to the cursor if the cursor is past it (what
    // the component wrote becomes searchable), then the cursor returns to the start.
    void Rewind();
    void SetCursor(std::size_t offset);
    void SetEnd(std::size_t offset);

    // Positions as offsets from the start of the buffer; -1 for a null word or one
    // outside the buffer.
    std::ptrdiff_t CursorOffset() const { return OffsetOf(m_stream.m_pCursor); }
    std::ptrdiff_t EndOffset() const { return OffsetOf(m_stream.m_pEnd); }
    std::ptrdiff_t FieldStartOffset() const { return OffsetOf(m_stream.m_pFieldStart); }
    std::ptrdiff_t FieldEndOffset() const { return OffsetOf(m_stream.m_pFieldEnd); }
    bool HostWordIntact() const { return m_stream.m_pHostWord == kHostWord; }
    // True when begin still points at the buffer's start.
    bool BeginIntact() const { return m_stream.m_pBegin == m_data.data(); }

    // Little-endian reads of the buffer, whatever the words say.
    DWORD LongAt(std::size_t offset) const;
    FLOAT FloatAt(std::size_t offset) const;
    std::vector<BYTE> BytesAt(std::size_t offset, std::size_t count) const;

private:
    std::ptrdiff_t OffsetOf(const BYTE* p) const;
    void Require(std::size_t offset, std::size_t count) const;

    std::vector<BYTE> m_data;
    CByteStream m_stream{};
};

} // namespace gyro::fakes
