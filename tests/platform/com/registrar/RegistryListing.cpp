/*
 * Walks a hive depth first and turns each key and value into a line of text. ListHive starts
 * ListKey at the root, which lists the values of a key through ListValues and then descends into
 * its subkeys, all adding to one set. Render writes the type into the text, so data of the wrong
 * type does not compare equal.
 */
#include "RegistryListing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace gyro::test {

namespace {

std::string Hex(const BYTE* data, DWORD size) {
    std::string text;
    char byte[3];
    for (DWORD i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        text += byte;
    }
    return text;
}

// A string without its terminating null, or a REG_DWORD that is not four bytes long, falls through
// to the raw form at the end, so malformed data is visible in a listing.
std::string Render(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_SZ && size > 0 && data[size - 1] == 0)
        return "s'" + std::string(reinterpret_cast<const char*>(data), size - 1) + "'";
    if (type == REG_DWORD && size == 4) {
        // The bytes are stored lowest first, so they are gathered from the last one down: 1f 00 00
        // 00 gives 31.
        DWORD number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | data[i];
        return "d'" + std::to_string(number) + "'";
    }
    if (type == REG_BINARY)
        return "b'" + Hex(data, size) + "'";
    return "type" + std::to_string(type) + "'" + Hex(data, size) + "'";
}

void ListValues(HKEY hKey, const std::string& path, std::set<std::string>* pLines) {
    std::vector<char> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        // Both sizes are set anew on each pass, because RegEnumValueA overwrites them with the
        // lengths it returned.
        DWORD cch = static_cast<DWORD>(name.size());
        DWORD cb = static_cast<DWORD>(data.size());
        DWORD type = 0;
        LONG err = RegEnumValueA(hKey, i, name.data(), &cch, nullptr, &type, data.data(), &cb);
        if (err != ERROR_SUCCESS) {
            EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
            return;
        }
        std::string valueName = cch ? std::string(name.data(), cch) : "@";
        pLines->insert(path + "|" + valueName + "=" + Render(type, data.data(), cb));
    }
}

void ListKey(HKEY hKey, const std::string& path, std::set<std::string>* pLines) {
    ListValues(hKey, path, pLines);
    for (DWORD i = 0;; ++i) {
        // Holds the longest key name, 255 characters, and its null.
        char name[256];
        DWORD cch = sizeof name;
        LONG err = RegEnumKeyExA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (err != ERROR_SUCCESS) {
            EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
            return;
        }
        std::string childPath = path.empty() ? name : path + "\\" + name;
        pLines->insert(childPath);
        HKEY child{};
        // On failure ASSERT_EQ returns from this call only, and the callers go on with the keys
        // that remain.
        ASSERT_EQ(RegOpenKeyExA(hKey, name, 0, KEY_READ, &child), ERROR_SUCCESS);
        ListKey(child, childPath, pLines);
        RegCloseKey(child);
    }
}

} // namespace

std::set<std::string> ListHive(HKEY hHive) {
    std::set<std::string> lines;
    ListKey(hHive, "", &lines);
    return lines;
}

} // namespace gyro::test
