/*
 * Walks a registry tree depth first and turns it into text. DumpKey adds a line for the key, has
 * DumpValues add its values, then calls itself for each subkey it can open, with all lines going
 * into one vector. Sorting at the end makes the result independent of the order of enumeration.
 */
#include "RegistryDump.h"

#include <algorithm>
#include <cstdio>

namespace gyro::test {

namespace {

std::string FormatValue(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text(data.begin(), data.end());
        // Registry strings usually carry their terminating zero in the data.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }
    // A REG_DWORD of any other size falls through to hex. The cast keeps the top byte from being
    // shifted into the sign bit of an int.
    if (type == REG_DWORD && data.size() == 4)
        return std::to_string(data[0] | data[1] << 8 | data[2] << 16 |
                              static_cast<DWORD>(data[3]) << 24);
    std::string hex;
    char byte[4];
    for (BYTE b : data) {
        std::snprintf(byte, sizeof byte, "%02X", b);
        hex += byte;
    }
    return "hex:" + hex;
}

void DumpValues(HKEY hKey, const std::string& path, std::vector<std::string>& lines) {
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD cchName = sizeof name;
        DWORD type = 0;
        DWORD cbData = 0;
        // Without a data buffer this call reports just the name, type and size.
        if (RegEnumValueA(hKey, i, name, &cchName, nullptr, &type, nullptr, &cbData) !=
            ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(cbData);
        // The first call replaced the buffer size with the length of the name.
        cchName = sizeof name;
        RegEnumValueA(hKey, i, name, &cchName, nullptr, &type, data.data(), &cbData);
        std::string label = cchName ? path + " [" + name + "]" : path;
        lines.push_back(label + " = " + FormatValue(type, data));
    }
}

void DumpKey(HKEY hKey, const std::string& path, std::vector<std::string>& lines) {
    if (!path.empty())
        lines.push_back(path);
    DumpValues(hKey, path, lines);
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD cchName = sizeof name;
        if (RegEnumKeyExA(hKey, i, name, &cchName, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY hSub;
        if (RegOpenKeyExA(hKey, name, 0, KEY_READ, &hSub) != ERROR_SUCCESS)
            continue;
        DumpKey(hSub, path.empty() ? name : path + "\\" + name, lines);
        RegCloseKey(hSub);
    }
}

} // namespace

std::vector<std::string> DumpRegistry(HKEY hRoot, const std::string& subKey) {
    std::vector<std::string> lines;
    HKEY hKey = hRoot;
    if (!subKey.empty() &&
        RegOpenKeyExA(hRoot, subKey.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return lines;
    DumpKey(hKey, subKey, lines);
    // A root passed in by the caller stays open.
    if (hKey != hRoot)
        RegCloseKey(hKey);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace gyro::test
