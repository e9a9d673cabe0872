/*
 * Turns a module name into the absolute, normalized path of a regular file. A name with a slash is
 * checked as it stands; a bare one is tried in two folders, and the first hit wins.
 */
#include "platform/module/ModuleSearch.h"

#include "platform/module/DlSymbols.h"

#include <filesystem>

namespace gyro::module {

namespace {

namespace fs = std::filesystem;

std::string ExistingFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return {};
    fs::path absolute = fs::absolute(path, ec);
    return ec ? std::string() : absolute.lexically_normal().string();
}

// Never called: its address lies in the library that contains this code and so leads to that
// library's folder.
void SearchAnchor() {}

} // namespace

std::string ResolveModulePath(const std::string& strName) {
    if (strName.find('/') != std::string::npos)
        return ExistingFile(strName);
    const fs::path folders[] = {
        fs::path(MainProgramPath()).parent_path(),
        fs::path(FileOfAddress(reinterpret_cast<const void*>(&SearchAnchor))).parent_path()};
    for (const fs::path& folder : folders) {
        // Joined to an empty folder, the bare name would be looked up in the current folder.
        if (folder.empty())
            continue;
        std::string strPath = ExistingFile(folder / strName);
        if (!strPath.empty())
            return strPath;
    }
    return {};
}

} // namespace gyro::module
