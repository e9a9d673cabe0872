/*
 * Each call checks its arguments, splits key paths into names and hands a lambda to
 * CRegistryState::Run, which executes it against the store under one lock and inside a transaction
 * or savepoint. The lambda first resolves the handle to a 64-bit key id, then passes that id to
 * the store; an error it returns undoes what it had changed. Read calls give the store a callback
 * that fills the caller's buffers while the statement is still on its row. New handles are added
 * to the table only after Run has succeeded.
 */
#include "Registry.h"

#include "DatabaseProblem.h"
#include "KeyPath.h"
#include "RegistryState.h"

#include <algorithm>

using gyro::registry::Access;
using gyro::registry::CRegistryState;
using gyro::registry::CRegistryStore;
using gyro::registry::KeyNames;

namespace {

CRegistryState& State() {
    return CRegistryState::Instance();
}

// Exceptions (only allocation failures can occur) never leave a registry call.
template <class Fn> LONG Guarded(Fn&& fn) noexcept {
    // The function is noexcept, so an exception that got past this handler would end the process
    // through std::terminate.
    try {
        return fn();
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view here and
// the callers need not tell null from empty.
std::string_view NameOf(LPCSTR pszName) {
    return pszName ? std::string_view(pszName) : std::string_view();
}

// The limit leaves the terminator out, and a name exactly at the limit passes.
bool ValidValueName(std::string_view name) {
    return name.size() <= gyro::registry::kMaxValueNameLength;
}

LONG ResolveKey(CRegistryStore& store, HKEY hKey, std::int64_t* pKey) {
    return State().ResolveKey(store, hKey, pKey);
}

// The key at the path below hKey; an empty path is hKey's own key.
LONG ResolvePath(CRegistryStore& store, HKEY hKey, const KeyNames& names, std::int64_t* pKey) {
    std::int64_t parent = 0;
    // Resolving the base key first reports a closed handle or a deleted key as such. Without it an
    // empty path would succeed on a deleted key, because FindKey then looks nothing up.
    if (LONG err = ResolveKey(store, hKey, &parent); err != ERROR_SUCCESS)
        return err;
    return store.FindKey(parent, names, pKey);
}

// Sizes are reported whenever a size pointer is given; the buffer is written only
// when the whole value fits.
LONG CopyData(std::span<const BYTE> data, BYTE* lpData, DWORD* lpcbData) {
    // Both callers refuse a data buffer without a size pointer beforehand, so no size pointer
    // means that no data was asked for.
    if (!lpcbData)
        return ERROR_SUCCESS;
    auto size = static_cast<DWORD>(data.size());
    // For a 10-byte value and a count of 4, the count becomes 10 and nothing is copied. With a
    // null buffer the same 10 is reported with ERROR_SUCCESS, which lets a caller ask for the size
    // alone.
    if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData)
        std::copy(data.begin(), data.end(), lpData);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// NameFits must have returned true first, because this writes name.size() + 1 characters
// unchecked. The count given back leaves the terminator out, unlike the one NameFits reports on
// failure.
void CopyName(std::string_view name, LPSTR lpName, DWORD* lpcchName) {
    std::copy(name.begin(), name.end(), lpName);
    lpName[name.size()] = '\0';
    *lpcchName = static_cast<DWORD>(name.size());
}

// The strict comparison reserves room for the terminator: an 8-character name needs a count of at
// least 9. Given 8, the count is set to 9 and the result is false.
bool NameFits(std::string_view name, DWORD* lpcchName) {
    if (*lpcchName > name.size())
        return true;
    *lpcchName = static_cast<DWORD>(name.size() + 1);
    return false;
}

} // namespace

// Only hKey, lpSubKey and dwOptions influence the key; samDesired is not stored with the handle,
// so later calls do not depend on it.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, SECURITY_ATTRIBUTES* lpSecurityAttributes, HKEY* phkResult,
                     DWORD* lpdwDisposition) {
    return Guarded([&] {
        if (!phkResult)
            return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        KeyNames names;
        if (dwOptions != REG_OPTION_NON_VOLATILE ||
            !gyro::registry::SplitKeyPath(NameOf(lpSubKey), &names))
            return ERROR_INVALID_PARAMETER;
        std::int64_t key = 0;
        bool created = false;
        // The whole path is created in one piece of work, so a failure at a deeper name also
        // undoes the parents inserted before it.
        LONG err = State().Run(Access::Write, [&](CRegistryStore& store) {
            std::int64_t parent = 0;
            if (LONG e = ResolveKey(store, hKey, &parent); e != ERROR_SUCCESS)
                return e;
            return store.CreateKey(parent, names, &key, &created);
        });
        // A failing COMMIT undoes the insertion, so the key id is worth a handle only after this
        // check. Inside an explicit transaction a later rollback can still remove the key, and the
        // handle then resolves to ERROR_KEY_DELETED.
        if (err != ERROR_SUCCESS)
            return err;
        *phkResult = State().Handles().Add(key);
        if (lpdwDisposition)
            *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                   HKEY* phkResult) {
    return Guarded([&] {
        if (!phkResult)
            return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        KeyNames names;
        if (!gyro::registry::SplitKeyPath(NameOf(lpSubKey), &names))
            return ERROR_INVALID_PARAMETER;
        std::int64_t key = 0;
        // Read access keeps this call usable on a database opened read-only, where a Write is
        // refused.
        LONG err = State().Run(Access::Read, [&](CRegistryStore& store) {
            return ResolvePath(store, hKey, names, &key);
        });
        if (err == ERROR_SUCCESS)
            *phkResult = State().Handles().Add(key);
        return err;
    });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData) {
    return Guarded([&] {
        std::string_view name = NameOf(lpValueName);
        // A null data pointer passes only with a size of 0, which stores an empty value.
        if (!ValidValueName(name) || cbData > gyro::registry::kMaxValueSize ||
            (!lpData && cbData != 0))
            return ERROR_INVALID_PARAMETER;
        // The bytes are stored as given, without comparing them with dwType: a REG_DWORD of 3
        // bytes or a REG_SZ without terminator is accepted, and readers get back just that.
        std::span<const BYTE> data(lpData, lpData ? cbData : 0);
        return State().Run(Access::Write, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG err = ResolveKey(store, hKey, &key); err != ERROR_SUCCESS)
                return err;
            return store.SetValue(key, name, dwType, data);
        });
    });
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
    return Guarded([&] {
        std::string_view name = NameOf(lpValueName);
        if (!ValidValueName(name) || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        return State().Run(Access::Read, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG err = ResolveKey(store, hKey, &key); err != ERROR_SUCCESS)
                return err;
            // The type is written before the size is checked, so a caller that gets
            // ERROR_MORE_DATA already has it.
            return store.ReadValue(key, name, [&](DWORD dwType, std::span<const BYTE> data) {
                if (lpType)
                    *lpType = dwType;
                return CopyData(data, lpData, lpcbData);
            });
        });
    });
}

