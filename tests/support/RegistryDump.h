// Lists a registry tree as sorted lines, one per key and one per value:
//   "Key\Sub"                  a key
//   "Key\Sub = text"           its default value (strings print as text)
//   "Key\Sub [Name] = text"    a named value; numbers print in decimal, binary in hex
// so a test can compare the whole state of a hive with what it expects.
#pragma once

#include "platform/registry/Registry.h"

#include <string>
#include <vector>

namespace gyro::test {

std::vector<std::string> DumpRegistry(HKEY hRoot, const std::string& subKey = "");

} // namespace gyro::test
