/*
 * Keeps the registry in two SQLite tables: rows in keys point to their parent's id, and rows in
 * vals point to their key's id. Names are stored as given beside a folded form, which lookups and
 * ordering use. Each method binds its arguments to a statement and translates SQLite's result code
 * into a registry error. No method begins a transaction, yet several run more than one statement,
 * so they rely on the caller's transaction to undo the first when a later one fails.
 */
#include "RegistryStore.h"

#include "Database.h"
#include "KeyPath.h"
#include "Statement.h"
#include "platform/com/HResult.h"

#include <sqlite3.h>

namespace gyro::registry {

namespace {

constexpr const char* kSelectKey = "SELECT 1 FROM keys WHERE id = ?1";
constexpr const char* kSelectChild = "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2";
constexpr const char* kInsertKey =
    "INSERT INTO keys(id, parent, name, folded) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSelectAnyChild = "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1";
constexpr const char* kDeleteKeyValues = "DELETE FROM vals WHERE key = ?1";
constexpr const char* kDeleteKeyRow = "DELETE FROM keys WHERE id = ?1";
// A tree is every key below ?1. UNION visits each key once and the walk never enters
// the hive rows (1 and 2), so the parent links of a damaged file cannot make it loop.
constexpr const char* kDeleteTreeValues =
    "DELETE FROM vals WHERE key IN (WITH RECURSIVE sub(id) AS (SELECT ?1 UNION "
    "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id WHERE keys.id NOT IN (1, 2)) "
    "SELECT id FROM sub)";
constexpr const char* kDeleteTreeKeys =
    "DELETE FROM keys WHERE id IN (WITH RECURSIVE sub(id) AS (SELECT ?1 UNION "
    "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id WHERE keys.id NOT IN (1, 2)) "
    "SELECT id FROM sub WHERE id <> ?2)";
// The conflict branch leaves the name alone: a value first set as "Path" and then as "PATH" is
// overwritten but still listed as "Path".
constexpr const char* kUpsertValue =
    "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data";
constexpr const char* kSelectValue = "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2";
constexpr const char* kDeleteValue = "DELETE FROM vals WHERE key = ?1 AND folded = ?2";
// OFFSET steps over the earlier rows, so a higher index costs more. The fixed order by folded name
// is what gives an index its meaning from call to call.
constexpr const char* kSelectSubKeyAt =
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2";
constexpr const char* kSelectValueAt =
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY folded LIMIT 1 OFFSET ?2";

constexpr int kIdAttempts = 8;

bool IsHive(std::int64_t llKey) {
    return llKey == kClassesRootId || llKey == kCurrentUserId;
}

// Random positive ids above the hive rows.
std::int64_t RandomKeyId() {
    std::uint64_t bits = 0;
    sqlite3_randomness(sizeof bits, &bits);
    // The shift clears the sign bit and the OR sets bit 8, so the result is at least 256 and
    // cannot be 0, 1 or 2. Random bits of 5 give 2 | 256 = 258.
    return static_cast<std::int64_t>(bits >> 1) | 0x100;
}

// For statements that return no rows, where SQLITE_DONE means success.
LONG Done(int iResult, bool bWriting) {
    return iResult == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(iResult, bWriting);
}

// For queries that produced no row: SQLITE_DONE means the search ran properly and found nothing,
// while other codes are real read errors.
LONG Missing(int iResult, LONG lMissing) {
    return iResult == SQLITE_DONE ? lMissing : ErrorFromSqlite(iResult, false);
}

} // namespace

LONG CRegistryStore::CheckKey(std::int64_t llKey) {
    CStatement st(m_db, kSelectKey);
    int rc = st.Bind(1, llKey).Step();
    return rc == SQLITE_ROW ? ERROR_SUCCESS : Missing(rc, ERROR_KEY_DELETED);
}

// Writes *pKey only on success. CreateKey depends on this, because it passes its current parent as
// the output and still needs that parent when the child is missing.
LONG CRegistryStore::FindChild(std::int64_t llParent, std::string_view name, std::int64_t* pKey) {
    CStatement st(m_db, kSelectChild);
    int rc = st.Bind(1, llParent).Bind(2, FoldName(name)).Step();
    if (rc != SQLITE_ROW)
        return Missing(rc, ERROR_FILE_NOT_FOUND);
    *pKey = st.ColumnInt(0);
    return ERROR_SUCCESS;
}

LONG CRegistryStore::InsertChild(std::int64_t llParent, std::string_view name, std::int64_t* pKey) {
    int rc = SQLITE_ERROR;
    // A constraint failure is treated as a collision of the random id and tried again with a new
    // one, up to kIdAttempts times. Other errors would not go away with a new id and end the loop.
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        std::int64_t id = RandomKeyId();
        CStatement st(m_db, kInsertKey);
        rc = st.Bind(1, id).Bind(2, llParent).Bind(3, name).Bind(4, FoldName(name)).Step();
        if (rc == SQLITE_DONE) {
            *pKey = id;
            return ERROR_SUCCESS;
        }
        // The low byte holds the primary result code. An extended code such as
        // SQLITE_CONSTRAINT_PRIMARYKEY, 1555, gives 1555 & 0xFF = 19, which is SQLITE_CONSTRAINT.
        if ((rc & 0xFF) != SQLITE_CONSTRAINT)
            break;
    }
    return ErrorFromSqlite(rc, true);
}

