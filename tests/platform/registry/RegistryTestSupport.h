// A fresh database per test and small readers that turn registry results into
// values a test can compare.
#pragma once

#include "TempDir.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace gyro::test {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { RegSetDatabasePath(DbPath().c_str()); }
    void TearDown() override { RegSetDatabasePath(DbPath().c_str()); }

    std::string DbPath() const { return m_dir.File("registry.db"); }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName) {
        if (const char* old = std::getenv(pszName))
            m_old = old;
        if (pszValue)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

inline HKEY CreateKey(HKEY hParent, const char* pszPath) {
    HKEY key{};
    EXPECT_EQ(
        RegCreateKeyExA(hParent, pszPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS)
        << pszPath;
    return key;
}

inline LONG OpenKey(HKEY hParent, const char* pszPath, HKEY* phKey) {
    return RegOpenKeyExA(hParent, pszPath, 0, KEY_ALL_ACCESS, phKey);
}

// Writes a REG_SZ value with its terminator.
inline LONG SetString(HKEY hKey, const char* pszName, const std::string& value) {
    return RegSetValueExA(hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
}

// The stored bytes of a value, or "error N" when it cannot be read.
inline std::string ReadValue(HKEY hKey, const char* pszName, DWORD* pType = nullptr) {
    DWORD size = 0;
    if (LONG err = RegQueryValueExA(hKey, pszName, nullptr, pType, nullptr, &size))
        return "error " + std::to_string(err);
    std::string data(size, '\0');
    if (LONG err = RegQueryValueExA(hKey, pszName, nullptr, pType,
                                    reinterpret_cast<BYTE*>(data.data()), &size))
        return "error " + std::to_string(err);
    data.resize(size);
    return data;
}

// A REG_SZ value without its terminator.
inline std::string ReadString(HKEY hKey, const char* pszName) {
    std::string data = ReadValue(hKey, pszName);
    if (!data.empty() && data.back() == '\0')
        data.pop_back();
    return data;
}

inline std::vector<std::string> SubKeys(HKEY hKey) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        LONG err = RegEnumKeyExA(hKey, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (err != ERROR_SUCCESS) {
            EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
            return names;
        }
        names.emplace_back(name, size);
    }
}

} // namespace gyro::test
