/*
 * Points the registry at database files in various states and checks that it uses them, or refuses
 * them with the right error and a readable reason. The states cover damage, foreign content,
 * links, loose permissions, other owners, read-only mode and default locations. A test usually
 * prepares the file, sets the path so that the calls after it look at the file afresh, and then
 * runs registry calls or ExpectEveryCallFails; DatabaseProblem gives the reason in words. The
 * database path is shared by the whole process, so several tests set DbPath() again at the end.
 */
#include "RegistryTestSupport.h"
#include "platform/registry/DatabaseProblem.h"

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

// The mask drops the file type and keeps the permission, set-id and sticky bits, so a result
// compares directly with a number such as 0600.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed before the function returns and
    // the next reader sees all the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every kind of call fails with the error, and none crashes.
void ExpectEveryCallFails(LONG err) {
    HKEY key{};
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "K", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              err);
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "K", &key), err);
    EXPECT_EQ(SetString(HKEY_CURRENT_USER, "v", "x"), err);
    // ReadString gives a failure back as text, for instance "error 1011" for ERROR_CANTOPEN.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error " + std::to_string(err));
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, nullptr), err);
    EXPECT_EQ(RegBeginTransaction(), err);
}

// Two kinds of wrong file get the same error: 8192 bytes that are no SQLite database at all, and a
// sound SQLite database that holds another program's table and version number.
TEST_F(RegistryDatabase, DamagedOrForeignFilesAreBadDatabases) {
    WriteFile(DbPath(), std::string(8192, 'g'));
    ExpectEveryCallFails(ERROR_BADDB);
    EXPECT_EQ(registry::DatabaseProblem(),
              "the registry database " + DbPath() + " is damaged or is not a registry database");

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
    // Row 2 is the hive. The first statement makes it its own parent, a loop of one. The second
    // hangs it under B, giving hive, A, B and back to the hive, a loop of three.
    const char* damages[] = {
        "UPDATE keys SET parent = 2 WHERE id = 2",
        "UPDATE keys SET parent = (SELECT id FROM keys WHERE name = 'B') WHERE id = 2",
    };
    for (const char* damage : damages) {
        RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
        ASSERT_EQ(SetString(CreateKey(HKEY_CURRENT_USER, "A\\B"), "v", "x"), ERROR_SUCCESS);
        // Done before the file is changed from outside and before the fork, because an SQLite
        // connection must not be carried over into a child process.
        RegSetDatabasePath(DbPath().c_str());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, damage, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // An endless loop cannot be caught from inside the test. The alarm's signal kills the
            // child after five seconds, WIFEXITED is then false, and the parent reports the damage
            // that caused it.
            alarm(5);
            LONG err = RegDeleteTreeA(HKEY_CURRENT_USER, "A");
            // Emptying the whole hive must leave the hive row itself in place. The write and the
            // read back show that it still takes values.
            if (err == ERROR_SUCCESS)
                err = RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
            if (err == ERROR_SUCCESS)
                err = SetString(HKEY_CURRENT_USER, "after", "y");
            // Leaves without running the exit handlers and destructors copied from the parent,
            // which could otherwise clean up the folder the parent still uses.
            _exit(err == ERROR_SUCCESS && ReadString(HKEY_CURRENT_USER, "after") == "y" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << damage;
        RegSetDatabasePath(DbPath().c_str());
        // The next damage needs a sound file to start from.
        std::filesystem::remove(DbPath());
    }
}

TEST_F(RegistryDatabase, UnopenablePathsFailWithCantOpen) {
    WriteFile(Dir().File("plain-file"), "not a folder");
    fs::create_directory(Dir().File("a-folder"));
    // In the first two paths a plain file stands where a folder is needed, directly above the
    // database and one level higher. The third path is itself a folder.
    for (const std::string& path :
         {Dir().File("plain-file") + "/registry.db",
          Dir().File("plain-file") + "/deeper/registry.db", Dir().File("a-folder")}) {
        RegSetDatabasePath(path.c_str());
        ExpectEveryCallFails(ERROR_CANTOPEN);
    }
}

// A link in the database's place would make the registry write wherever it points (a
// file of the user's, which then became a registry) and read registrations from it.
TEST_F(RegistryDatabase, ASymbolicLinkInTheFilesPlaceIsRefusedAndItsTargetLeftAlone) {
    // Makes a genuine registry and moves it away, so that one of the link targets is a database
    // that would be accepted if it were named directly.
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "x"), ERROR_SUCCESS);
    const std::string registry = Dir().File("registry-elsewhere.db");
    fs::rename(DbPath(), registry);
    const std::string registryBytes = ReadFile(registry);
    const std::string victim = Dir().File("notes.txt");
    WriteFile(victim, "the user's own notes\n");
    chmod(victim.c_str(), 0644);
    const std::string missing = Dir().File("not-yet.txt");

    // The targets are an ordinary file, a name that does not exist and a real registry. The link
    // alone has to be the reason for refusal, whatever it leads to.
    for (const std::string& target : {victim, missing, registry}) {
        const std::string link = Dir().File("link.db");
        // Removing a symbolic link removes only the link, so the previous target stays for the
        // checks after the loop.
        fs::remove(link);
        fs::create_symlink(target, link);
        for (DWORD flags : {DWORD{0}, REG_DATABASE_READ_ONLY}) {
            RegSetDatabasePathEx(link.c_str(), flags);
            ExpectEveryCallFails(ERROR_CANTOPEN);
            EXPECT_TRUE(Contains(registry::DatabaseProblem(), link + " is a symbolic link"))
                << registry::DatabaseProblem();
        }
        EXPECT_FALSE(fs::exists(link + "-journal")) << target;
    }
    EXPECT_EQ(ReadFile(victim), "the user's own notes\n");
    // The registry's own files have mode 0600, so an unchanged 0644 shows that the target's
    // permissions were not tightened either.
    EXPECT_EQ(ModeOf(victim), 0644u);
    EXPECT_FALSE(fs::exists(missing)) << "a dangling link creates nothing";
    EXPECT_EQ(ReadFile(registry), registryBytes);
    RegSetDatabasePath(DbPath().c_str());
}

