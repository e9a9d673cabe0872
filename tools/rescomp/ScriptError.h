// An error in a resource script or in a file it includes, with where it was found.
#pragma once

#include <stdexcept>
#include <string>

namespace rescomp {

class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& strFile, int iLine, const std::string& strMessage)
        : std::runtime_error(strFile + ":" + std::to_string(iLine) + ": error: " + strMessage) {}
};

} // namespace rescomp
