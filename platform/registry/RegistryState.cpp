/*
 * Serialises registry work on one SQLite connection and decides how each piece becomes a
 * transaction. Run takes the mutex, waits until no other thread owns an explicit transaction,
 * opens the database on demand, then wraps the work in its own BEGIN and COMMIT or, for the owning
 * thread, in a savepoint. The mutex is free between calls, so m_owner is what keeps other threads
 * out of an open transaction. m_lAbortError records that this transaction is already lost, and the
 * owner's calls fail with it until the owner ends the transaction.
 */
#include "RegistryState.h"

#include "DatabasePath.h"
#include "platform/com/HResult.h"

#include <sqlite3.h>

namespace gyro::registry {

CRegistryState& CRegistryState::Instance() {
    static CRegistryState state;
    return state;
}

// An empty m_owner equals no thread id, so this is false when no transaction is open. Call it with
// m_mutex held.
bool CRegistryState::OwnsTransaction() const {
    return m_owner == std::this_thread::get_id();
}

LONG CRegistryState::WaitForTurn(std::unique_lock<std::mutex>& lock) {
    // Waiting releases the mutex, which the owning thread needs to make the calls that end its
    // transaction. The owner itself passes at once.
    bool free =
        m_cvTurn.wait_for(lock, kThreadWait, [this] { return !m_owner || OwnsTransaction(); });
    return free ? ERROR_SUCCESS : ERROR_BUSY;
}

LONG CRegistryState::EnsureOpen() {
    // A failed opening is not final: as long as m_db is not open, each call tries again.
    if (m_db.IsOpen())
        return ERROR_SUCCESS;
    m_strOpenedPath.clear();
    // This text survives only when no default path is found; otherwise the result of
    // PrepareDatabaseFile replaces it.
    m_strOpenProblem = "no home folder is known to keep the registry database in";
    if (m_strPath)
        m_strOpenedPath = *m_strPath;
    else if (!DefaultDatabasePath(&m_strOpenedPath))
        return ERROR_CANTOPEN;
    DatabaseFile file = PrepareDatabaseFile(m_strOpenedPath, !m_bReadOnly);
    m_strOpenProblem = file.strProblem;
    if (file.lError != ERROR_SUCCESS)
        return file.lError;
    LONG err = m_db.Open(file.strOpenPath, m_bReadOnly);
    if (err != ERROR_SUCCESS)
        m_strOpenProblem = DescribeDatabaseError(m_strOpenedPath, err);
    return err;
}

LONG CRegistryState::Run(Access access, const Work& work) {
    std::unique_lock lock(m_mutex);
    if (LONG err = WaitForTurn(lock); err != ERROR_SUCCESS)
        return err;
    if (LONG err = EnsureOpen(); err != ERROR_SUCCESS)
        return err;
    if (access == Access::Write && m_db.IsReadOnly())
        return ERROR_CANTWRITE;
    return OwnsTransaction() ? RunInTransaction(access, work) : RunAlone(access, work);
}

// Runs the work, turning an exception (only allocation can throw) into an error so
// that the caller still rolls back.
LONG CRegistryState::Guard(const Work& work) {
    try {
        return work(m_store);
    } catch (...) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

LONG CRegistryState::RunAlone(Access access, const Work& work) {
    bool writing = access == Access::Write;
    // A write takes the write lock up front, so it never fails half-way for a lock.
    int rc = m_db.Exec(writing ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc != SQLITE_OK)
        return ErrorFromSqlite(rc, writing);
    LONG result = Guard(work);
    if (result == ERROR_SUCCESS) {
        rc = m_db.Exec("COMMIT");
        if (rc == SQLITE_OK)
            return ERROR_SUCCESS;
        result = ErrorFromSqlite(rc, writing);
    }
    // A failed COMMIT can leave the transaction open, while errors such as a full disk can make
    // SQLite roll back by itself. ROLLBACK is valid only in the first case.
    if (m_db.InTransaction())
        m_db.Exec("ROLLBACK");
    return result;
}

LONG CRegistryState::RunInTransaction(Access access, const Work& work) {
    // Without this check, SAVEPOINT would start a new transaction once the old one is lost, and
    // RELEASE would commit the call on its own.
    if (m_lAbortError != ERROR_SUCCESS)
        return m_lAbortError;
    bool writing = access == Access::Write;
    int rc = m_db.Exec("SAVEPOINT call");
    if (rc != SQLITE_OK)
        return ErrorFromSqlite(rc, writing);
    LONG result = Guard(work);
    if (result == ERROR_SUCCESS) {
        rc = m_db.Exec("RELEASE call");
        if (rc == SQLITE_OK)
            return ERROR_SUCCESS;
        result = ErrorFromSqlite(rc, writing);
    }
    // The owner's earlier calls are gone too, not just this one. Keeping the error stops a later
    // commit from reporting success.
    if (!m_db.InTransaction()) {
        m_lAbortError = result;
        return result;
    }
    // ROLLBACK TO undoes this call but leaves the savepoint on the stack; RELEASE removes it and
    // keeps the earlier calls' changes.
    m_db.Exec("ROLLBACK TO call");
    m_db.Exec("RELEASE call");
    return result;
}

LONG CRegistryState::BeginTransaction() {
    std::unique_lock lock(m_mutex);
    // WaitForTurn lets the owner through, so a nested Begin has to be caught before it.
    if (OwnsTransaction())
        return ERROR_INVALID_STATE;
    if (LONG err = WaitForTurn(lock); err != ERROR_SUCCESS)
        return err;
    if (LONG err = EnsureOpen(); err != ERROR_SUCCESS)
        return err;
    if (m_db.IsReadOnly())
        return ERROR_CANTWRITE;
    if (int rc = m_db.Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return ErrorFromSqlite(rc, true);
    // Ownership is taken only after BEGIN has succeeded, so a failed Begin leaves no other thread
    // waiting.
    m_owner = std::this_thread::get_id();
    m_lAbortError = ERROR_SUCCESS;
    return ERROR_SUCCESS;
}

LONG CRegistryState::CommitTransaction() {
    std::unique_lock lock(m_mutex);
    if (!OwnsTransaction())
        return ERROR_INVALID_STATE;
    LONG result = m_lAbortError;
    if (result == ERROR_SUCCESS)
        result = ErrorFromSqlite(m_db.Exec("COMMIT"), true);
    // Needed after a failed COMMIT as well, to roll back what is still open and let waiting
    // threads go on.
    EndTransaction();
    return result;
}

LONG CRegistryState::RollbackTransaction() {
    std::unique_lock lock(m_mutex);
    if (!OwnsTransaction())
        return ERROR_INVALID_STATE;
    EndTransaction();
    return ERROR_SUCCESS;
}

void CRegistryState::EndTransaction() {
    if (m_db.InTransaction())
        m_db.Exec("ROLLBACK");
    m_owner.reset();
    m_lAbortError = ERROR_SUCCESS;
    m_cvTurn.notify_all();
}

// The transaction of another thread is rolled back but stays its owner's until it
// ends it, so that its remaining calls fail instead of each running alone.
void CRegistryState::SetDatabasePath(LPCSTR pszPath, bool bReadOnly) {
    std::unique_lock lock(m_mutex);
    if (m_owner && !OwnsTransaction()) {
        if (m_db.InTransaction())
            m_db.Exec("ROLLBACK");
        m_lAbortError = ERROR_INVALID_HANDLE;
    } else {
        EndTransaction();
    }
    m_db.Close();
    // Handles stand for key ids of the closed database, which may not exist in the next one.
    m_handles.Clear();
    m_strPath = pszPath ? std::optional<std::string>(pszPath) : std::nullopt;
    m_bReadOnly = bReadOnly;
}

std::string CRegistryState::DatabaseProblem() {
    // Run locks the mutex itself and std::mutex is not recursive, so the lock below may be taken
    // only after it returns.
    LONG err =
        Run(Access::Read, [](CRegistryStore& store) { return store.CheckKey(kClassesRootId); });
    std::unique_lock lock(m_mutex);
    if (err == ERROR_SUCCESS)
        return "";
    if (!m_db.IsOpen() && !m_strOpenProblem.empty())
        return m_strOpenProblem;
    return DescribeDatabaseError(m_strOpenedPath, err);
}

void CRegistryState::SetBusyTimeout(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    m_db.SetBusyTimeout(static_cast<int>(wait.count()));
}

// Runs inside work passed to Run, so the mutex is already held and must not be locked here.
LONG CRegistryState::ResolveKey(CRegistryStore& store, HKEY hKey, std::int64_t* pKey) const {
    if (!m_handles.Resolve(hKey, pKey))
        return ERROR_INVALID_HANDLE;
    return store.CheckKey(*pKey);
}

} // namespace gyro::registry
