// Writes compiled resources as a C++ source file defining the module's resource
// directory, and a make-style dependency file listing what the script read.
#pragma once

#include "Compiler.h"

#include <string>

namespace rescomp {

std::string EmitSource(const CompiledScript& script);
std::string EmitDepfile(const CompiledScript& script, const std::string& strOutput);

} // namespace rescomp
