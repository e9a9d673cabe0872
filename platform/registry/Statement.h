// A prepared statement borrowed from the connection's cache for one use: bound,
// stepped, then reset when it goes out of scope.
#pragma once

#include "platform/com/Types.h"

#include <cstdint>
#include <span>
#include <string_view>

struct sqlite3_stmt;

namespace gyro::registry {

class CDatabase;

class CStatement {
public:
    CStatement(CDatabase& db, const char* pszSql);
    ~CStatement();
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    CStatement& Bind(int iIndex, std::int64_t llValue);
    CStatement& Bind(int iIndex, std::string_view strText);
    CStatement& BindBlob(int iIndex, std::span<const BYTE> data);

    // An SQLite result code: SQLITE_ROW, SQLITE_DONE or the error (also the error of
    // a failed preparation or binding).
    int Step();

    std::int64_t ColumnInt(int iColumn) const;
    std::string_view ColumnText(int iColumn) const;
    std::span<const BYTE> ColumnBlob(int iColumn) const;

private:
    sqlite3_stmt* m_pStmt = nullptr;
    int m_iError = 0;
};

} // namespace gyro::registry
