// The registry: two hives of keys with typed values, behind the platform-shaped calls
// the component and the platform make. Backed by one SQLite database per user.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Types.h"

inline const HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline const HKEY HKEY_CURRENT_USER{0x80000001u};

using REGSAM = DWORD;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

struct SECURITY_ATTRIBUTES;

// Opens subKey below hKey, creating it and any missing parents. Only non-volatile
// keys exist: other options give ERROR_INVALID_PARAMETER. An empty path opens hKey's key.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, SECURITY_ATTRIBUTES* lpSecurityAttributes, HKEY* phkResult,
                     DWORD* lpdwDisposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist. Names compare
// without regard to ASCII case and keep the case they were created with; a run of
// backslashes is one separator. A handle whose key was deleted gives ERROR_KEY_DELETED.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
// A null or empty name is the key's default value.
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);
// Reports the type and size; ERROR_MORE_DATA (with the size needed) when the buffer
// is too small, and then the buffer is left as it was.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);
LONG RegCloseKey(HKEY hKey);
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise, and for a hive).
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
// Deletes a key with all its subkeys and values; a null or empty subKey empties hKey
// itself (a hive is only ever emptied).
LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);
// Subkeys and values in the order of their case-folded names; ERROR_NO_MORE_ITEMS
// past the last. On ERROR_MORE_DATA the name count tells the buffer size needed
// (terminator included), the data size the bytes needed, and no buffer is written.
LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD* lpcchName, DWORD* lpReserved,
                   LPSTR lpClass, DWORD* lpcchClass, void* lpftLastWriteTime);
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName,
                   DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);

// Transactions: every call above is one transaction by itself; between Begin and
// Commit the calls of this thread form one, which Rollback undoes whole. A call that
// fails inside leaves the transaction as it was before the call. Other threads wait
// for it to end (ERROR_BUSY after two seconds). A nested Begin, or Commit and
// Rollback without Begin, give ERROR_INVALID_STATE; a failed Commit undoes the whole.
//
// Errors of the store itself: ERROR_CANTOPEN (no database can be opened or created, or
// it is one that others could have written: see RegSetDatabasePath), ERROR_BADDB (not a
// registry database, or corrupt), ERROR_BUSY (another process held its lock for five
// seconds), ERROR_CANTWRITE (read-only or full), ERROR_CANTREAD. A write that fails
// changed nothing. gyro::registry::DatabaseProblem (DatabaseProblem.h) says why in words.
// Key names longer than 255 characters, value names longer than 16383 and values
// larger than 1 MiB give ERROR_INVALID_PARAMETER.
LONG RegBeginTransaction();
LONG RegCommitTransaction();
LONG RegRollbackTransaction();

// Where the database lives. By default "$XDG_CONFIG_HOME/gyrospect/registry.db"
// (XDG_CONFIG_HOME defaults to ~/.config), unless the environment variable
// GYRO_REGISTRY_DB names a file. Setting a path rolls back an open transaction and
// closes the database; handles opened before become invalid. When the transaction is
// another thread's, that thread's calls give ERROR_INVALID_HANDLE until it commits
// (which fails the same way) or rolls back. Null returns to the default. A missing
// folder is created with mode 0700, a missing file with 0600. Every call fails with
// ERROR_CANTOPEN while the file is a symbolic link or not a regular file, belongs to
// another user or can be written by group or others, or while its folder belongs to
// another user (root's is fine) or can be written by group or others: such a file could
// name any code for a host to load. Links to the folder are followed.
void RegSetDatabasePath(LPCSTR path);
// As RegSetDatabasePath; REG_DATABASE_READ_ONLY opens the file without write access
// (and never creates it), so every write fails with ERROR_CANTWRITE.
inline constexpr DWORD REG_DATABASE_READ_ONLY = 0x1;
void RegSetDatabasePathEx(LPCSTR path, DWORD dwFlags);
