// The common frame of the typed loaders: find the bytes, parse all of them, and report
// a malformed resource as ERROR_INVALID_DATA.
#pragma once

#include "platform/com/HResult.h"
#include "platform/module/ByteReader.h"
#include "platform/module/Module.h"

#include <utility>

namespace gyro::res {

// A read that fails or leaves bytes over is a malformed resource; the record is
// written only on success.
template <class Record, class Read>
bool ParseWhole(std::span<const BYTE> data, Record* pRecord, Read read) {
    ByteReader reader(data);
    Record record;
    if (!read(reader, &record) || !reader.AtEnd())
        return false;
    *pRecord = std::move(record);
    return true;
}

template <class Record>
bool LoadTyped(HMODULE hModule, LPCSTR type, UINT id, bool (*parse)(std::span<const BYTE>, Record*),
               Record* pRecord) {
    if (!pRecord) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::span<const BYTE> data;
    if (!FindResourceData(hModule, type, id, &data))
        return false;
    if (!parse(data, pRecord)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace gyro::res
