// Where a module file name leads: a path is used as given, a bare name is looked for
// beside the program and then beside the platform's own libraries.
#pragma once

#include <string>

namespace gyro::module {

// The absolute path of an existing file, or empty when the name leads nowhere.
std::string ResolveModulePath(const std::string& strName);

} // namespace gyro::module