// Configuration folders are often links into a folder kept elsewhere; the folder's real
// path is checked and used, and only the file itself must not be a link.
TEST_F(RegistryDatabase, AFolderReachedThroughALinkIsUsedAsTheFolderItself) {
    fs::create_directory(Dir().File("real"));
    fs::create_directory_symlink(Dir().File("real"), Dir().File("linked"));
    RegSetDatabasePath(Dir().File("linked/registry.db").c_str());
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "through a link"), ERROR_SUCCESS);
    EXPECT_EQ(registry::DatabaseProblem(), "");
    // symlink_status does not follow a link in the last place, so this proves that the database is
    // a real file inside the real folder.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir().File("real/registry.db"))));
    RegSetDatabasePath(Dir().File("real/registry.db").c_str());
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "through a link");
    RegSetDatabasePath(DbPath().c_str());
}

// Others who can write the file, or the folder (and so replace the file or plant its
// journal), could register any code for the user's programs to load.
TEST_F(RegistryDatabase, AFileOrFolderOthersCanWriteIsRefusedUntilItIsPrivateAgain) {
    struct Case {
        const char* pszWhat;
        mode_t folderMode;
        mode_t fileMode;
        const char* pszProblem;
    };
    // Each row loosens either the folder or the file and leaves the other private, so the expected
    // text can come from one cause only. The sticky bit in 1777 stops others from replacing the
    // file, but not from creating a journal beside it, so that folder is refused as well.
    const Case cases[] = {
        {"a file all can write", 0700, 0666,
         "registry.db can be written by other users (mode 0666)"},
        {"a file the group can write", 0700, 0620, "can be written by other users (mode 0620)"},
        {"a folder all can write", 0777, 0600, "is in a folder that other users can write ("},
        {"a shared folder with the sticky bit", 01777, 0600, "mode 1777)"},
        {"a folder the group can write", 0770, 0600, "mode 0770)"},
    };
    const std::string folder = Dir().File("private");
    const std::string file = folder + "/registry.db";
    RegSetDatabasePath(file.c_str());
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "kept"), ERROR_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        chmod(folder.c_str(), c.folderMode);
        chmod(file.c_str(), c.fileMode);
        for (DWORD flags : {DWORD{0}, REG_DATABASE_READ_ONLY}) {
            RegSetDatabasePathEx(file.c_str(), flags);
            ExpectEveryCallFails(ERROR_CANTOPEN);
            EXPECT_TRUE(Contains(registry::DatabaseProblem(), c.pszProblem))
                << registry::DatabaseProblem();
        }
        // Restoring both modes and reading the value back shows that a refusal neither harms the
        // data nor outlasts its cause.
        chmod(folder.c_str(), 0700);
        chmod(file.c_str(), 0600);
        RegSetDatabasePath(file.c_str());
        EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "kept");
    }

    const std::string open = Dir().File("open");
    fs::create_directory(open);
    // The mode given at creation is cut down by the umask, so the write bits for others have to be
    // set separately.
    chmod(open.c_str(), 0777);
    RegSetDatabasePath((open + "/registry.db").c_str());
    ExpectEveryCallFails(ERROR_CANTOPEN);
    EXPECT_FALSE(fs::exists(open + "/registry.db")) << "nothing is created in a refused folder";
    RegSetDatabasePath(DbPath().c_str());
}

