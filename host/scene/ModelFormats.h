// The file patterns of every model format the import reads, for a file dialog's filter.
#pragma once

#include <string>

namespace gyro::host {

// "*.3ds;*.obj;*.stl;..." in lower case, sorted, each once: assimp's readers as this
// build has them, and STL, which our own reader takes.
const std::string& ModelFilePatterns();

} // namespace gyro::host
