/*
 * Binds values to a cached SQLite statement, steps it and reads the columns of the current row.
 * The binds can be chained without checks, because after a failed one the later ones do nothing
 * and Step returns the recorded code instead of running the statement.
 */
#include "Statement.h"

#include "Database.h"

#include <sqlite3.h>

namespace gyro::registry {

CStatement::CStatement(CDatabase& db, const char* pszSql) : m_pStmt(db.Cached(pszSql, &m_iError)) {}

// The statement is reset, not finalized. Resetting alone keeps the bound values, so they are
// cleared too and the next use starts empty.
CStatement::~CStatement() {
    if (m_pStmt) {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
    }
}

CStatement& CStatement::Bind(int iIndex, std::int64_t llValue) {
    if (m_pStmt && m_iError == SQLITE_OK)
        m_iError = sqlite3_bind_int64(m_pStmt, iIndex, llValue);
    return *this;
}

CStatement& CStatement::Bind(int iIndex, std::string_view strText) {
    // A null pointer would bind NULL, so an empty text is bound from a literal.
    const char* text = strText.empty() ? "" : strText.data();
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may be
    // gone before Step.
    if (m_pStmt && m_iError == SQLITE_OK)
        m_iError = sqlite3_bind_text64(m_pStmt, iIndex, text, strText.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
    return *this;
}

CStatement& CStatement::BindBlob(int iIndex, std::span<const BYTE> data) {
    if (!m_pStmt || m_iError != SQLITE_OK)
        return *this;
    // A null pointer would bind NULL, so an empty value is bound as a zero-length blob.
    if (data.empty())
        m_iError = sqlite3_bind_zeroblob(m_pStmt, iIndex, 0);
    else
        m_iError = sqlite3_bind_blob64(m_pStmt, iIndex, data.data(), data.size(), SQLITE_TRANSIENT);
    return *this;
}

int CStatement::Step() {
    // Without a statement the answer is an error even when no code was recorded.
    if (!m_pStmt)
        return m_iError == SQLITE_OK ? SQLITE_ERROR : m_iError;
    if (m_iError != SQLITE_OK)
        return m_iError;
    return sqlite3_step(m_pStmt);
}

std::int64_t CStatement::ColumnInt(int iColumn) const {
    return sqlite3_column_int64(m_pStmt, iColumn);
}

std::string_view CStatement::ColumnText(int iColumn) const {
    // The text is fetched before its size, so the size counts UTF-8 bytes. The view lasts until
    // the next Step or the reset.
    const auto* text = sqlite3_column_text(m_pStmt, iColumn);
    int size = sqlite3_column_bytes(m_pStmt, iColumn);
    return text ? std::string_view(reinterpret_cast<const char*>(text), size) : std::string_view();
}

std::span<const BYTE> CStatement::ColumnBlob(int iColumn) const {
    // SQLite gives a null pointer for a zero-length blob, which becomes an empty span.
    const void* blob = sqlite3_column_blob(m_pStmt, iColumn);
    int size = sqlite3_column_bytes(m_pStmt, iColumn);
    return blob ? std::span(static_cast<const BYTE*>(blob), size) : std::span<const BYTE>();
}

} // namespace gyro::registry
