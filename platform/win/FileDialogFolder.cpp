/*
 * Turns a filter string into lists of patterns and reads a folder into sorted entries that pass
 * one of those lists. ParseFileFilter cuts the double-NUL list into pairs and SplitPatterns cuts
 * each pattern text at ';'. ListFolder then tests file names through MatchesFilter and
 * MatchesPattern and sorts what is left with NameBefore. The functions keep no state between
 * calls.
 */
#include "FileDialogFolder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace gyro::win {

namespace {

namespace fs = std::filesystem;

char Lower(char ch) {
    // tolower is undefined for negative values other than EOF, so a char above 127 must pass
    // through unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

// Iterative matching with one back-tracking point for the last '*' seen.
bool Matches(const char* pszName, const char* pszPattern) {
    const char* pszStar = nullptr;
    const char* pszResume = nullptr;
    while (*pszName) {
        if (*pszPattern == '*') {
            // The '*' first matches nothing; pszResume notes where to retry if that turns out too
            // short.
            pszStar = pszPattern++;
            pszResume = pszName;
        } else if (*pszPattern == '?' || (*pszPattern && Lower(*pszPattern) == Lower(*pszName))) {
            ++pszPattern;
            ++pszName;
        } else if (pszStar) {
            // The last '*' takes one more character and matching restarts behind it. For "a.b.obj"
            // against "*.obj", the first '.' fits, 'b' fails against 'o', and the retries move on
            // to the second '.'.
            pszPattern = pszStar + 1;
            pszName = ++pszResume;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest, so "abc" fits "abc*".
    while (*pszPattern == '*')
        ++pszPattern;
    return *pszPattern == '\0';
}

std::vector<std::string> SplitPatterns(const std::string& strPatterns) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= strPatterns.size()) {
        // find gives npos after the last ';', and min turns that into the end of the text. start
        // then becomes size + 1, which ends the loop.
        size_t end = std::min(strPatterns.find(';', start), strPatterns.size());
        std::string strOne = strPatterns.substr(start, end - start);
        strOne.erase(0, strOne.find_first_not_of(' '));
        strOne.erase(strOne.find_last_not_of(' ') + 1);
        if (!strOne.empty())
            patterns.push_back(strOne);
        start = end + 1;
    }
    return patterns;
}

// A tie without regard to case is broken by the exact bytes, so "README" and "readme" have a fixed
// order and only identical names compare as equal.
bool NameBefore(const FolderEntry& a, const FolderEntry& b) {
    if (a.bFolder != b.bFolder)
        return a.bFolder;
    auto lowerLess = [](char x, char y) { return Lower(x) < Lower(y); };
    if (std::lexicographical_compare(a.strName.begin(), a.strName.end(), b.strName.begin(),
                                     b.strName.end(), lowerLess))
        return true;
    if (std::lexicographical_compare(b.strName.begin(), b.strName.end(), a.strName.begin(),
                                     a.strName.end(), lowerLess))
        return false;
    return a.strName < b.strName;
}

} // namespace

std::vector<FileFilter> ParseFileFilter(const char* pszFilter) {
    std::vector<FileFilter> filters;
    while (pszFilter && *pszFilter) {
        std::string strDescription = pszFilter;
        // Steps over the text and its NUL to the next string; the empty string closing the list
        // ends the loop.
        pszFilter += strDescription.size() + 1;
        if (!*pszFilter)
            break;
        std::string strPatterns = pszFilter;
        pszFilter += strPatterns.size() + 1;
        std::vector<std::string> patterns = SplitPatterns(strPatterns);
        if (!patterns.empty())
            filters.push_back(FileFilter{strDescription, std::move(patterns)});
    }
    // Callers index the first pair without a check, so the result must not be empty.
    if (filters.empty())
        filters.push_back(FileFilter{"All files", {"*"}});
    return filters;
}

bool MatchesPattern(const std::string& strName, const std::string& strPattern) {
    if (strPattern == "*.*")
        return true;
    return Matches(strName.c_str(), strPattern.c_str());
}

bool MatchesFilter(const std::string& strName, const FileFilter& filter) {
    return std::any_of(
        filter.patterns.begin(), filter.patterns.end(),
        [&](const std::string& strPattern) { return MatchesPattern(strName, strPattern); });
}

bool ListFolder(const std::string& strFolder, const FileFilter& filter,
                std::vector<FolderEntry>& entries, std::string& strError) {
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(fs::path(strFolder), ec);
    if (ec) {
        strError = ec.message();
        return false;
    }
    // A failed increment(ec) also turns the iterator into the end iterator, so the loop may stop
    // without reaching the break. That is why ec is tested again below.
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string strName = it->path().filename().string();
        if (strName.empty() || strName[0] == '.')
            continue;
        // A separate code, so an entry whose type cannot be read counts as a file and does not end
        // the listing.
        std::error_code ecEntry;
        bool bFolder = it->is_directory(ecEntry);
        // Folders bypass the filter, otherwise "*.obj" would hide the way into sub-folders.
        if (bFolder || MatchesFilter(strName, filter))
            entries.push_back(FolderEntry{strName, bFolder});
    }
    if (ec) {
        strError = ec.message();
        entries.clear();
        return false;
    }
    std::sort(entries.begin(), entries.end(), NameBefore);
    return true;
}

} // namespace gyro::win
