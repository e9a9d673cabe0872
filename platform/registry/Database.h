// The registry's SQLite connection: opening with the schema in place, statements
// cached by their text, and SQLite results turned into registry error codes.
#pragma once

#include "platform/com/Types.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace gyro::registry {

// The ids of the two hive rows, present in every database.
inline constexpr std::int64_t kClassesRootId = 1;
inline constexpr std::int64_t kCurrentUserId = 2;

// How long a call waits for another connection's lock before it fails with ERROR_BUSY:
// long enough for another process's registration or save to end, short enough that a
// lock never released cannot stop the program.
inline constexpr int kBusyTimeoutMs = 5000;

// Maps an SQLite result to a registry error; bWriting tells an I/O failure of a
// write (ERROR_CANTWRITE) from one of a read (ERROR_CANTREAD).
LONG ErrorFromSqlite(int iResult, bool bWriting);

class CDatabase {
public:
    CDatabase() = default;
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens an existing file (the caller creates it with its mode) and creates the
    // schema in a new one. A read-only connection never writes, not even the schema.
    // A path through a symbolic link is refused (ERROR_CANTOPEN).
    LONG Open(const std::string& strPath, bool bReadOnly);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // True while an explicit transaction is open on the connection.
    bool InTransaction() const;
    // The wait for another connection's lock, kept for the connections opened later.
    void SetBusyTimeout(int iMilliseconds);

    int Exec(const char* pszSql);
    // Rows changed by the last statement.
    int Changes() const;
    // The cached statement for this literal SQL text, prepared on first use.
    sqlite3_stmt* Cached(const char* pszSql, int* pResult);

private:
    LONG CheckSchema();
    LONG CreateSchema();
    std::int64_t PragmaInt(const char* pszSql, int* pResult);

    sqlite3* m_pDb = nullptr;
    bool m_bReadOnly = false;
    int m_iBusyTimeoutMs = kBusyTimeoutMs;
    std::unordered_map<const char*, sqlite3_stmt*> m_mapStatements;
};

} // namespace gyro::registry
