// What a misbehaving import worker can send the viewer: a stream of messages, then the
// table and arrays of meshes it claims to hold. Both readers must refuse anything that
// does not fit, within the memory budget, and never read out of bounds.
#include "host/scene/WorkerWire.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace gyro::host;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    // The first byte splits the input into the message stream and the worker's memory.
    if (cbData < 1)
        return 0;
    std::size_t cbMessages = std::min<std::size_t>(pData[0] * 8u, cbData - 1);
    const char* pMessages = reinterpret_cast<const char*>(pData + 1);
    wire::MessageReader reader;
    // In two pieces, as a pipe delivers them.
    reader.Append(pMessages, cbMessages / 2);
    while (reader.Next()) {
    }
    reader.Append(pMessages + cbMessages / 2, cbMessages - cbMessages / 2);
    while (std::optional<wire::MessageReader::Item> item = reader.Next()) {
        if (item->kind == wire::MessageKind::Scene || item->kind == wire::MessageKind::SharedScene)
            (void)wire::TableIn(*item);
    }
    // Then the table the Scene message would carry, and the memory it points into.
    const std::uint8_t* pTable = pData + 1 + cbMessages;
    if (cbData - 1 - cbMessages < sizeof(wire::SceneTable))
        return 0;
    wire::SceneTable table;
    std::memcpy(&table, pTable, sizeof(table));
    const std::uint8_t* pMemory = pTable + sizeof(table);
    wire::BytesSource source(pMemory, cbData - 1 - cbMessages - sizeof(table));
    std::string strReason;
    (void)wire::DecodeScene(source, table, 64u << 20, strReason);
    return 0;
}