LONG CRegistryStore::FindKey(std::int64_t llParent, const KeyNames& names, std::int64_t* pKey) {
    // With no names the loop does not run and the parent's id comes back unchecked, so callers
    // resolve it first.
    std::int64_t current = llParent;
    for (std::string_view name : names) {
        if (LONG err = FindChild(current, name, &current); err != ERROR_SUCCESS)
            return err;
    }
    *pKey = current;
    return ERROR_SUCCESS;
}

LONG CRegistryStore::CreateKey(std::int64_t llParent, const KeyNames& names, std::int64_t* pKey,
                               bool* pCreated) {
    std::int64_t current = llParent;
    *pCreated = false;
    for (std::string_view name : names) {
        // A key just inserted has no children, so after the first insertion the lookups are
        // skipped. For a\b\c where only a exists, a is found, b is looked up and inserted, and c
        // is inserted directly.
        LONG err = *pCreated ? ERROR_FILE_NOT_FOUND : FindChild(current, name, &current);
        if (err == ERROR_FILE_NOT_FOUND) {
            err = InsertChild(current, name, &current);
            *pCreated = true;
        }
        if (err != ERROR_SUCCESS)
            return err;
    }
    *pKey = current;
    return ERROR_SUCCESS;
}

LONG CRegistryStore::DeleteKey(std::int64_t llKey) {
    if (IsHive(llKey))
        return ERROR_ACCESS_DENIED;
    // Subkeys are looked for before anything is deleted, so a refusal leaves the key's values in
    // place.
    CStatement child(m_db, kSelectAnyChild);
    int rc = child.Bind(1, llKey).Step();
    if (rc == SQLITE_ROW)
        return ERROR_ACCESS_DENIED;
    if (rc != SQLITE_DONE)
        return ErrorFromSqlite(rc, false);
    CStatement values(m_db, kDeleteKeyValues);
    if (LONG err = Done(values.Bind(1, llKey).Step(), true); err != ERROR_SUCCESS)
        return err;
    CStatement row(m_db, kDeleteKeyRow);
    return Done(row.Bind(1, llKey).Step(), true);
}

LONG CRegistryStore::DeleteTree(std::int64_t llKey, bool bKeepKey) {
    // The values must go first: the recursive query finds the tree through the rows in keys, which
    // the second statement removes.
    CStatement values(m_db, kDeleteTreeValues);
    if (LONG err = Done(values.Bind(1, llKey).Step(), true); err != ERROR_SUCCESS)
        return err;
    // No key has the id 0, so binding 0 keeps no row. For a hive its own id is bound whatever
    // bKeepKey says, so the hive row stays.
    std::int64_t kept = bKeepKey || IsHive(llKey) ? llKey : 0;
    CStatement keys(m_db, kDeleteTreeKeys);
    return Done(keys.Bind(1, llKey).Bind(2, kept).Step(), true);
}

LONG CRegistryStore::SetValue(std::int64_t llKey, std::string_view name, DWORD dwType,
                              std::span<const BYTE> data) {
    CStatement st(m_db, kUpsertValue);
    st.Bind(1, llKey).Bind(2, name).Bind(3, FoldName(name)).Bind(4, dwType).BindBlob(5, data);
    return Done(st.Step(), true);
}

LONG CRegistryStore::ReadValue(std::int64_t llKey, std::string_view name,
                               const ValueReader& reader) {
    CStatement st(m_db, kSelectValue);
    int rc = st.Bind(1, llKey).Bind(2, FoldName(name)).Step();
    if (rc != SQLITE_ROW)
        return Missing(rc, ERROR_FILE_NOT_FOUND);
    // The reader runs while the statement is on its row and should use the data before it returns.
    // Its result becomes this method's, which is how ERROR_MORE_DATA reaches the caller.
    return reader(static_cast<DWORD>(st.ColumnInt(0)), st.ColumnBlob(1));
}

LONG CRegistryStore::DeleteValue(std::int64_t llKey, std::string_view name) {
    CStatement st(m_db, kDeleteValue);
    if (LONG err = Done(st.Bind(1, llKey).Bind(2, FoldName(name)).Step(), true);
        err != ERROR_SUCCESS)
        return err;
    // A DELETE that matches no row still ends with SQLITE_DONE, so only the change count shows
    // whether the value existed.
    return m_db.Changes() > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG CRegistryStore::SubKeyAt(std::int64_t llKey, DWORD dwIndex, const NameReader& reader) {
    CStatement st(m_db, kSelectSubKeyAt);
    // Widening to 64 bits keeps an index such as 0xFFFFFFFF positive. SQLite treats a negative
    // OFFSET as 0, which would return the first subkey instead of ERROR_NO_MORE_ITEMS.
    int rc = st.Bind(1, llKey).Bind(2, std::int64_t{dwIndex}).Step();
    if (rc != SQLITE_ROW)
        return Missing(rc, ERROR_NO_MORE_ITEMS);
    return reader(st.ColumnText(0));
}

// Name, type and data come from a single row, so the reader can check both buffer sizes before it
// writes either one.
LONG CRegistryStore::ValueAt(std::int64_t llKey, DWORD dwIndex, const EnumValueReader& reader) {
    CStatement st(m_db, kSelectValueAt);
    int rc = st.Bind(1, llKey).Bind(2, std::int64_t{dwIndex}).Step();
    if (rc != SQLITE_ROW)
        return Missing(rc, ERROR_NO_MORE_ITEMS);
    return reader(st.ColumnText(0), static_cast<DWORD>(st.ColumnInt(1)), st.ColumnBlob(2));
}

} // namespace gyro::registry
