// Everything below a hive as a set of lines, so a test compares the whole hive with
// the entries it expects: "Key\Sub" for a key, "Key\Sub|name=s'text'" for a value
// ("@" names the default value).
#pragma once

#include "platform/registry/Registry.h"

#include <set>
#include <string>

namespace gyro::test {

std::set<std::string> ListHive(HKEY hHive);

} // namespace gyro::test
