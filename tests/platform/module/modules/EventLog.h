// A log shared by the test program and its test modules: each module's entry point
// records its calls here, so a test can check them after the module is gone.
#pragma once

#include "platform/com/Types.h"

#include <string>
#include <vector>

struct ModuleEvent {
    std::string module;
    DWORD reason = 0;
    std::uint32_t handle = 0;
    friend bool operator==(const ModuleEvent&, const ModuleEvent&) = default;
};

std::vector<ModuleEvent>& ModuleEvents();
