/*
 * Finds resources by type and id in a module's directory and builds the string calls on that
 * lookup. FindResourceData hands out a view of the module's own bytes, while the string calls copy
 * them. Failures are told through the thread's last error.
 */
#include "platform/module/Module.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

bool FindResourceData(HMODULE hModule, LPCSTR type, UINT id, std::span<const BYTE>* data) {
    if (!type || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Resources returns null both for an unknown handle and for a module without resources, and
    // only the error code tells them apart. A stale ERROR_INVALID_HANDLE from an earlier call
    // would be mistaken for the first case.
    SetLastError(ERROR_SUCCESS);
    const GyroResourceDirectory* pDirectory =
        gyro::module::ModuleTable::Instance().Resources(hModule);
    if (!pDirectory) {
        if (GetLastError() != static_cast<DWORD>(ERROR_INVALID_HANDLE))
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    // The scan runs in directory order, so the first of several matching entries wins.
    for (std::uint32_t i = 0; i < pDirectory->count; ++i) {
        const GyroResourceEntry& entry = pDirectory->entries[i];
        if (entry.id == id && entry.type && strcasecmp(entry.type, type) == 0) {
            *data = std::span<const BYTE>(entry.data, entry.data ? entry.size : 0);
            return true;
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
}

bool LoadStringResource(HINSTANCE hInstance, UINT uID, std::string* pText) {
    std::span<const BYTE> bytes;
    if (!pText || !FindResourceData(hInstance, RT_STRING, uID, &bytes))
        return false;
    pText->assign(bytes.begin(), bytes.end());
    return true;
}

namespace {

// The longest prefix of at most nMax bytes that ends on a UTF-8 character boundary.
std::size_t Utf8Prefix(const std::string& strText, std::size_t nMax) {
    if (strText.size() <= nMax)
        return strText.size();
    std::size_t n = nMax;
    // Looks at the first byte that would be cut off and steps back while it continues a character.
    // For the bytes 61 C3 A9 and nMax 2, A9 is a continuation byte, so n drops to 1 and the whole
    // two-byte character is left out.
    while (n > 0 && (static_cast<unsigned char>(strText[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

INT LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, INT cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string strText;
    // A missing string goes on as an empty one, so the buffer still gets its terminator.
    if (!LoadStringResource(hInstance, uID, &strText))
        strText.clear();
    strText = strText.substr(0, strText.find('\0'));
    const std::size_t nCopy = Utf8Prefix(strText, static_cast<std::size_t>(cchBufferMax) - 1);
    std::memcpy(lpBuffer, strText.data(), nCopy);
    lpBuffer[nCopy] = '\0';
    return static_cast<INT>(nCopy);
}
