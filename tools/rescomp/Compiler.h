// Compiles a resource script into the typed resources a module carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct Resource {
    std::string type; // upper case: "STRING", "MENU", "REGISTRY", ...
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
};

struct CompiledScript {
    std::vector<Resource> resources;
    std::vector<std::string> files; // every file read, the script first, as absolute paths
};

// Throws ScriptError naming the file and line of the first fault.
CompiledScript CompileScript(const std::string& strPath);

} // namespace rescomp
