/*
 * Splits key paths and folds names. The pieces are views into the caller's path, which must
 * outlive them.
 */
#include "KeyPath.h"

namespace gyro::registry {

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string_view>* pNames) {
    pNames->clear();
    std::size_t pos = 0;
    while (pos < path.size()) {
        pos = path.find_first_not_of('\\', pos);
        if (pos == std::string_view::npos)
            break;
        std::size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        // Too long a name stops the split, with the names before it already in the list.
        if (end - pos > kMaxKeyNameLength)
            return false;
        pNames->push_back(path.substr(pos, end - pos));
        // "\a\\b\" gives "a" and "b"; an empty path gives no names and true.
        pos = end;
    }
    return true;
}

} // namespace gyro::registry
