// ExtractSessionData over arbitrary bytes with an arbitrary end: the first two bytes
// choose the end, the next four the tag, the rest is the stream. The stream's bytes
// are a buffer of exactly their size, so a read past it is caught.
#include "navigation/Gyrospect.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6)
        return 0;
    std::size_t endChoice = data[0] | (std::size_t{data[1]} << 8);
    INT tag = 0;
    std::memcpy(&tag, data + 2, sizeof tag);
    std::vector<BYTE> bytes(data + 6, data + size);
    std::size_t end = bytes.empty() ? 0 : endChoice % (bytes.size() + 1);

    CByteStream stream{};
    stream.m_pBegin = bytes.data();
    stream.m_pCursor = bytes.data();
    stream.m_pEnd = bytes.data() + end;

    auto* object = new Gyrospect(nullptr);
    object->InternalAddRef();
    if (object->ExtractSessionData(reinterpret_cast<BYTE*>(&stream), tag) != S_OK)
        std::abort();
    BYTE* begin = bytes.data();
    if (stream.m_pCursor < begin || stream.m_pCursor > begin + end)
        std::abort();
    if (stream.m_pFieldEnd && (stream.m_pFieldEnd < begin || stream.m_pFieldEnd > begin + end))
        std::abort();
    object->InternalRelease();
    return 0;
}