// Works on the handle table alone, without Run, so closing a handle neither opens the database nor
// waits for another thread's transaction.
LONG RegCloseKey(HKEY hKey) {
    return State().Handles().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return Guarded([&] {
        std::string_view name = NameOf(lpValueName);
        if (!ValidValueName(name))
            return ERROR_INVALID_PARAMETER;
        return State().Run(Access::Write, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG err = ResolveKey(store, hKey, &key); err != ERROR_SUCCESS)
                return err;
            return store.DeleteValue(key, name);
        });
    });
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    return Guarded([&] {
        KeyNames names;
        if (!gyro::registry::SplitKeyPath(NameOf(lpSubKey), &names))
            return ERROR_INVALID_PARAMETER;
        return State().Run(Access::Write, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            // Lookup and deletion share one write transaction, so no other thread or process can
            // add a subkey between finding the key and checking that it has none.
            if (LONG err = ResolvePath(store, hKey, names, &key); err != ERROR_SUCCESS)
                return err;
            // With an empty path this is hKey's own key. Its handles stay in the table and give
            // ERROR_KEY_DELETED from then on.
            return store.DeleteKey(key);
        });
    });
}

LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey) {
    return Guarded([&] {
        KeyNames names;
        if (!gyro::registry::SplitKeyPath(NameOf(lpSubKey), &names))
            return ERROR_INVALID_PARAMETER;
        return State().Run(Access::Write, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG err = ResolvePath(store, hKey, names, &key); err != ERROR_SUCCESS)
                return err;
            // Testing the split names instead of lpSubKey treats a null and an empty path alike.
            return store.DeleteTree(key, names.empty());
        });
    });
}

