// Every key and value below HKEY_CLASSES_ROOT as sorted lines, so that a test can
// compare all that a registration wrote.
#pragma once

#include "platform/registry/Registry.h"

#include <set>
#include <string>
#include <vector>

namespace gyro::test {

inline std::string ShownValue(DWORD type, const BYTE* data, DWORD size) {
    if (type != REG_SZ)
        return "type " + std::to_string(type);
    if (size > 0 && data[size - 1] == 0)
        --size;
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Adds "Key\Sub" for the key and "Key\Sub: name = data" for each of its values ("@"
// names the default value), then the same for its subkeys.
inline void DumpKey(const std::string& path, std::set<std::string>* pLines) {
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return;
    if (!path.empty())
        pLines->insert(path);
    std::vector<char> name(16384);
    std::vector<BYTE> data(4096);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValueA(hKey, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        std::string valueName = nameLength ? std::string(name.data(), nameLength) : "@";
        pLines->insert(path + ": " + valueName + " = " + ShownValue(type, data.data(), size));
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(hKey, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name.data(), nameLength);
    }
    RegCloseKey(hKey);
    for (const std::string& sub : subkeys)
        DumpKey(path.empty() ? sub : path + "\\" + sub, pLines);
}

inline std::set<std::string> DumpClassesRoot() {
    std::set<std::string> lines;
    DumpKey("", &lines);
    return lines;
}

} // namespace gyro::test
