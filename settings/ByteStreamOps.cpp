/*
 * Moves tagged fields, each a tag, a length and a payload, through a CByteStream whose cursor and
 * field pointers are the shared state. Writing runs BeginField, then WriteLong per word, then
 * EndField, which fills in the length. Reading runs LocateField, which leaves the stream
 * unchanged, then EnterField, which sets the pointers for ReadLong.
 */
#include "settings/ByteStreamOps.h"

#include <algorithm>

namespace {

std::uintptr_t Address(const BYTE* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

void StoreLong(BYTE* p, DWORD dwValue) {
    // Shifting makes the layout independent of the machine's byte order: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(dwValue >> (8 * i));
}

DWORD LoadLong(const BYTE* p) {
    DWORD dwValue = 0;
    for (int i = 0; i < 4; ++i)
        dwValue |= static_cast<DWORD>(p[i]) << (8 * i);
    return dwValue;
}

} // namespace

void WriteLong(CByteStream& stream, DWORD dwValue) {
    StoreLong(stream.m_pCursor, dwValue);
    stream.m_pCursor += 4;
}

DWORD ReadLong(CByteStream& stream) {
    DWORD dwValue = LoadLong(stream.m_pCursor);
    stream.m_pCursor += 4;
    return dwValue;
}

void BeginField(CByteStream& stream, DWORD dwTag) {
    stream.m_pFieldStart = stream.m_pCursor;
    StoreLong(stream.m_pFieldStart, dwTag);
    stream.m_pCursor += kSessionFieldHeaderSize;
}

void EndField(CByteStream& stream) {
    // The length counts the payload alone: after 56 bytes of payload the subtraction of the header
    // leaves 56.
    auto length =
        Address(stream.m_pCursor) - Address(stream.m_pFieldStart) - kSessionFieldHeaderSize;
    StoreLong(stream.m_pFieldStart + 4, static_cast<DWORD>(length));
}

std::uintptr_t BytesBeforeEnd(const CByteStream& stream, const BYTE* p) {
    std::uintptr_t end = Address(stream.m_pEnd);
    // Compared before subtracting, because the unsigned difference would wrap to a huge count for
    // p beyond the end.
    return end > Address(p) ? end - Address(p) : 0;
}

DWORD TagAt(const CByteStream& stream, const BYTE* p) {
    return BytesBeforeEnd(stream, p) >= 4 ? LoadLong(p) : 0;
}

DWORD LengthAt(const CByteStream& stream, const BYTE* p) {
    return BytesBeforeEnd(stream, p) >= kSessionFieldHeaderSize ? LoadLong(p + 4) : 0;
}

std::optional<FieldPosition> LocateField(const CByteStream& stream, DWORD dwTag) {
    BYTE* p = stream.m_pBegin;
    if (!p)
        return std::nullopt;
    for (std::uintptr_t left = BytesBeforeEnd(stream, p); left > 0;
         left = BytesBeforeEnd(stream, p)) {
        if (TagAt(stream, p) == dwTag) {
            // TagAt gives 0 for a tail under 4 bytes, so a search for tag 0 can match there; this
            // test rejects it.
            if (left < kSessionFieldHeaderSize)
                return std::nullopt;
            return FieldPosition{p, LengthAt(stream, p)};
        }
        // Summed in 64 bits, since a length of 0xFFFFFFFF plus the header would wrap to a small
        // step in 32.
        std::uint64_t step = std::uint64_t{LengthAt(stream, p)} + kSessionFieldHeaderSize;
        // Equality means this field ends exactly at the stream's end, so no other follows.
        if (step >= left)
            return std::nullopt;
        p += step;
    }
    return std::nullopt;
}

void EnterField(CByteStream& stream, const FieldPosition& field) {
    stream.m_pFieldStart = field.pStart;
    stream.m_pCursor = field.pStart + kSessionFieldHeaderSize;
    std::uintptr_t payload =
        std::min<std::uintptr_t>(field.dwLength, BytesBeforeEnd(stream, stream.m_pCursor));
    stream.m_pFieldEnd = stream.m_pCursor + payload;
}
