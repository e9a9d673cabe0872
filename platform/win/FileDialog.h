// The standard file dialog: GetOpenFileName and GetSaveFileName over OPENFILENAMEA.
#pragma once

#include "WinDefs.h"

#include <string>
#include <vector>

struct OPENFILENAMEA {
    DWORD lStructSize = sizeof(OPENFILENAMEA);
    HWND hwndOwner{};
    HINSTANCE hInstance{};
    // Pairs of description and patterns ("Models\0*.obj;*.stl\0All files\0*.*\0\0"); the
    // patterns of a pair are separated by ';' and matched without regard to case.
    LPCSTR lpstrFilter = nullptr;
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;         // 1-based; the pair chosen is written back
    LPSTR lpstrFile = nullptr;      // in: a name or path to start with; out: the full path
    DWORD nMaxFile = 0;             // characters of lpstrFile, with its terminating NUL
    LPSTR lpstrFileTitle = nullptr; // out, when given: the name without its folder
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr; // used when lpstrFile names no folder
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;         // out: where the name starts in lpstrFile
    WORD nFileExtension = 0;      // out: where the extension starts (after the '.'), or 0
    LPCSTR lpstrDefExt = nullptr; // appended (after a '.') to a typed name without one
    LPARAM lCustData = 0;
};
using LPOPENFILENAMEA = OPENFILENAMEA*;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError: 0 after a cancel or a success.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Modal over hwndOwner. The list shows the folder's sub-folders first, then the files
// matching the chosen filter, each sorted without regard to case; "[..]" and Up go to
// the parent. A path typed into the name field wins over the list: a folder goes into
// that folder, a relative name is taken in the folder shown. Open refuses (with a
// message) a missing folder, with OFN_FILEMUSTEXIST a missing file, and a file that
// cannot be read; Save with OFN_OVERWRITEPROMPT asks before an existing file is
// chosen. TRUE with the full path in lpstrFile; FALSE on Cancel (CommDlgExtendedError
// 0) or an error (its code).
BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
DWORD CommDlgExtendedError();

namespace gyro {
// The ids of the dialog's controls besides IDOK and IDCANCEL, for tests and scripts
// that drive it.
inline constexpr INT kFileDialogFolderChoice = 1120;
inline constexpr INT kFileDialogUp = 1121;
inline constexpr INT kFileDialogList = 1122;
inline constexpr INT kFileDialogName = 1123;
inline constexpr INT kFileDialogType = 1124;
// The text of the boxes it shows (a message with OK, a question with Yes and No).
inline constexpr INT kFileDialogPromptText = 1190;

// The folders files were chosen in, the latest first, kept for the process; the dialog
// offers them in its folder choice.
const std::vector<std::string>& RecentFileDialogFolders();
} // namespace gyro
