// The host's session-data stream object. The navigation mode reads and moves its
// position words directly, so their layout is shared by host and component: six
// consecutive pointer-sized words, of which the fourth belongs to the host alone.
#pragma once

#include "platform/com/Types.h"

struct CByteStream {
    BYTE* m_pEnd;        // one past the last byte that may be searched
    BYTE* m_pFieldStart; // the tag of the field being written or found
    BYTE* m_pFieldEnd;   // the end of the payload of the field found
    void* m_pHostWord;   // the host's own
    BYTE* m_pBegin;      // start of the data; searches begin here
    BYTE* m_pCursor;     // current read or write position
};

static_assert(sizeof(CByteStream) == 6 * sizeof(void*));

// Tagged fields in the stream: a 32-bit tag, a 32-bit payload length, the payload.
inline constexpr ULONG kSessionFieldHeaderSize = 8;