TEST_F(RegistryDatabase, AFileOrFolderOfAnotherUserIsRefused) {
    // Giving a file to another user needs root. Root also gets past ordinary permission bits, so
    // the refusals below have to come from comparing owners and not from a failed open.
    if (geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator can give files away";
    const uid_t other = 65534;
    const std::string folder = Dir().File("theirs");
    const std::string file = folder + "/registry.db";
    RegSetDatabasePath(file.c_str());
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "kept"), ERROR_SUCCESS);

    ASSERT_EQ(chown(file.c_str(), other, other), 0);
    RegSetDatabasePath(file.c_str());
    ExpectEveryCallFails(ERROR_CANTOPEN);
    EXPECT_TRUE(Contains(registry::DatabaseProblem(), file + " belongs to another user"));
    // The file is given back before the folder is given away, so the second refusal can only be
    // due to the folder.
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);

    ASSERT_EQ(chown(folder.c_str(), other, other), 0);
    RegSetDatabasePath(file.c_str());
    ExpectEveryCallFails(ERROR_CANTOPEN);
    EXPECT_TRUE(Contains(registry::DatabaseProblem(), "is in a folder of another user"));
    ASSERT_EQ(chown(folder.c_str(), 0, 0), 0);
    RegSetDatabasePath(file.c_str());
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "kept");
    RegSetDatabasePath(DbPath().c_str());
}

TEST_F(RegistryDatabase, ReadOnlyModeReadsAndRefusesEveryWrite) {
    // The key has to be stored while the database is still writable, since read-only mode could
    // not create it.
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
    // Error 1011 is ERROR_CANTOPEN: with no file to read and no right to create one, opening
    // fails.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 1011");
    EXPECT_FALSE(fs::exists(Dir().File("missing.db"))) << "read-only never creates";
}

TEST_F(RegistryDatabase, DefaultLocationIsCreatedPrivateWhateverTheUmask) {
    const std::string config = Dir().File("config");
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    ScopedEnv db("GYRO_REGISTRY_DB", nullptr);
    // With an empty umask nothing trims the modes, so the private ones checked below must have
    // been asked for by the registry itself.
    mode_t oldMask = umask(0);
    RegSetDatabasePath(nullptr);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegBeginTransaction(), ERROR_SUCCESS);
    // SQLite's rollback journal exists only while a transaction has changes pending. That is why a
    // value is written here and the journal's mode is read before the rollback.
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

// Checks the order of precedence: a path set by the program, then GYRO_REGISTRY_DB, then the
// configuration folder, which must not even be created when the variable names a file.
TEST_F(RegistryDatabase, EnvironmentNamesAnotherFile) {
    const std::string other = Dir().File("elsewhere/other.db");
    ScopedEnv xdg("XDG_CONFIG_HOME", Dir().File("config").c_str());
    ScopedEnv db("GYRO_REGISTRY_DB", other.c_str());
    RegSetDatabasePath(nullptr);
    ASSERT_EQ(SetString(HKEY_CURRENT_USER, "v", "in other"), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(Dir().File("config")));

    RegSetDatabasePath(DbPath().c_str());
    // Error 2 is ERROR_FILE_NOT_FOUND: this database opens but does not hold the value written to
    // the other one.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "error 2") << "a set path wins";
    // Null drops the set path, and the environment decides again.
    RegSetDatabasePath(nullptr);
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "v"), "in other");
    RegSetDatabasePath(DbPath().c_str());
}

} // namespace
} // namespace gyro::test
