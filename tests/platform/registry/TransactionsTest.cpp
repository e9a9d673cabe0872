/*
 * Checks that registry calls grouped in a transaction take effect together or not at all, through
 * rollback, commit, misuse, a concurrent reader, a database switch and a killed process. A test
 * stores known values, begins the transaction, changes them, and reads them back inside it or
 * after its end. One transaction can be open at a time, and it must end in a commit or a rollback
 * before the next can begin. A registry call that fails inside leaves it open with its earlier
 * writes intact.
 */
#include "RegistryTestSupport.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gyro::test {
namespace {

using RegistryTransactions = RegistryTest;

TEST_F(RegistryTransactions, RollbackLeavesEveryPreviousValueWhole) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Gyrospect");
    ASSERT_EQ(SetString(key, "v", "old"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "other", "kept"), ERROR_SUCCESS);

    // The changes below are an overwritten value, a deleted value and new keys in the other hive,
    // so the rollback has to undo each kind and reach both hives.
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "v", "new"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "other"), ERROR_SUCCESS);
    RegCloseKey(CreateKey(HKEY_CLASSES_ROOT, "CLSID\\{new}"));
    EXPECT_EQ(ReadString(key, "v"), "new") << "the transaction sees its own writes";
    ASSERT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);

    EXPECT_EQ(ReadString(key, "v"), "old");
    EXPECT_EQ(ReadString(key, "other"), "kept");
    EXPECT_TRUE(SubKeys(HKEY_CLASSES_ROOT).empty());
}

TEST_F(RegistryTransactions, CommitAppliesAndAFailedCallChangesNothingInside) {
    HKEY key = CreateKey(HKEY_CURRENT_USER, "K\\Sub");
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "v", "one"), ERROR_SUCCESS);
    // K still has the subkey Sub and "Missing" was never made, so both deletions fail. The write
    // of "w" and the commit then show that neither failure ended the transaction or dropped "v".
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "K"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Missing"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetString(key, "w", "two"), ERROR_SUCCESS);
    ASSERT_EQ(RegCommitTransaction(), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(key, "v"), "one");
    EXPECT_EQ(ReadString(key, "w"), "two");
}

TEST_F(RegistryTransactions, RollbackBringsBackADeletedKeyForItsHandles) {
    HKEY b = CreateKey(HKEY_CURRENT_USER, "A\\B");
    ASSERT_EQ(SetString(b, "v", "kept"), ERROR_SUCCESS);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "A"), ERROR_SUCCESS);
    // The text stands for ERROR_KEY_DELETED: the handle already sees the deletion before it is
    // committed.
    EXPECT_EQ(ReadString(b, "v"), "error 1018");
    ASSERT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
    // The handle was not opened again, so the rollback must restore the very key it refers to and
    // not just one with the same path.
    EXPECT_EQ(ReadString(b, "v"), "kept");
}

TEST_F(RegistryTransactions, MisuseIsAnError) {
    EXPECT_EQ(RegCommitTransaction(), ERROR_INVALID_STATE);
    EXPECT_EQ(RegRollbackTransaction(), ERROR_INVALID_STATE);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    EXPECT_EQ(RegBeginTransaction(), ERROR_INVALID_STATE);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "inside"), ERROR_SUCCESS);
    ASSERT_EQ(RegCommitTransaction(), ERROR_SUCCESS) << "the nested Begin did not end it";
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "inside");
    EXPECT_EQ(RegCommitTransaction(), ERROR_INVALID_STATE);
}

TEST_F(RegistryTransactions, OtherThreadsNeverSeeUncommittedWrites) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "old"), ERROR_SUCCESS);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "uncommitted"), ERROR_SUCCESS);
    std::string seen;
    // Whether this read waits for the transaction or runs beside it, "old" is the only right
    // answer, since the new value is never committed. The pause gives the thread time to start
    // while the write is pending.
    std::thread reader([&] { seen = ReadString(HKEY_CURRENT_USER, "v"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
    // The thread writes the string, so it must be joined before the string is compared.
    reader.join();
    EXPECT_EQ(seen, "old");
}

// Another thread's switch to a database ends the transaction, and the owner's later
// calls fail instead of each committing alone into the new database.
TEST_F(RegistryTransactions, ASwitchByAnotherThreadFailsTheRestOfTheTransaction) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "a", "old"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "b", "old"), ERROR_SUCCESS);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "a", "new"), ERROR_SUCCESS);
    std::thread([&] { RegSetDatabasePath(DbPath().c_str()); }).join();
    // A hive handle survives a switch of databases, so this error comes from the lost transaction
    // and not from the handle.
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "b", "new"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCommitTransaction(), ERROR_INVALID_HANDLE);
    // This value was changed inside the transaction before the switch, so it must be back to what
    // it was.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "a"), "old");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "b"), "old");
    EXPECT_EQ(RegBeginTransaction(), ERROR_SUCCESS) << "the commit ended the transaction";
    EXPECT_EQ(RegRollbackTransaction(), ERROR_SUCCESS);
}

// A writer killed after its transaction spilled pages into the database file: the
// next opening rolls the hot journal back.
TEST_F(RegistryTransactions, KilledWriterLeavesThePreviousValue) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "old"), ERROR_SUCCESS);
    // Selecting the database again closes the parent's SQLite connection, which must not be
    // carried across a fork.
    RegSetDatabasePath(DbPath().c_str());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Six values of 1 MiB each make the transaction large enough to write pages to the file
        // before any commit.
        const std::vector<BYTE> big(1 << 20, 0x5A);
        RegBeginTransaction();
        SetString(HKEY_CURRENT_USER, "v", "new");
        for (const char* name : {"a", "b", "c", "d", "e", "f"})
            RegSetValueExA(HKEY_CURRENT_USER, name, 0, REG_BINARY, big.data(),
                           static_cast<DWORD>(big.size()));
        // SIGKILL cannot be caught, so no destructor or exit handler can roll back or remove the
        // journal.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(DbPath() + "-journal")) << "the write was interrupted";

    // This is the first access after the kill, so it has to recover the database before it can
    // answer.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "old");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, "a"), "error 2");
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "after"), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "after");
}

} // namespace
} // namespace gyro::test
