// The per-user stored defaults: the object's session field with tag 0, kept as one
// binary value.
#include "navigation/Gyrospect.h"
#include "platform/registry/Registry.h"
#include "settings/UserStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kBuiltInRoot[] = "Software\\Quorvex\\Lumora\\6.0\\";
constexpr char kKeySuffix[] = "\\Gyrospect";
constexpr char kValueName[] = "Gyrospect";
constexpr std::size_t kKeyPathBuffer = 1024;
constexpr DWORD kLargestValue = 128;

// The root from OKU_REG_ROOT (or the built-in one) with "\Gyrospect" appended; false
// when the path would not fit the buffer, so nothing is read or written.
bool BuildKeyPath(char (&szPath)[kKeyPathBuffer]) {
    const char* szRoot = std::getenv("OKU_REG_ROOT");
    if (!szRoot)
        szRoot = kBuiltInRoot;
    std::size_t cchRoot = std::strlen(szRoot);
    if (cchRoot + sizeof kKeySuffix > kKeyPathBuffer)
        return false;
    std::memcpy(szPath, szRoot, cchRoot);
    std::memcpy(szPath + cchRoot, kKeySuffix, sizeof kKeySuffix);
    return true;
}

// A stream over a whole buffer, cursor at its start.
CByteStream StreamOver(BYTE (&buffer)[kLargestValue]) {
    CByteStream stream{};
    stream.m_pBegin = buffer;
    stream.m_pCursor = buffer;
    stream.m_pEnd = buffer + kLargestValue;
    return stream;
}

} // namespace

void Gyrospect::SaveStoredDefaults() {
    BYTE buffer[kLargestValue] = {};
    CByteStream stream = StreamOver(buffer);
    AppendSessionData(reinterpret_cast<BYTE*>(&stream), 0);
    char szKeyPath[kKeyPathBuffer];
    if (!BuildKeyPath(szKeyPath))
        return;
    auto cbData = static_cast<DWORD>(stream.m_pCursor - stream.m_pBegin);
    CurrentUserStore().WriteValue(szKeyPath, kValueName, REG_BINARY, buffer, cbData);
}

void Gyrospect::LoadStoredDefaults() {
    BYTE buffer[kLargestValue] = {};
    CByteStream stream = StreamOver(buffer);
    char szKeyPath[kKeyPathBuffer];
    if (!BuildKeyPath(szKeyPath))
        return;
    DWORD dwType = 0;
    DWORD cbData = kLargestValue;
    if (!CurrentUserStore().ReadValue(szKeyPath, kValueName, &dwType, buffer, &cbData))
        return;
    if (dwType != REG_BINARY)
        return;
    // The search ends with the value read: a value cut short is not padded with zeros.
    stream.m_pEnd = buffer + std::min(cbData, kLargestValue);
    ExtractSessionData(reinterpret_cast<BYTE*>(&stream), 0);
}
