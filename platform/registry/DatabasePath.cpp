/*
 * Picks the path of the registry database and readies the file for SQLite. PrepareDatabaseFile
 * works in a fixed order: make the folders, resolve the folder to its real path, check it, create
 * the file, then check the file. The first step that fails ends the work with a sentence for the
 * user. The checks look at the owner and mode found on disk, so they also cover folders and files
 * that existed before.
 */
#include "DatabasePath.h"

#include "platform/com/HResult.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gyro::registry {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// An unset variable and an empty one read the same, so callers treat both as not set.
std::string EnvValue(const char* pszName) {
    const char* value = std::getenv(pszName);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = EnvValue("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 and a null found, so both are tested. The strings of
    // the entry lie in buffer, which is why a copy is returned.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "";
}

bool MakeFolder(const std::string& strPath) {
    // The umask can take bits from the mode given to mkdir: 0277 would leave 0500. A folder that
    // already exists keeps its mode.
    if (mkdir(strPath.c_str(), kFolderMode) == 0)
        return chmod(strPath.c_str(), kFolderMode) == 0;
    // A plain file in the way also gives EEXIST; making the next folder below it, or the later
    // folder check, then fails.
    return errno == EEXIST;
}

// Each missing folder on the way is created, not only the last one.
bool MakeParentFolders(const std::string& strPath) {
    // The search starts at 1 to skip the root, and a slash after a slash is passed over:
    // "/a//b/r.db" makes "/a" and then "/a//b".
    for (std::size_t pos = strPath.find('/', 1); pos != std::string::npos;
         pos = strPath.find('/', pos + 1)) {
        if (strPath[pos - 1] != '/' && !MakeFolder(strPath.substr(0, pos)))
            return false;
    }
    return true;
}

// O_EXCL never follows a link, so a link in the file's place is left for the check.
bool MakeFile(const std::string& strPath) {
    int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0)
        return errno == EEXIST;
    // Set through the descriptor, so the mode goes to the file just created, whatever the umask
    // left of it.
    bool ok = fchmod(fd, kFileMode) == 0;
    close(fd);
    return ok;
}

// "r.db" gives ".", "/r.db" gives "/" and "/a/r.db" gives "/a".
std::string FolderOf(const std::string& strPath) {
    std::size_t slash = strPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : strPath.substr(0, slash);
}

std::string RealPath(const std::string& strPath) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(strPath.c_str(), nullptr),
                                                     &std::free);
    return real ? real.get() : "";
}

std::string ModeText(mode_t mode) {
    char sz[16];
    // The mask drops the file type bits: 0100664 prints as "mode 0664".
    std::snprintf(sz, sizeof(sz), "mode %04o", static_cast<unsigned>(mode & 07777));
    return sz;
}

// The system's own folders (owned by root) are trusted as much as the user's.
std::string FolderProblem(const std::string& strFolder, const struct stat& st) {
    if (!S_ISDIR(st.st_mode))
        return "is in " + strFolder + ", which is not a folder";
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return "is in a folder of another user (" + strFolder + ")";
    // The sticky bit makes no exception, so a folder with mode 1777 is refused.
    if ((st.st_mode & kWritableByOthers) != 0)
        return "is in a folder that other users can write (" + strFolder + ", " +
               ModeText(st.st_mode) + ")";
    return "";
}

// Needs the result of lstat; stat would follow a link and describe its target.
std::string FileProblem(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return "is a symbolic link";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    // Stricter than for folders: a file owned by root is refused unless the program runs as root.
    if (st.st_uid != geteuid())
        return "belongs to another user";
    if ((st.st_mode & kWritableByOthers) != 0)
        return "can be written by other users (" + ModeText(st.st_mode) + ")";
    return "";
}

} // namespace

bool DefaultDatabasePath(std::string* pPath) {
    // An explicit path is taken as it stands, even a relative one.
    if (std::string explicitPath = EnvValue("GYRO_REGISTRY_DB"); !explicitPath.empty()) {
        *pPath = explicitPath;
        return true;
    }
    std::string config = EnvValue("XDG_CONFIG_HOME");
    // Relative values are invalid by the base-directory convention and are ignored.
    if (config.empty() || config.front() != '/') {
        std::string home = HomeFolder();
        if (home.empty())
            return false;
        config = home + "/.config";
    }
    *pPath = config + "/gyrospect/registry.db";
    return true;
}

// The folder is checked before the file is created in it, so a refused folder gets no
// file. Links on the way to the folder are the user's own and are resolved; SQLite then
// opens a path without links and refuses one that appears in the meantime.
DatabaseFile PrepareDatabaseFile(const std::string& strPath, bool bCreate) {
    DatabaseFile file;
    auto refuse = [&](const std::string& strWhat) {
        file.lError = ERROR_CANTOPEN;
        file.strProblem = DatabaseSentence(strPath, strWhat);
        return file;
    };
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name;
    // "dir/" leaves an empty one.
    std::string name = strPath.substr(strPath.rfind('/') + 1);
    if (name.empty())
        return refuse("names no file");
    if (bCreate && !MakeParentFolders(strPath))
        return refuse("cannot be created: its folders cannot be made");
    std::string folder = RealPath(FolderOf(strPath));
    struct stat st {};
    if (folder.empty() || stat(folder.c_str(), &st) != 0)
        return refuse("is in a folder that cannot be found (" + FolderOf(strPath) + ")");
    if (std::string problem = FolderProblem(folder, st); !problem.empty())
        return refuse(problem);
    // The root already ends in a slash, so "/" and "r.db" give "/r.db".
    file.strOpenPath = folder + (folder.back() == '/' ? "" : "/") + name;
    // A file that already exists counts as success here and goes on to the checks below.
    if (bCreate && !MakeFile(file.strOpenPath))
        return refuse("cannot be created");
    if (lstat(file.strOpenPath.c_str(), &st) != 0)
        return refuse(errno == ENOENT ? "does not exist" : "cannot be opened");
    if (std::string problem = FileProblem(st); !problem.empty())
        return refuse(problem);
    return file;
}

std::string DatabaseSentence(const std::string& strPath, const std::string& strWhat) {
    return "the registry database " + strPath + " " + strWhat;
}

std::string DescribeDatabaseError(const std::string& strPath, LONG lError) {
    switch (lError) {
    case ERROR_BADDB:
        return DatabaseSentence(strPath, "is damaged or is not a registry database");
    case ERROR_BUSY:
        return DatabaseSentence(strPath, "is locked by another program");
    case ERROR_CANTOPEN:
        return DatabaseSentence(strPath, "cannot be opened");
    case ERROR_CANTREAD:
        return DatabaseSentence(strPath, "cannot be read");
    case ERROR_CANTWRITE:
        return DatabaseSentence(strPath,
                                "cannot be written (it is read-only, or the disk is full)");
    case ERROR_NOT_ENOUGH_MEMORY:
        return DatabaseSentence(strPath, "cannot be used: out of memory");
    default:
        return DatabaseSentence(strPath, "cannot be used (error " + std::to_string(lError) + ")");
    }
}

} // namespace gyro::registry
