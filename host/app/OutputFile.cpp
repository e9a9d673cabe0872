#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace gyro::app {

namespace {

std::string FolderOf(const std::string& strPath) {
    std::string strFolder = std::filesystem::path(strPath).parent_path().string();
    return strFolder.empty() ? "." : strFolder;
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
    if (!m_bCommitted && !m_strTemp.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_strTemp, ec);
    }
}

std::FILE* OutputFile::Open() {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(m_strPath, ec);
    if (std::filesystem::is_directory(status)) {
        Fail(EISDIR);
        return nullptr;
    }
    bool bDirect = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    m_strTemp = bDirect ? std::string() : m_strPath + ".part";
    m_pFile = std::fopen(bDirect ? m_strPath.c_str() : m_strTemp.c_str(), "wb");
    if (!m_pFile) {
        Fail(errno);
        m_strTemp.clear(); // nothing was made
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

bool OutputFile::Commit() {
    if (!m_pFile)
        return false;
    if (std::ferror(m_pFile))
        Failed();
    errno = 0;
    if (std::fclose(m_pFile) != 0)
        Failed();
    m_pFile = nullptr;
    if (m_iError != 0)
        return false;
    if (!m_strTemp.empty()) {
        std::error_code ec;
        std::filesystem::rename(m_strTemp, m_strPath, ec);
        if (ec) {
            Fail(ec.value());
            return false;
        }
    }
    m_bCommitted = true;
    return true;
}

std::string OutputFile::Error() const {
    return "cannot write " + m_strPath + ": " + WriteFailure(m_strPath, m_iError);
}

} // namespace gyro::app
