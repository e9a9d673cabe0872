// For hosts and tools: why the registry cannot use its database, in words for a person.
// The registry calls only return error codes (a component stays silent about them); a
// program that talks to its user explains them with this.
#pragma once

#include <string>

namespace gyro::registry {

// Opens the database as the next registry call would and reads from it. Empty when that
// works; else one sentence that names the file and what is wrong with it, such as "the
// registry database /home/ann/.config/gyrospect/registry.db is a symbolic link".
std::string DatabaseProblem();

} // namespace gyro::registry
