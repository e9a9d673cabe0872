// What gyroview asks the file dialog for: a model to open, a session to save or
// restore, a PNG to save the view as.
#pragma once

#include "platform/win/Win.h"

#include <optional>
#include <string>

namespace gyro::app {

enum class FileKind { kModel, kSession, kPicture };

struct FileQuestion {
    const char* pszTitle;
    FileKind kind;
    bool bSave;
    std::string strName; // the name offered, in the folder
};

// The filter pairs of the dialog for a kind, with its NULs ("3D models\0*.obj;...\0...").
std::string FileFilterOf(FileKind kind);

// Runs the file dialog over hOwner, starting in strFolder (empty: the current folder);
// the full path chosen, or nothing on Cancel.
std::optional<std::string> AskForFile(HWND hOwner, const FileQuestion& question,
                                      const std::string& strFolder);

} // namespace gyro::app
