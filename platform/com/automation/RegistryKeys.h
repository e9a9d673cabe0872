// Small registry operations on key paths below HKEY_CLASSES_ROOT, shared by the
// automation layer and the creation library.
#pragma once

#include "platform/registry/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro::regkeys {

// Creates the key (and its parents) and sets a string value; a null name is the
// default value.
bool SetString(const std::string& keyPath, LPCSTR valueName, const std::string& value);
// A string value, or nothing when the key or value is missing or not a string.
std::optional<std::string> GetString(const std::string& keyPath, LPCSTR valueName);
bool KeyExists(const std::string& keyPath);
// The names of the key's subkeys; empty when the key does not exist.
std::vector<std::string> SubkeyNames(const std::string& keyPath);
// True when the key has neither subkeys nor values.
bool IsEmpty(const std::string& keyPath);
// Deletes the key with everything below it; true when it is gone afterwards.
bool DeleteTree(const std::string& keyPath);
bool DeleteValue(const std::string& keyPath, LPCSTR valueName);

} // namespace gyro::regkeys
