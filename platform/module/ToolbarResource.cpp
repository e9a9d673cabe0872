#include "platform/module/Resources.h"
#include "platform/module/TypedResource.h"

bool LoadToolbarTemplate(HMODULE hModule, UINT id, ToolbarTemplate* pToolbar) {
    if (!pToolbar) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ToolbarTemplate toolbar;
    auto parse = [&](gyro::res::ByteReader& reader) {
        toolbar.cxButton = reader.U16();
        toolbar.cyButton = reader.U16();
        const std::uint16_t nCount = reader.U16();
        if (!reader.Ok() || toolbar.cxButton == 0 || toolbar.cyButton == 0 ||
            nCount > reader.Remaining() / 4)
            return false;
        toolbar.commandIds.resize(nCount);
        for (UINT& commandId : toolbar.commandIds)
            commandId = reader.U32();
        return reader.Ok();
    };
    if (!gyro::res::LoadTyped(hModule, RT_TOOLBAR, id, parse))
        return false;
    *pToolbar = std::move(toolbar);
    return true;
}
