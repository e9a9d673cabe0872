// Reading and writing tagged fields in the host's session-data stream. Bounds are
// checked on integer addresses, so a hostile length word can neither wrap nor carry a
// read past the stream's end.
#pragma once

#include "gyrospect/ByteStream.h"

#include <cstdint>
#include <optional>

// Copies the 4 little-endian bytes of dwValue to the cursor and advances it; the room
// is the host's to provide.
void WriteLong(CByteStream& stream, DWORD dwValue);
// Copies 4 bytes from the cursor and advances it; the caller has checked the room.
DWORD ReadLong(CByteStream& stream);

// Starts a field at the cursor: the tag, then room for the length that EndField writes.
void BeginField(CByteStream& stream, DWORD dwTag);
void EndField(CByteStream& stream);

// The tag and the length word of a field at p; 0 when they would pass the end.
DWORD TagAt(const CByteStream& stream, const BYTE* p);
DWORD LengthAt(const CByteStream& stream, const BYTE* p);

// Bytes that may be read from p before the end; 0 when p is at or past it.
std::uintptr_t BytesBeforeEnd(const CByteStream& stream, const BYTE* p);

// A field found by LocateField: its header lies wholly before the end.
struct FieldPosition {
    BYTE* pStart;
    DWORD dwLength;
};

// Searches from m_pBegin, skipping other fields by their length words. A length
// that would carry the search past the end (or wrap it) ends it with the field
// absent, as does a matching tag whose header is cut off by the end.
std::optional<FieldPosition> LocateField(const CByteStream& stream, DWORD dwTag);

// Makes a located field current: its start, the cursor after its header and the end
// of its payload (never beyond the stream's end).
void EnterField(CByteStream& stream, const FieldPosition& field);
