// The process's one registry connection, its handle table and the thread that owns
// an explicit transaction. Every call runs under one lock, as one SQLite transaction
// by itself or as a savepoint inside the owning thread's transaction.
#pragma once

#include "Database.h"
#include "KeyHandleTable.h"
#include "RegistryStore.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace gyro::registry {

enum class Access { Read, Write };

class CRegistryState {
public:
    using Work = std::function<LONG(CRegistryStore& store)>;

    static CRegistryState& Instance();

    // Runs the work; its changes stay only when it returns ERROR_SUCCESS.
    LONG Run(Access access, const Work& work);

    LONG BeginTransaction();
    LONG CommitTransaction();
    LONG RollbackTransaction();

    // Closes the database and forgets every open handle; the next call opens the new
    // path (null: the default one).
    void SetDatabasePath(LPCSTR pszPath, bool bReadOnly);

    // Why the database cannot be opened and read, in words; empty when it can.
    std::string DatabaseProblem();
    // Tests shorten the wait for another process's lock (kBusyTimeoutMs by default).
    void SetBusyTimeout(std::chrono::milliseconds wait);

    // Resolves a handle to its key, checking the key still exists.
    LONG ResolveKey(CRegistryStore& store, HKEY hKey, std::int64_t* pKey) const;
    CKeyHandleTable& Handles() { return m_handles; }

private:
    // How long a call waits for another thread's transaction to end.
    static constexpr std::chrono::milliseconds kThreadWait{2000};

    bool OwnsTransaction() const;
    LONG WaitForTurn(std::unique_lock<std::mutex>& lock);
    LONG EnsureOpen();
    LONG RunAlone(Access access, const Work& work);
    LONG RunInTransaction(Access access, const Work& work);
    LONG Guard(const Work& work);
    void EndTransaction();

    std::mutex m_mutex;
    std::condition_variable m_cvTurn;
    std::optional<std::thread::id> m_owner;
    // Set when SQLite gave up the owner's transaction by itself (a full disk, say):
    // its later calls and its commit fail with this error.
    LONG m_lAbortError = 0;
    std::optional<std::string> m_strPath;
    bool m_bReadOnly = false;
    // The path of the last opening, and why it failed (empty when it did not).
    std::string m_strOpenedPath;
    std::string m_strOpenProblem;
    CDatabase m_db;
    CRegistryStore m_store{m_db};
    CKeyHandleTable m_handles;
};

} // namespace gyro::registry