// The index is applied to a fresh query on each call. Deleting while counting up therefore skips
// keys: once index 0 is gone, the former index 1 has become 0. Count down instead, or keep asking
// for index 0.
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                   LPSTR lpClass, DWORD* lpcchClass, void* lpftLastWriteTime) {
    return Guarded([&] {
        if (!lpName || !lpcchName)
            return ERROR_INVALID_PARAMETER;
        LONG err = State().Run(Access::Read, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG e = ResolveKey(store, hKey, &key); e != ERROR_SUCCESS)
                return e;
            return store.SubKeyAt(key, dwIndex, [&](std::string_view name) {
                if (!NameFits(name, lpcchName))
                    return ERROR_MORE_DATA;
                CopyName(name, lpName, lpcchName);
                return ERROR_SUCCESS;
            });
        });
        // Keys carry no class name.
        if (err == ERROR_SUCCESS && lpClass && lpcchClass && *lpcchClass > 0) {
            lpClass[0] = '\0';
            *lpcchClass = 0;
        }
        return err;
    });
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName,
                   DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
    return Guarded([&] {
        if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
            return ERROR_INVALID_PARAMETER;
        return State().Run(Access::Read, [&](CRegistryStore& store) {
            std::int64_t key = 0;
            if (LONG e = ResolveKey(store, hKey, &key); e != ERROR_SUCCESS)
                return e;
            return store.ValueAt(
                key, dwIndex, [&](std::string_view name, DWORD dwType, std::span<const BYTE> data) {
                    // Both sizes are tested before anything is written, so a name that fits is not
                    // copied when its data does not. Reading *lpcbData is allowed only because a
                    // data buffer without a size pointer was refused above.
                    bool dataFits = !lpData || *lpcbData >= data.size();
                    if (!NameFits(name, lpcchValueName) || !dataFits) {
                        // The data size is reported even when just the name was too long, so that
                        // one retry can provide for both.
                        if (lpcbData)
                            *lpcbData = static_cast<DWORD>(data.size());
                        return ERROR_MORE_DATA;
                    }
                    CopyName(name, lpValueName, lpcchValueName);
                    // Unlike in RegQueryValueExA, the type is set only once everything fits.
                    if (lpType)
                        *lpType = dwType;
                    return CopyData(data, lpData, lpcbData);
                });
        });
    });
}

LONG RegBeginTransaction() {
    return Guarded([] { return State().BeginTransaction(); });
}

LONG RegCommitTransaction() {
    return Guarded([] { return State().CommitTransaction(); });
}

LONG RegRollbackTransaction() {
    return Guarded([] { return State().RollbackTransaction(); });
}

void RegSetDatabasePath(LPCSTR path) {
    RegSetDatabasePathEx(path, 0);
}

void RegSetDatabasePathEx(LPCSTR path, DWORD dwFlags) {
    Guarded([&] {
        // Bits other than REG_DATABASE_READ_ONLY are ignored.
        State().SetDatabasePath(path, (dwFlags & REG_DATABASE_READ_ONLY) != 0);
        return ERROR_SUCCESS;
    });
}

std::string gyro::registry::DatabaseProblem() {
    // Guarded can only return a LONG, so this call needs its own handler to turn an exception into
    // text.
    try {
        return State().DatabaseProblem();
    } catch (...) {
        return "the registry database cannot be checked: out of memory";
    }
}
