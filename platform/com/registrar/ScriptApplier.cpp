/*
 * Walks the parsed tree and carries it out on the registry. Each direction has a pair of functions
 * that call each other, one for a key and one for a body, passing the open parent key down. The
 * first error ends the walk and is returned; undoing the earlier steps is left to the caller's
 * transaction.
 */
#include "ScriptApplier.h"

#include "platform/registry/Registry.h"

namespace gyro::registrar {

namespace {

// An open key, closed when it goes out of scope.
class COpenKey {
public:
    COpenKey() = default;
    ~COpenKey() {
        if (m_hKey)
            RegCloseKey(m_hKey);
    }
    COpenKey(const COpenKey&) = delete;
    COpenKey& operator=(const COpenKey&) = delete;

    HKEY* Out() { return &m_hKey; }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey{};
};

// Used for deletions and for opening keys during removal, where a key or value that is already
// gone is the wanted outcome.
LONG IgnoreMissing(LONG err) {
    return err == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : err;
}

LONG SetValue(HKEY hKey, const char* pszName, const ScriptValue& value) {
    // The size is that of the whole data buffer, so for strings it includes the terminating zero
    // the parser appended.
    return RegSetValueExA(hKey, pszName, 0, value.dwType, value.data.data(),
                          static_cast<DWORD>(value.data.size()));
}

LONG RegisterBody(HKEY hKey, const ScriptBody& body);

LONG RegisterKey(HKEY hParent, const ScriptKey& key) {
    // Both flags clear the old subtree first. Delete stops there, while ForceRemove goes on to
    // create the key afresh, so no stale values or subkeys survive.
    if (key.flag == KeyFlag::Delete || key.flag == KeyFlag::ForceRemove) {
        if (LONG err = IgnoreMissing(RegDeleteTreeA(hParent, key.strName.c_str())))
            return err;
        if (key.flag == KeyFlag::Delete)
            return ERROR_SUCCESS;
    }
    COpenKey opened;
    if (LONG err =
            RegCreateKeyExA(hParent, key.strName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, opened.Out(), nullptr))
        return err;
    if (key.defaultValue) {
        // A null name addresses the key's default value.
        if (LONG err = SetValue(opened.Get(), nullptr, *key.defaultValue))
            return err;
    }
    return RegisterBody(opened.Get(), key.body);
}

LONG RegisterBody(HKEY hKey, const ScriptBody& body) {
    for (const ScriptKey& child : body.children) {
        if (LONG err = RegisterKey(hKey, child))
            return err;
    }
    for (const ScriptNamedValue& named : body.values) {
        if (LONG err = SetValue(hKey, named.strName.c_str(), named.value))
            return err;
    }
    return ERROR_SUCCESS;
}

LONG UnregisterBody(HKEY hKey, const ScriptBody& body);

LONG UnregisterKey(HKEY hParent, const ScriptKey& key) {
    switch (key.flag) {
    // Registration created nothing for this key, so there is nothing to take back.
    case KeyFlag::Delete:
        return ERROR_SUCCESS;
    // The key itself stays, being shared with others; only what the script lists in its body is
    // undone. It is opened rather than created, so a missing key stays missing.
    case KeyFlag::NoRemove: {
        COpenKey opened;
        LONG err = RegOpenKeyExA(hParent, key.strName.c_str(), 0, KEY_ALL_ACCESS, opened.Out());
        return err == ERROR_SUCCESS ? UnregisterBody(opened.Get(), key.body) : IgnoreMissing(err);
    }
    case KeyFlag::None:
    case KeyFlag::ForceRemove:
        break;
    }
    // Removes the key with everything below it, including entries the script did not list. Its
    // body therefore needs no walk.
    return IgnoreMissing(RegDeleteTreeA(hParent, key.strName.c_str()));
}

LONG UnregisterBody(HKEY hKey, const ScriptBody& body) {
    // Subkeys go first, last one first, and then the values of this key.
    for (auto it = body.children.rbegin(); it != body.children.rend(); ++it) {
        if (LONG err = UnregisterKey(hKey, *it))
            return err;
    }
    for (auto it = body.values.rbegin(); it != body.values.rend(); ++it) {
        if (LONG err = IgnoreMissing(RegDeleteValueA(hKey, it->strName.c_str())))
            return err;
    }
    return ERROR_SUCCESS;
}

} // namespace

LONG RegisterScript(const Script& script) {
    for (const ScriptRoot& root : script) {
        if (LONG err = RegisterBody(root.hHive, root.body))
            return err;
    }
    return ERROR_SUCCESS;
}

LONG UnregisterScript(const Script& script) {
    for (auto it = script.rbegin(); it != script.rend(); ++it) {
        if (LONG err = UnregisterBody(it->hHive, it->body))
            return err;
    }
    return ERROR_SUCCESS;
}

} // namespace gyro::registrar
