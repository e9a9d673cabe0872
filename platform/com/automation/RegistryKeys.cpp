/*
 * Each operation here takes a path below HKEY_CLASSES_ROOT, opens or creates the key, does one
 * piece of work and closes the key again, so no handle outlives a call and no state is kept
 * between calls. Reads and deletions go through a small scoped handle, while writing creates the
 * key and whole-tree removal works by path alone. Registry errors are folded into the plain
 * result, so a caller can't tell a missing key from one that could not be opened.
 */
#include "RegistryKeys.h"

#include <cstring>

namespace gyro::regkeys {
namespace {

class OpenKey {
public:
    // Asks for read access by default; DeleteValue passes KEY_SET_VALUE because it changes the
    // key.
    explicit OpenKey(const std::string& keyPath, REGSAM sam = KEY_READ) {
        m_lOpen = RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, sam, &m_hKey);
    }
    ~OpenKey() {
        // Only a successful open yields a handle to close, so the result code doubles as the
        // ownership flag.
        if (m_lOpen == ERROR_SUCCESS)
            RegCloseKey(m_hKey);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool IsOpen() const { return m_lOpen == ERROR_SUCCESS; }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey;
    LONG m_lOpen;
};

} // namespace

bool SetString(const std::string& keyPath, LPCSTR valueName, const std::string& value) {
    HKEY hKey;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return false;
    // The stored size counts the terminator, so "abc" is written as 4 bytes.
    LONG err =
        RegSetValueExA(hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(hKey);
    return err == ERROR_SUCCESS;
}

std::optional<std::string> GetString(const std::string& keyPath, LPCSTR valueName) {
    OpenKey key(keyPath);
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and fetches only type and size.
    if (!key.IsOpen() ||
        RegQueryValueExA(key.Get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    std::string value(size, '\0');
    if (RegQueryValueExA(key.Get(), valueName, nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The size may include a terminator, so the text is cut at the first null: "abc" stored as 4
    // bytes comes back with length 3.
    value.resize(std::min<std::size_t>(size, std::strlen(value.c_str())));
    return value;
}

bool KeyExists(const std::string& keyPath) {
    return OpenKey(keyPath).IsOpen();
}

std::vector<std::string> SubkeyNames(const std::string& keyPath) {
    std::vector<std::string> names;
    OpenKey key(keyPath);
    if (!key.IsOpen())
        return names;
    char name[256];
    DWORD length = sizeof name;
    // The length is capacity on the way in and name length on the way out, hence its reset before
    // each call.
    for (DWORD i = 0; RegEnumKeyExA(key.Get(), i, name, &length, nullptr, nullptr, nullptr,
                                    nullptr) == ERROR_SUCCESS;
         ++i, length = sizeof name)
        names.emplace_back(name, length);
    return names;
}

bool IsEmpty(const std::string& keyPath) {
    OpenKey key(keyPath);
    if (!key.IsOpen())
        return true;
    char name[256];
    DWORD length = sizeof name;
    // Any result but "no more items", an error included, counts as not empty.
    if (RegEnumKeyExA(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_NO_MORE_ITEMS)
        return false;
    length = sizeof name;
    DWORD dataSize = 0;
    LONG err = RegEnumValueA(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, &dataSize);
    return err == ERROR_NO_MORE_ITEMS;
}

bool DeleteTree(const std::string& keyPath) {
    LONG err = RegDeleteTreeA(HKEY_CLASSES_ROOT, keyPath.c_str());
    return err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND;
}

bool DeleteValue(const std::string& keyPath, LPCSTR valueName) {
    OpenKey key(keyPath, KEY_SET_VALUE);
    // A key that cannot be opened is reported as success, like a value that is already absent.
    if (!key.IsOpen())
        return true;
    LONG err = RegDeleteValueA(key.Get(), valueName);
    return err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND;
}

} // namespace gyro::regkeys
