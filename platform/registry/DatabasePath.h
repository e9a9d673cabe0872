// Where the registry database lives, creating its folder and file with modes that keep
// other users out whatever the umask, and refusing a file that others could have written
// or swapped: its contents name the code that hosts load.
#pragma once

#include "platform/com/Types.h"

#include <string>

namespace gyro::registry {

// GYRO_REGISTRY_DB when set, else "$XDG_CONFIG_HOME/gyrospect/registry.db" with
// XDG_CONFIG_HOME defaulting to ~/.config. False when no home folder is known.
bool DefaultDatabasePath(std::string* pPath);

// A database file made ready for SQLite: the path to open (the folder's real path and
// the file's name, so that opening follows no link), or the error and why in words.
struct DatabaseFile {
    LONG lError = 0;
    std::string strOpenPath;
    std::string strProblem;
};

// With bCreate the missing folders (mode 0700) and a missing file (mode 0600) are
// created. The folder must be the user's (or the system's) and writable by no one else;
// the file a regular file, not a link, of the user's and writable by no one else.
// Anything else gives ERROR_CANTOPEN.
DatabaseFile PrepareDatabaseFile(const std::string& strPath, bool bCreate);

// "the registry database <path> <what>": the one shape of every problem sentence.
std::string DatabaseSentence(const std::string& strPath, const std::string& strWhat);
// The sentence for a store error met while opening or using the database.
std::string DescribeDatabaseError(const std::string& strPath, LONG lError);

} // namespace gyro::registry
