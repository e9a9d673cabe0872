// The common frame of the typed loaders: find the bytes, parse them with a reader,
// and report a malformed resource as ERROR_INVALID_DATA.
#pragma once

#include "platform/com/HResult.h"
#include "platform/module/ByteReader.h"
#include "platform/module/Module.h"

namespace gyro::res {

template <class Parse> bool LoadTyped(HMODULE hModule, LPCSTR type, UINT id, Parse parse) {
    std::span<const BYTE> data;
    if (!FindResourceData(hModule, type, id, &data))
        return false;
    ByteReader reader(data);
    if (!parse(reader) || !reader.AtEnd()) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace gyro::res
