/*
 * Opens the registry's SQLite file, makes sure it holds the expected schema and hands out prepared
 * statements. Open sets the lock wait first and then runs CheckSchema, which creates the tables in
 * an empty database; if that check fails, the connection is closed again. Statements live in a map
 * until Close finalizes them, so a statement pointer is dead after Close or another Open.
 */
#include "Database.h"

#include "platform/com/HResult.h"

#include <sqlite3.h>

namespace gyro::registry {

namespace {

// kSchema writes this number in decimal, 1199133287, and the version likewise. Each pair must
// change together, or CheckSchema rejects the database it has just created.
constexpr std::int64_t kApplicationId = 0x47795267; // "GyRg"
constexpr std::int64_t kSchemaVersion = 1;

// Key ids are random, never reused, so a handle to a deleted key can never reach a
// key created later (not even after a rolled-back transaction or in another process).
constexpr const char* kSchema = R"sql(
CREATE TABLE keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE vals(
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT INTO keys(id, parent, name, folded) VALUES
    (1, 0, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
    (2, 0, 'HKEY_CURRENT_USER', 'hkey_current_user');
PRAGMA application_id = 1199133287;
PRAGMA user_version = 1;
)sql";

} // namespace

LONG ErrorFromSqlite(int iResult, bool bWriting) {
    // The low byte is the primary code, so extended codes fall in with their family:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    switch (iResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_BUSY;
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return ERROR_CANTWRITE;
    case SQLITE_IOERR:
        return bWriting ? ERROR_CANTWRITE : ERROR_CANTREAD;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_CANTOPEN;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_TOOBIG:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_BADDB;
    }
}

CDatabase::~CDatabase() {
    Close();
}

LONG CDatabase::Open(const std::string& strPath, bool bReadOnly) {
    Close();
    // SQLITE_OPEN_CREATE is left out, so a missing file is an error.
    int flags = (bReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
    int rc = sqlite3_open_v2(strPath.c_str(), &m_pDb, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and it has to be closed too.
        Close();
        return rc == SQLITE_NOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_CANTOPEN;
    }
    m_bReadOnly = bReadOnly;
    // Set before the schema check, which may have to wait while another process creates the
    // tables.
    sqlite3_busy_timeout(m_pDb, m_iBusyTimeoutMs);
    // Rollback journal with full sync: a commit is on disk when it returns, and the
    // database stays one file when idle, so read-only opening needs no side files.
    Exec("PRAGMA synchronous = FULL");
    LONG err = CheckSchema();
    if (err != ERROR_SUCCESS)
        Close();
    return err;
}

void CDatabase::Close() {
    // Statements go before the connection: sqlite3_close_v2 keeps a connection alive until its
    // last statement is finalized.
    for (auto& [sql, stmt] : m_mapStatements)
        sqlite3_finalize(stmt);
    m_mapStatements.clear();
    if (m_pDb)
        sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
}

bool CDatabase::InTransaction() const {
    // SQLite turns autocommit off at BEGIN and on again at COMMIT or ROLLBACK.
    return m_pDb && sqlite3_get_autocommit(m_pDb) == 0;
}

void CDatabase::SetBusyTimeout(int iMilliseconds) {
    m_iBusyTimeoutMs = iMilliseconds;
    if (m_pDb)
        sqlite3_busy_timeout(m_pDb, iMilliseconds);
}

int CDatabase::Exec(const char* pszSql) {
    return sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, nullptr);
}

int CDatabase::Changes() const {
    return sqlite3_changes(m_pDb);
}

sqlite3_stmt* CDatabase::Cached(const char* pszSql, int* pResult) {
    *pResult = SQLITE_OK;
    // The map compares the pointer, not the characters, so callers must pass string literals; a
    // reused buffer would find the statement of its earlier text. A found statement comes back as
    // its last user left it, without a reset or cleared bindings.
    if (auto it = m_mapStatements.find(pszSql); it != m_mapStatements.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    *pResult = sqlite3_prepare_v3(m_pDb, pszSql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (*pResult != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_mapStatements.emplace(pszSql, stmt);
    return stmt;
}

std::int64_t CDatabase::PragmaInt(const char* pszSql, int* pResult) {
    sqlite3_stmt* stmt = nullptr;
    *pResult = sqlite3_prepare_v2(m_pDb, pszSql, -1, &stmt, nullptr);
    std::int64_t value = 0;
    if (*pResult == SQLITE_OK) {
        *pResult = sqlite3_step(stmt);
        if (*pResult == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            *pResult = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return value;
}

LONG CDatabase::CheckSchema() {
    int rc = SQLITE_OK;
    std::int64_t version = PragmaInt("PRAGMA user_version", &rc);
    // SQLite reports version 0 for a database that never set one, as a new empty file does.
    if (rc == SQLITE_OK && version == 0) {
        if (m_bReadOnly)
            return ERROR_BADDB;
        if (LONG err = CreateSchema(); err != ERROR_SUCCESS)
            return err;
        version = PragmaInt("PRAGMA user_version", &rc);
    }
    std::int64_t id = rc == SQLITE_OK ? PragmaInt("PRAGMA application_id", &rc) : 0;
    if (rc != SQLITE_OK)
        return ErrorFromSqlite(rc, false);
    return version == kSchemaVersion && id == kApplicationId ? ERROR_SUCCESS : ERROR_BADDB;
}

LONG CDatabase::CreateSchema() {
    // IMMEDIATE takes the write lock at once, so no other process can create the schema between
    // the version check and the CREATE statements.
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return ErrorFromSqlite(rc, true);
    // Another process may have created it while this one waited for the lock.
    int rcVersion = SQLITE_OK;
    if (PragmaInt("PRAGMA user_version", &rcVersion) == 0 && rcVersion == SQLITE_OK)
        rc = Exec(kSchema);
    // When another process was first, the version reads 1, kSchema is skipped, rc is still
    // SQLITE_OK and an empty transaction is committed.
    if (rc == SQLITE_OK)
        rc = rcVersion != SQLITE_OK ? rcVersion : Exec("COMMIT");
    if (rc != SQLITE_OK) {
        // A failed COMMIT can leave the transaction open, so it is rolled back as well.
        Exec("ROLLBACK");
        return ErrorFromSqlite(rc, true);
    }
    return ERROR_SUCCESS;
}

} // namespace gyro::registry
