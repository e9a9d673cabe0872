#include "OutputFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gyro::app {

namespace {

std::string FolderOf(const std::string& strPath) {
    std::string strFolder = std::filesystem::path(strPath).parent_path().string();
    return strFolder.empty() ? "." : strFolder;
}

// Twelve letters and digits from a generator of this thread's own, seeded again in a
// child process so that it does not repeat its parent's names.
std::string RandomTag() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator;
    thread_local pid_t seededIn = 0;
    if (seededIn != ::getpid()) {
        generator.seed(std::random_device{}());
        seededIn = ::getpid();
    }
    std::uint64_t bits = generator();
    std::string strTag;
    for (int i = 0; i < 12; ++i, bits /= 36)
        strTag += kLetters[bits % 36];
    return strTag;
}

// A new file beside strPath, "<name>.<random>.part", made here and nowhere else
// (O_EXCL follows no link another left in its place). Mode 0666 lets the umask and a
// default ACL of the folder decide a new file's permissions as for any other file.
int CreateTemporary(const std::string& strPath, std::string& strTemp) {
    // Room for the tag within the 255 bytes a name may have.
    constexpr std::size_t kMaxNameKept = 200;
    std::filesystem::path path(strPath);
    std::string strName = path.filename().string().substr(0, kMaxNameKept);
    for (int iTry = 0; iTry < 100; ++iTry) {
        strTemp = (path.parent_path() / (strName + "." + RandomTag() + ".part")).string();
        int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The old file's owner where the system allows it (root saving a user's file), then
// its permissions; changing the owner first, as a change of owner clears set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not the owner's to give: the permissions are kept all the same.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

// Without waiting for a reader: a pipe no one reads fails at once (ENXIO); one that is
// read is then written as usual.
int OpenDirect(const std::string& strPath) {
    int fd = ::open(strPath.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::string WriteFailure(const std::string& strPath, int iError) {
    switch (iError) {
    case ENOENT:
        return "the folder " + FolderOf(strPath) + " does not exist";
    case ENOTDIR:
        return "a part of the path is a file, not a folder";
    case EISDIR:
        return "it is a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case ENXIO: {
        std::error_code ec;
        if (std::filesystem::is_fifo(strPath, ec))
            return "it is a pipe that no one reads";
        [[fallthrough]];
    }
    default: {
        std::string strReason = std::strerror(iError);
        if (!strReason.empty())
            strReason[0] = char(std::tolower(static_cast<unsigned char>(strReason[0])));
        return strReason;
    }
    }
}

OutputFile::OutputFile(std::string strPath) : m_strPath(std::move(strPath)) {}

OutputFile::~OutputFile() {
    if (m_pFile)
        std::fclose(m_pFile);
    if (!m_bCommitted && !m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
}

std::FILE* OutputFile::Open() {
    struct stat old {};
    bool bExists = ::stat(m_strPath.c_str(), &old) == 0;
    if (bExists && S_ISDIR(old.st_mode)) {
        Fail(EISDIR);
        return nullptr;
    }
    bool bDirect = bExists && !S_ISREG(old.st_mode);
    int fd = bDirect ? OpenDirect(m_strPath) : CreateTemporary(m_strPath, m_strTemp);
    if (fd < 0) {
        Fail(errno);
        m_strTemp.clear(); // nothing was made
        return nullptr;
    }
    if (bExists && !bDirect)
        KeepOwnerAndMode(fd, old);
    m_pFile = ::fdopen(fd, "wb");
    if (!m_pFile) {
        Fail(errno);
        ::close(fd);
    }
    return m_pFile;
}

void OutputFile::Failed() {
    Fail(errno ? errno : EIO);
}

void OutputFile::Fail(int iError) {
    if (m_iError == 0)
        m_iError = iError;
}

// The data reaches the disk before the rename, so a crash just after it cannot leave
// an empty file in the old one's place.
bool OutputFile::Commit() {
    if (!m_pFile)
        return false;
    errno = 0;
    if (std::fflush(m_pFile) != 0 || std::ferror(m_pFile))
        Failed();
    if (!m_strTemp.empty() && m_iError == 0 && ::fsync(::fileno(m_pFile)) != 0)
        Failed();
    errno = 0;
    if (std::fclose(m_pFile) != 0)
        Failed();
    m_pFile = nullptr;
    if (m_iError != 0)
        return false;
    if (!m_strTemp.empty() && ::rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    m_bCommitted = true;
    return true;
}

std::string OutputFile::Error() const {
    return "cannot write " + m_strPath + ": " + WriteFailure(m_strPath, m_iError);
}

} // namespace gyro::app
