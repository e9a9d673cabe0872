#include "RegistryTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gyro::test {
namespace {

using RegistryDatabase = RegistryTest;
namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every kind of call fails with the error, and none crashes.
void ExpectEveryCallFails(LONG err) {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              err);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "K", &key), err);
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "x"), err);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error " + std::to_string(err));
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, nullptr), err);
    EXPECT_EQ(RegBeginTransaction(), err);
}

TEST_F(RegistryDatabase, DamagedOrForeignFilesAreBadDatabases) {
    WriteFile(DbPath(), std::string(8192, 'g'));
    ExpectEveryCallFails(ERROR_BADDB);

    fs::remove(DbPath());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t(x); PRAGMA user_version = 7;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    RegSetDatabasePath(DbPath().c_str());
    ExpectEveryCallFails(ERROR_BADDB);
}

// Damaged files whose hive row names a key of its own tree as parent: a tree deletion
// still ends (a child process that hangs is stopped by the alarm) and keeps the hive.
TEST_F(RegistryDatabase, KeysLoopingBackInADamagedFileStillEndTreeDeletion) {
    const char* damages[] = {
        "UPDATE keys SET parent = 2 WHERE id = 2",
        "UPDATE keys SET parent = (SELECT id FROM keys WHERE name = 'B') WHERE id = 2",
    };
    for (const char* damage : damages) {
        RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
        ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "A\\B"), "v", "x"), ERROR_SUCCESS);
        RegSetDatabasePath(DbPath().c_str());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, damage, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(5);
            LONG err = RegDeleteTreeA(HKEY_CURRENT_USER, "A");
            if (err == ERROR_SUCCESS)
                err = RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
            if (err == ERROR_SUCCESS)
                err = SetString(HKEY_CURRENT_USER, "after", "y");
            _exit(err == ERROR_SUCCESS && ReadString(HKEY_CURRENT_USER, "after") == "y" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << damage;
        RegSetDatabasePath(DbPath().c_str());
        std::filesystem::remove(DbPath());
    }
}

TEST_F(RegistryDatabase, UnopenablePathsFailWithCantOpen) {
    WriteFile(Dir().File("plain-file"), "not a folder");
    fs::create_directory(Dir().File("a-folder"));
    for (const std::string& path :
         {Dir().File("plain-file") + "/registry.db",
          Dir().File("plain-file") + "/deeper/registry.db", Dir().File("a-folder")}) {
        RegSetDatabasePath(path.c_str());
        ExpectEveryCallFails(ERROR_CANTOPEN);
    }
}

TEST_F(RegistryDatabase, ALockHeldElsewhereMakesCallsBusyUntilReleased) {
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "old"), ERROR_SUCCESS);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "new"), ERROR_BUSY);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 170");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "old");
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "new"), ERROR_SUCCESS);
}

TEST_F(RegistryDatabase, ReadOnlyModeReadsAndRefusesEveryWrite) {
    ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "K"), "v", "stored"), ERROR_SUCCESS);
    RegSetDatabasePathEx(DbPath().c_str(), REG_DATABASE_READ_ONLY);
    HKEY key{};
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "K", &key), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(key, "v"), "stored");
    EXPECT_EQ(SetString(key, "v", "changed"), ERROR_CANTWRITE);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "K"), ERROR_CANTWRITE);
    EXPECT_EQ(RegBeginTransaction(), ERROR_CANTWRITE);
    EXPECT_EQ(ReadString(key, "v"), "stored");

    RegSetDatabasePathEx(Dir().File("missing.db").c_str(), REG_DATABASE_READ_ONLY);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 1011");
    EXPECT_FALSE(fs::exists(Dir().File("missing.db"))) << "read-only never creates";
}

TEST_F(RegistryDatabase, DefaultLocationIsCreatedPrivateWhateverTheUmask) {
    const std::string config = Dir().File("config");
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    ScopedEnv db("GYRO_REGISTRY_DB", nullptr);
    mode_t oldMask = umask(0);
    RegSetDatabasePath(nullptr);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "y"), ERROR_SUCCESS);
    const std::string file = config + "/gyrospect/registry.db";
    const mode_t journalMode = ModeOf(file + "-journal");
    RegRollbackTransaction();
    umask(oldMask);

    EXPECT_EQ(ModeOf(config), 0700u) << "missing parents are private too";
    EXPECT_EQ(ModeOf(config + "/gyrospect"), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(journalMode, 0600u);
    RegSetDatabasePath(DbPath().c_str());
}

TEST_F(RegistryDatabase, EnvironmentNamesAnotherFile) {
    const std::string other = Dir().File("elsewhere/other.db");
    ScopedEnv xdg("XDG_CONFIG_HOME", Dir().File("config").c_str());
    ScopedEnv db("GYRO_REGISTRY_DB", other.c_str());
    RegSetDatabasePath(nullptr);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "in other"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(Dir().File("config")));

    RegSetDatabasePath(DbPath().c_str());
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 2") << "a set path wins";
    RegSetDatabasePath(nullptr);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "in other");
    RegSetDatabasePath(DbPath().c_str());
}

} // namespace
} // namespace gyro::test
