// What the file dialog shows of a folder: the filter pairs of OPENFILENAMEA, matching
// names against their patterns, and a folder's entries in the dialog's order.
#pragma once

#include <string>
#include <vector>

namespace gyro::win {

struct FileFilter {
    std::string strDescription;
    std::vector<std::string> patterns; // "*.obj", "*.*", "*"
};

// The pairs of a double-NUL list; a description without patterns is dropped. An empty
// list (or null) gives one pair that shows every file.
std::vector<FileFilter> ParseFileFilter(const char* pszFilter);

// '*' for any run, '?' for one character, letters without regard to case; "*.*" also
// matches a name without a '.'.
bool MatchesPattern(const std::string& strName, const std::string& strPattern);
bool MatchesFilter(const std::string& strName, const FileFilter& filter);

struct FolderEntry {
    std::string strName;
    bool bFolder = false;
};

// Sub-folders first, then the files the filter takes, each run sorted without regard to
// case; hidden entries (a leading '.') are left out. False, with the reason, when the
// folder cannot be read.
bool ListFolder(const std::string& strFolder, const FileFilter& filter,
                std::vector<FolderEntry>& entries, std::string& strError);

} // namespace gyro::win
