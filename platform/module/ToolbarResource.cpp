/*
 * Loads a toolbar's button size and command ids from a module's resource, replacing the caller's
 * record only once all the bytes have parsed.
 */
#include "platform/module/ResourceParsers.h"
#include "platform/module/TypedResource.h"

namespace {

bool ReadToolbar(gyro::res::ByteReader& reader, ToolbarTemplate* pToolbar) {
    pToolbar->cxButton = reader.U16();
    pToolbar->cyButton = reader.U16();
    const std::uint16_t nCount = reader.U16();
    // The count is checked against the bytes left, four per id, before the resize: a count of
    // 65535 with 8 bytes left fails without allocating.
    if (!reader.Ok() || pToolbar->cxButton == 0 || pToolbar->cyButton == 0 ||
        nCount > reader.Remaining() / 4)
        return false;
    pToolbar->commandIds.resize(nCount);
    for (UINT& commandId : pToolbar->commandIds)
        commandId = reader.U32();
    return reader.Ok();
}

} // namespace

bool gyro::res::ParseToolbarTemplate(std::span<const BYTE> data, ToolbarTemplate* pToolbar) {
    return ParseWhole(data, pToolbar, ReadToolbar);
}

bool LoadToolbarTemplate(HMODULE hModule, UINT id, ToolbarTemplate* pToolbar) {
    return gyro::res::LoadTyped(hModule, RT_TOOLBAR, id, gyro::res::ParseToolbarTemplate, pToolbar);
}
