#include "DatabasePath.h"

#include "platform/com/HResult.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gyro::registry {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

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
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "";
}

bool MakeFolder(const std::string& strPath) {
    if (mkdir(strPath.c_str(), kFolderMode) == 0)
        return chmod(strPath.c_str(), kFolderMode) == 0;
    return errno == EEXIST;
}

// Each missing folder on the way is created, not only the last one.
bool MakeParentFolders(const std::string& strPath) {
    for (std::size_t pos = strPath.find('/', 1); pos != std::string::npos;
         pos = strPath.find('/', pos + 1)) {
        if (strPath[pos - 1] != '/' && !MakeFolder(strPath.substr(0, pos)))
            return false;
    }
    return true;
}

} // namespace

bool DefaultDatabasePath(std::string* pPath) {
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

LONG PrepareDatabaseFile(const std::string& strPath) {
    if (strPath.empty() || !MakeParentFolders(strPath))
        return ERROR_CANTOPEN;
    int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0)
        return errno == EEXIST ? ERROR_SUCCESS : ERROR_CANTOPEN;
    bool ok = fchmod(fd, kFileMode) == 0;
    close(fd);
    return ok ? ERROR_SUCCESS : ERROR_CANTOPEN;
}

} // namespace gyro::registry
