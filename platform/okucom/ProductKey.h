// The name of the product key below HKEY_CLASSES_ROOT that a component module
// registers its classes under. One rule, here, serves both the module's registration
// script and this library's record and lookup of the class, so both meet at one key.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Types.h"

#include <string>
#include <string_view>

namespace gyro::okucom {

inline constexpr std::size_t kMaxProductKeyLength = 1023;

struct ProductKey {
    HRESULT hr = S_OK; // a failure when the configured name cannot be used
    std::string name = "CLSID";
};

// The module's full path; empty when the handle names no module.
std::string ModuleFilePath(HMODULE hModule);

// The value of developerEnv (OKU_DEVELOPER_ENV) when it is set and not empty; otherwise
// the first line of "DLLPROD.TXT" in the module's folder, without its line end; "CLSID"
// when the file is missing, its path does not fit in 260 bytes or its first line is
// empty. A name longer than 1023 bytes is refused (ERROR_FILENAME_EXCED_RANGE) rather
// than shortened, so the class never lands under a key nobody asked for. The name is
// given as ProductKeyText makes it.
ProductKey ComputeProductKey(const char* developerEnv, const std::string& modulePath);

// The registry's spelling of a configured name: key names are UTF-8, and the
// registration script reaches the registry through UTF-16, where a byte that is not
// UTF-8 would turn into a replacement character. So each well-formed UTF-8 sequence
// stands as it is and every other byte is read as the Latin-1 character of its value
// (a name saved in Latin-1 keeps its letters, and no two such names meet at one key).
std::string ProductKeyText(std::string_view bytes);

} // namespace gyro::okucom
