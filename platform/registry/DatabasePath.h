// Where the registry database lives, and creating its folder and file with modes
// that keep other users out whatever the umask.
#pragma once

#include "platform/com/Types.h"

#include <string>

namespace gyro::registry {

// GYRO_REGISTRY_DB when set, else "$XDG_CONFIG_HOME/gyrospect/registry.db" with
// XDG_CONFIG_HOME defaulting to ~/.config. False when no home folder is known.
bool DefaultDatabasePath(std::string* pPath);

// Creates the missing folders of the path (mode 0700) and the file (mode 0600);
// ERROR_CANTOPEN when either cannot be created.
LONG PrepareDatabaseFile(const std::string& strPath);

} // namespace gyro::registry
