/*
 * Joins assimp's extension list and STL into one semicolon-separated string, using a set to sort
 * the patterns and drop duplicates.
 */
#include "ModelFormats.h"

#include <assimp/Importer.hpp>

#include <algorithm>
#include <cctype>
#include <set>

namespace gyro::host {

namespace {

std::string Collect() {
    std::string strList;
    Assimp::Importer().GetExtensionList(strList);
    std::set<std::string> patterns{"*.stl"};
    size_t start = 0;
    while (start < strList.size()) {
        // After the last pattern find returns npos, which min clamps to the size; start then
        // passes the end and the loop stops.
        size_t end = std::min(strList.find(';', start), strList.size());
        std::string strOne = strList.substr(start, end - start);
        std::transform(strOne.begin(), strOne.end(), strOne.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (strOne.size() > 2 && strOne.rfind("*.", 0) == 0)
            patterns.insert(strOne);
        start = end + 1;
    }
    std::string strJoined;
    for (const std::string& strPattern : patterns)
        strJoined += (strJoined.empty() ? "" : ";") + strPattern;
    return strJoined;
}

} // namespace

const std::string& ModelFilePatterns() {
    // Built on the first call; later calls return the same string.
    static const std::string strPatterns = Collect();
    return strPatterns;
}

} // namespace gyro::host
