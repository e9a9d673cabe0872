// The name of the product key below HKEY_CLASSES_ROOT that a component module
// registers its classes under, as the module itself computes it.
#pragma once

#include "platform/com/Types.h"

#include <string>

namespace gyro::okucom {

// The module's full path; empty when the handle names no module.
std::string ModuleFilePath(HMODULE hModule);

// The value of OKU_DEVELOPER_ENV when it is set and not empty; otherwise the first
// line of "DLLPROD.TXT" in the module's folder, without its line end (at most 1023
// characters); "CLSID" when the file is missing, its path does not fit in 260 bytes
// or its first line is empty. This is the rule component modules follow.
std::string ProductKeyName(const std::string& modulePath);

} // namespace gyro::okucom
