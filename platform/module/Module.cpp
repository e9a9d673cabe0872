/*
 * Puts the public module calls in front of ModuleTable and keeps the last error. A load resolves
 * the name to a path, checks that file, and only then lets the table open it; each stage reports
 * its own error.
 */
#include "platform/module/Module.h"

#include "platform/module/ModuleFileCheck.h"
#include "platform/module/ModuleSearch.h"
#include "platform/module/ModuleTable.h"

#include <algorithm>
#include <cstring>

using gyro::module::ModuleTable;

namespace {

// One value per thread, so a failure in one thread does not overwrite the error another is about
// to read.
thread_local DWORD t_dwLastError = 0;

} // namespace

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string strPath = gyro::module::ResolveModulePath(lpLibFileName);
    if (strPath.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (LONG error = gyro::module::CheckModuleFile(strPath); error != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(error));
        return nullptr;
    }
    return ModuleTable::Instance().Load(strPath);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    return ModuleTable::Instance().Free(hLibModule);
}

void* GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    return ModuleTable::Instance().Proc(hModule, lpProcName);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::string strPath;
    // The handle is resolved before the buffer is looked at, so a bad handle is reported as such
    // even when the buffer is unusable too.
    if (!ModuleTable::Instance().Path(hModule, &strPath))
        return 0;
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // nSize counts the terminator. With nSize 4 and the path "/a/b.so", three characters and the
    // terminator are written and the result is 4.
    const std::size_t nCopy = std::min<std::size_t>(strPath.size(), nSize - 1);
    std::memcpy(lpFilename, strPath.data(), nCopy);
    lpFilename[nCopy] = '\0';
    if (nCopy < strPath.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    return static_cast<DWORD>(nCopy);
}

HMODULE GetModuleHandleFromAddress(const void* address) {
    return ModuleTable::Instance().FromAddress(address);
}

DWORD GetVersion() {
    // Version 6.1 with build 1 gives 6 + 0x100 + 0x10000 = 0x00010106.
    return kPlatformMajorVersion | static_cast<DWORD>(kPlatformMinorVersion) << 8 |
           static_cast<DWORD>(kPlatformBuild) << 16;
}

DWORD GetLastError() {
    return t_dwLastError;
}

void SetLastError(DWORD dwErrCode) {
    t_dwLastError = dwErrCode;
}
