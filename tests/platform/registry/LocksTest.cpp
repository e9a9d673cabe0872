// Locks held by other connections: a call waits for them up to a bound and then fails
// with ERROR_BUSY, having changed nothing.
#include "RegistryTestSupport.h"
#include "platform/registry/RegistryState.h"

#include <chrono>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gyro::test {
namespace {

using RegistryLocks = RegistryTest;
using namespace std::chrono_literals;

// Shortens the wait for other connections' locks for one scope.
class ScopedBusyTimeout {
public:
    explicit ScopedBusyTimeout(std::chrono::milliseconds wait) {
        registry::CRegistryState::Instance().SetBusyTimeout(wait);
    }
    ~ScopedBusyTimeout() {
        registry::CRegistryState::Instance().SetBusyTimeout(
            std::chrono::milliseconds(registry::kBusyTimeoutMs));
    }
    ScopedBusyTimeout(const ScopedBusyTimeout&) = delete;
    ScopedBusyTimeout& operator=(const ScopedBusyTimeout&) = delete;
};

// SQL that takes a lock on a connection of its own and keeps it until the connection ends.
struct Holder {
    const char* pszWhat;
    const char* pszSql;
    bool bSharesWithAWriter; // another connection can still begin a write beside it
};
const Holder kHolders[] = {
    {"a reader", "BEGIN; SELECT count(*) FROM keys;", true},
    {"a writer", "BEGIN IMMEDIATE; UPDATE vals SET data = data;", false},
    {"a writer committing", "BEGIN EXCLUSIVE;", false},
};

// Another process takes the lock, says so through a pipe, and keeps it for the time
// given or until released, then lets it go (a reader ends its transaction, a writer
// commits).
class LockInChild {
public:
    LockInChild(const std::string& strDb, const char* pszSql, std::chrono::milliseconds hold) {
        // The registry's connection must not be shared with the child.
        RegSetDatabasePath(strDb.c_str());
        int taken[2];
        EXPECT_EQ(pipe(taken), 0);
        EXPECT_EQ(pipe(m_release), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(taken[0]);
            close(m_release[1]);
            _exit(Hold(strDb, pszSql, hold, taken[1]) ? 0 : 1);
        }
        close(taken[1]);
        close(m_release[0]);
        char c = 0;
        EXPECT_EQ(read(taken[0], &c, 1), 1) << "the child took its lock";
        close(taken[0]);
    }
    ~LockInChild() { Ended(); }
    LockInChild(const LockInChild&) = delete;
    LockInChild& operator=(const LockInChild&) = delete;

    // Lets the child end its transaction now, and tells whether it ran every step, its
    // commit included.
    bool Ended() {
        if (m_pid <= 0)
            return false;
        close(m_release[1]);
        int status = 0;
        bool ok =
            waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_pid = -1;
        return ok;
    }

private:
    bool Hold(const std::string& strDb, const char* pszSql, std::chrono::milliseconds hold,
              int fdTaken) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(strDb.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = write(fdTaken, "L", 1) == 1 && ok;
        pollfd release{m_release[0], POLLIN, 0};
        poll(&release, 1, static_cast<int>(hold.count()));
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        sqlite3_close(db);
        return ok;
    }

    pid_t m_pid = -1;
    int m_release[2] = {-1, -1};
};

// A "Set as default" that met another program's save was lost after a third of a second.
TEST_F(RegistryLocks, AWriteWaitsForALockHeldElsewhereForASecond) {
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.pszWhat);
        ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "old"), ERROR_SUCCESS);
        LockInChild other(DbPath(), holder.pszSql, 1000ms);
        EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "new"), ERROR_SUCCESS);
        EXPECT_TRUE(other.Ended()) << "the other side's transaction worked too";
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "new");
    }
}

TEST_F(RegistryLocks, TwoProcessesWritingAtOnceBothKeepTheirWrites) {
    RegSetDatabasePath(DbPath().c_str());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        bool ok = RegBeginTransaction() == ERROR_SUCCESS &&
                  SetString(HKEY_CURRENT_USER, "child", "first") == ERROR_SUCCESS;
        ok = write(fds[1], "L", 1) == 1 && ok;
        std::this_thread::sleep_for(1000ms);
        _exit(ok && RegCommitTransaction() == ERROR_SUCCESS ? 0 : 1);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "parent", "second"), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "child"), "first") << "the write came after";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "parent"), "second");
}

// A write that cannot get its lock in time, whether at its start or at its commit, fails
// and leaves the previous value; reads behind an exclusive lock fail the same way.
TEST_F(RegistryLocks, ALockHeldPastTheBoundFailsTheCallAndChangesNothing) {
    ScopedBusyTimeout wait(200ms);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "old"), ERROR_SUCCESS);
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.pszWhat);
        LockInChild other(DbPath(), holder.pszSql, 10s);
        EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "new"), ERROR_BUSY);
        if (holder.bSharesWithAWriter) {
            ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
            EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "in a transaction"), ERROR_SUCCESS);
            EXPECT_EQ(RegCommitTransaction(), ERROR_BUSY) << "the reader kept its lock";
        } else {
            EXPECT_EQ(RegBeginTransaction(), ERROR_BUSY);
        }
        EXPECT_TRUE(other.Ended());
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "old");
        EXPECT_EQ(RegBeginTransaction(), ERROR_SUCCESS) << "no transaction was left open";
        EXPECT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
    }
    LockInChild exclusive(DbPath(), "BEGIN EXCLUSIVE;", 10s);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 170");
    EXPECT_TRUE(exclusive.Ended());
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "old");
}

} // namespace
} // namespace gyro::test
