// The file dialog: a template of standard controls run by the dialog manager. The
// dialog keeps the folder shown and its entries; every choice ends in Accept, which
// checks the path against the flags before the dialog ends.
#include "FileDialog.h"

#include "ControlDefs.h"
#include "Dialog.h"
#include "DialogState.h"
#include "FileDialogFolder.h"
#include "FileDialogPrompt.h"
#include "Input.h"
#include "Window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace gyro::win {

namespace {

namespace fs = std::filesystem;

constexpr INT kFolderChoiceId = kFileDialogFolderChoice;
constexpr INT kUpId = kFileDialogUp;
constexpr INT kListId = kFileDialogList;
constexpr INT kNameId = kFileDialogName;
constexpr INT kTypeId = kFileDialogType;
constexpr size_t kRecentKept = 10;
constexpr const char* kParentRow = "[..]";

// Set to 0 when RunFileDialog starts and overwritten on its error paths, so after a cancel or a
// success CommDlgExtendedError reads 0.
DWORD g_dwLastError = 0;

// A function-local static, built on first use and kept until the process ends.
// RecentFileDialogFolders hands out this same vector.
std::vector<std::string>& Recent() {
    static std::vector<std::string> folders;
    return folders;
}

// Erasing the folder before inserting it at the front keeps the list free of duplicates: with A,
// B, C held, remembering C gives C, A, B. The oldest entry drops off once there are more than
// kRecentKept.
void Remember(const std::string& strFolder) {
    std::vector<std::string>& folders = Recent();
    folders.erase(std::remove(folders.begin(), folders.end(), strFolder), folders.end());
    folders.insert(folders.begin(), strFolder);
    if (folders.size() > kRecentKept)
        folders.resize(kRecentKept);
}

// The state of one dialog call. It lives on RunFileDialog's stack, and the window reaches it
// through a pointer in DWLP_USER. The rows of the list box mirror entries by position, shifted by
// one when bParentRow is set, so entries, bParentRow and the list must change together, as they do
// in ShowFolder. iFilter must stay a valid index into filters.
struct FileDialogRun {
    OPENFILENAMEA* pOfn = nullptr;
    bool bSave = false;
    std::vector<FileFilter> filters;
    size_t iFilter = 0;
    FileFilter typedPattern; // a pattern typed into the name, in place of the filter
    std::string strFolder;
    std::vector<FolderEntry> entries;
    bool bParentRow = false;
    std::string strChosen;
};

// Needs DWLP_USER to be set already; FileDialogProc tests for that before it calls this.
FileDialogRun& RunOf(HWND hDlg) {
    return *reinterpret_cast<FileDialogRun*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

// Without "." or ".." and without a trailing '/', except for the root.
std::string Normal(const fs::path& path) {
    // For example "/a/b/../c/" normalizes to "/a/c/" and then loses its slash to become "/a/c".
    // The size test keeps "/" from turning into an empty string. Folders are compared as plain
    // strings, so they must have this one spelling.
    std::string str = path.lexically_normal().string();
    while (str.size() > 1 && str.back() == '/')
        str.pop_back();
    return str;
}

bool IsFolder(const std::string& strPath) {
    // The overload taking an error_code does not throw on a file system error; such a path counts
    // as not being a folder.
    std::error_code ec;
    return fs::is_directory(fs::path(strPath), ec);
}

bool Exists(const std::string& strPath) {
    std::error_code ec;
    return fs::exists(fs::path(strPath), ec);
}

std::string ParentOf(const std::string& strFolder) {
    // The parent of "/a/b" is "/a", and the parent of "/" is "/" itself. ShowFolder relies on that
    // to recognize the root.
    return Normal(fs::path(strFolder).parent_path());
}

std::string TextOf(HWND hDlg, INT iId) {
    char sz[4096] = {};
    GetDlgItemTextA(hDlg, iId, sz, sizeof sz);
    std::string str = sz;
    // For text made of blanks alone find_first_not_of gives npos, so this erases the whole string.
    // The next line then gets npos + 1, which is 0, and has nothing left to erase.
    str.erase(0, str.find_first_not_of(' '));
    str.erase(str.find_last_not_of(' ') + 1);
    return str;
}

LRESULT SendItem(HWND hDlg, INT iId, UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageA(hDlg, iId, uMsg, wParam, lParam);
}

// The pointer is good only while the string lives. A temporary passed here lasts until the end of
// the full expression, which covers the SendItem call around it, but the result must not be stored
// for later.
LPARAM Text(const std::string& str) {
    return reinterpret_cast<LPARAM>(str.c_str());
}

// Takes the dialog's own caption as the title of the box. The result matters only for a question,
// where it is IDYES or IDNO.
INT Tell(HWND hDlg, const std::string& strText, bool bYesNo = false) {
    char szTitle[256] = {};
    GetWindowTextA(hDlg, szTitle, sizeof szTitle);
    return FileDialogPrompt(hDlg, szTitle, strText, bYesNo);
}

// A typed pattern takes precedence until OnTypeChoice clears it. Indexing filters needs no check
// because ParseFileFilter returns at least one pair.
const FileFilter& ActiveFilter(const FileDialogRun& run) {
    return run.typedPattern.patterns.empty() ? run.filters[run.iFilter] : run.typedPattern;
}

// Row 0 is the folder shown, followed by the recent folders without that one. OnFolderChoice
// depends on this order to tell a real change from picking the current folder again.
void FillFolderChoice(HWND hDlg, const FileDialogRun& run) {
    SendItem(hDlg, kFolderChoiceId, CB_RESETCONTENT);
    SendItem(hDlg, kFolderChoiceId, CB_ADDSTRING, 0, Text(run.strFolder));
    for (const std::string& strFolder : Recent())
        if (strFolder != run.strFolder)
            SendItem(hDlg, kFolderChoiceId, CB_ADDSTRING, 0, Text(strFolder));
    SendItem(hDlg, kFolderChoiceId, CB_SETCURSEL, 0);
}

// Lists the folder; a folder that is missing or cannot be read is said so and the
// folder shown stays.
bool ShowFolder(HWND hDlg, FileDialogRun& run, const std::string& strFolder) {
    if (!IsFolder(strFolder)) {
        Tell(hDlg, "The folder " + strFolder + " does not exist.");
        // The choice may already display the folder that failed, so it is refilled to show
        // run.strFolder again.
        FillFolderChoice(hDlg, run);
        return false;
    }
    // Listed into a local vector first: if reading fails, run.entries still matches the rows on
    // screen.
    std::vector<FolderEntry> entries;
    std::string strError;
    if (!ListFolder(strFolder, ActiveFilter(run), entries, strError)) {
        Tell(hDlg, "The folder " + strFolder + " cannot be read: " + strError + ".");
        FillFolderChoice(hDlg, run);
        return false;
    }
    run.strFolder = strFolder;
    run.entries = std::move(entries);
    // Only the root equals its own parent, so it gets no "[..]" row and its Up button is disabled.
    run.bParentRow = run.strFolder != ParentOf(run.strFolder);
    SendItem(hDlg, kListId, LB_RESETCONTENT);
    if (run.bParentRow)
        SendItem(hDlg, kListId, LB_ADDSTRING, 0, Text(kParentRow));
    for (const FolderEntry& entry : run.entries)
        SendItem(hDlg, kListId, LB_ADDSTRING, 0,
                 Text(entry.bFolder ? "[" + entry.strName + "]" : entry.strName));
    EnableWindow(GetDlgItem(hDlg, kUpId), run.bParentRow);
    FillFolderChoice(hDlg, run);
    return true;
}

// The entry of a list row; null for the parent row or no row.
const FolderEntry* EntryAt(const FileDialogRun& run, LRESULT iRow) {
    // With a parent row, list row 0 becomes entry -1 and yields null, and row 1 becomes entry 0.
    // Without one, rows and entries share their index. The LB_ERR of an empty selection is
    // negative and also yields null, so callers that must tell it from the parent row test iRow
    // themselves.
    LRESULT iEntry = iRow - (run.bParentRow ? 1 : 0);
    if (iRow < 0 || iEntry < 0 || iEntry >= static_cast<LRESULT>(run.entries.size()))
        return nullptr;
    return &run.entries[static_cast<size_t>(iEntry)];
}

std::string Join(const std::string& strFolder, const std::string& strName) {
    // Joining with an absolute name discards the folder: "/a" with "/b/c" gives "/b/c", while "/a"
    // with "../c" gives "/c". This is how a full path typed into the name field works.
    return Normal(fs::path(strFolder) / strName);
}

std::string WithDefaultExtension(const FileDialogRun& run, const std::string& strPath) {
    LPCSTR pszExt = run.pOfn->lpstrDefExt;
    // An existing file without an extension is taken as named, so it stays reachable. Otherwise
    // "cube" with a default of "obj" becomes "cube.obj", while "cube.stl" is left alone.
    if (!pszExt || !*pszExt || fs::path(strPath).has_extension() || Exists(strPath))
        return strPath;
    return strPath + "." + pszExt;
}

bool Readable(const std::string& strPath, std::string& strError) {
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (!pFile) {
        // errno is read before another library call can change it.
        strError = std::strerror(errno);
        return false;
    }
    std::fclose(pFile);
    return true;
}

// Checks a full path against the flags; ends the dialog when it passes.
void Accept(HWND hDlg, FileDialogRun& run, std::string strPath) {
    // The extension is added first, so that the existence and overwrite checks below look at the
    // path that will be returned.
    strPath = WithDefaultExtension(run, strPath);
    std::string strFolder = ParentOf(strPath);
    DWORD dwFlags = run.pOfn->Flags;
    // Opening needs the folder in every case; saving needs it only when one of the two flags is
    // given.
    bool bFolderMust = !run.bSave || (dwFlags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
    if (bFolderMust && !IsFolder(strFolder)) {
        Tell(hDlg, "The folder " + strFolder + " does not exist.");
        return;
    }
    bool bExists = Exists(strPath);
    std::string strError;
    if (!run.bSave && !bExists && (dwFlags & OFN_FILEMUSTEXIST)) {
        Tell(hDlg, "The file " + strPath + " does not exist.");
        return;
    }
    // A missing file gets here only without OFN_FILEMUSTEXIST. It is then accepted by name, since
    // there is nothing to try reading.
    if (!run.bSave && bExists && !Readable(strPath, strError)) {
        Tell(hDlg, "The file " + strPath + " cannot be read: " + strError + ".");
        return;
    }
    // The order of the tests matters: the question is put only when the first three hold. Any
    // answer but Yes keeps the dialog open with the focus back on the name.
    if (run.bSave && bExists && (dwFlags & OFN_OVERWRITEPROMPT) &&
        Tell(hDlg, strPath + " already exists.\nDo you want to replace it?", true) != IDYES) {
        SetDialogFocus(GetDlgItem(hDlg, kNameId));
        return;
    }
    // Stored before the dialog ends, because WriteResult reads it once the modal call has returned
    // IDOK.
    run.strChosen = strPath;
    EndDialog(hDlg, IDOK);
}

bool HasWildcard(const std::string& str) {
    // Text containing a '/' counts as a path even with '*' or '?' in it, since patterns are
    // matched against bare names.
    return str.find_first_of("*?") != std::string::npos && str.find('/') == std::string::npos;
}

// What is typed wins over the list: a pattern filters the list, a folder is gone into,
// anything else is the file, relative to the folder shown.
void TakeTyped(HWND hDlg, FileDialogRun& run, const std::string& strTyped) {
    if (HasWildcard(strTyped)) {
        // Set before ShowFolder, which lists through ActiveFilter. iFilter is untouched, so the
        // type choice keeps its selection.
        run.typedPattern = FileFilter{strTyped, {strTyped}};
        ShowFolder(hDlg, run, run.strFolder);
        return;
    }
    std::string strPath = Join(run.strFolder, strTyped);
    // strTyped must not be empty, which OnOk ensures. The slash is looked for in the typed text
    // because Join has removed it from strPath. A missing "new/" thus gets ShowFolder's message
    // instead of being accepted as a file called "new".
    if (IsFolder(strPath) || strTyped.back() == '/') {
        // The name is cleared only after the folder was entered; on failure the text stays so it
        // can be corrected.
        if (ShowFolder(hDlg, run, strPath))
            SetDlgItemTextA(hDlg, kNameId, "");
        return;
    }
    Accept(hDlg, run, strPath);
}

void ActivateRow(HWND hDlg, FileDialogRun& run, LRESULT iRow) {
    // Without this, a missing selection would look like the parent row below, since EntryAt gives
    // null for both.
    if (iRow < 0)
        return;
    const FolderEntry* pEntry = EntryAt(run, iRow);
    // Join builds a new string before ShowFolder replaces run.entries, so pEntry is not used after
    // the vector it points into has changed.
    if (!pEntry)
        ShowFolder(hDlg, run, ParentOf(run.strFolder));
    else if (pEntry->bFolder)
        ShowFolder(hDlg, run, Join(run.strFolder, pEntry->strName));
    else
        Accept(hDlg, run, Join(run.strFolder, pEntry->strName));
}

// Enter or the Open/Save button: in the list, its row; else the name typed, or the
// list's row when nothing is typed.
void OnOk(HWND hDlg, FileDialogRun& run) {
    LRESULT iRow = SendItem(hDlg, kListId, LB_GETCURSEL);
    std::string strTyped = TextOf(hDlg, kNameId);
    // The focus decides because selecting a file also copies its name into the name field. Without
    // this test, Enter on a folder row would act on leftover text in that field.
    if (GetFocus() == GetDlgItem(hDlg, kListId) && iRow >= 0)
        ActivateRow(hDlg, run, iRow);
    else if (!strTyped.empty())
        TakeTyped(hDlg, run, strTyped);
    else
        ActivateRow(hDlg, run, iRow);
}

void OnListChange(HWND hDlg, const FileDialogRun& run) {
    const FolderEntry* pEntry = EntryAt(run, SendItem(hDlg, kListId, LB_GETCURSEL));
    // Folder rows leave the name alone, so a name typed for saving survives a walk through the
    // folders.
    if (pEntry && !pEntry->bFolder)
        SetDlgItemTextA(hDlg, kNameId, pEntry->strName.c_str());
}

void OnFolderChoice(HWND hDlg, FileDialogRun& run) {
    LRESULT iItem = SendItem(hDlg, kFolderChoiceId, CB_GETCURSEL);
    char sz[4096] = {};
    // Row 0 is the folder already shown and a negative value means no selection. The length
    // excludes the terminating NUL, so up to 4095 characters fit into sz.
    if (iItem <= 0 || SendItem(hDlg, kFolderChoiceId, CB_GETLBTEXTLEN, WPARAM(iItem)) >=
                          static_cast<LRESULT>(sizeof sz))
        return;
    // The text is copied out because ShowFolder empties and refills this combo box.
    SendItem(hDlg, kFolderChoiceId, CB_GETLBTEXT, WPARAM(iItem), reinterpret_cast<LPARAM>(sz));
    ShowFolder(hDlg, run, sz);
}

void OnTypeChoice(HWND hDlg, FileDialogRun& run) {
    LRESULT iItem = SendItem(hDlg, kTypeId, CB_GETCURSEL);
    if (iItem < 0 || static_cast<size_t>(iItem) >= run.filters.size())
        return;
    run.iFilter = static_cast<size_t>(iItem);
    // A pattern typed earlier would otherwise still win in ActiveFilter and the new type would
    // have no effect.
    run.typedPattern = FileFilter{};
    ShowFolder(hDlg, run, run.strFolder);
}

// The control id and the notification code are tested together, since the controls also send codes
// that need no action here.
void OnCommand(HWND hDlg, FileDialogRun& run, INT iId, WORD wCode) {
    if (iId == IDOK && wCode == BN_CLICKED)
        OnOk(hDlg, run);
    else if (iId == IDCANCEL && wCode == BN_CLICKED)
        EndDialog(hDlg, IDCANCEL);
    else if (iId == kUpId && wCode == BN_CLICKED && run.bParentRow)
        ShowFolder(hDlg, run, ParentOf(run.strFolder));
    else if (iId == kListId && wCode == LBN_DBLCLK)
        ActivateRow(hDlg, run, SendItem(hDlg, kListId, LB_GETCURSEL));
    else if (iId == kListId && wCode == LBN_SELCHANGE)
        OnListChange(hDlg, run);
    else if (iId == kFolderChoiceId && wCode == CBN_SELCHANGE)
        OnFolderChoice(hDlg, run);
    else if (iId == kTypeId && wCode == CBN_SELCHANGE)
        OnTypeChoice(hDlg, run);
}

std::string CurrentFolder() {
    std::error_code ec;
    fs::path path = fs::current_path(ec);
    return ec ? std::string("/") : Normal(path);
}

// The folder and name to start with: the folder of lpstrFile when it names one, else
// lpstrInitialDir, else the current folder; a missing folder falls back to the current.
void StartPlace(const OPENFILENAMEA& ofn, std::string& strFolder, std::string& strName) {
    std::string strFile;
    if (ofn.lpstrFile)
        strFile.assign(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    std::string strBase = ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
    // A relative start folder is resolved against the current one, and an absolute one replaces
    // it. An empty one adds just a trailing '/', which Normal removes, leaving the current folder.
    strBase = Normal(fs::path(CurrentFolder()) / strBase);
    std::string strPath = strFile.empty() ? strBase : Join(strBase, strFile);
    // When lpstrFile names an existing folder the dialog opens inside it with an empty name.
    // Otherwise "sub/cube.obj" opens "sub" with "cube.obj" as the name.
    if (!strFile.empty() && IsFolder(strPath)) {
        strFolder = strPath;
    } else {
        strFolder = strFile.empty() ? strBase : ParentOf(strPath);
        strName = strFile.empty() ? "" : fs::path(strFile).filename().string();
    }
    if (!IsFolder(strFolder))
        strFolder = CurrentFolder();
}

void OnInitDialog(HWND hDlg, FileDialogRun& run) {
    // Must come before the controls are filled: FileDialogProc drops WM_COMMAND while this pointer
    // is null.
    SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&run));
    for (const FileFilter& filter : run.filters)
        SendItem(hDlg, kTypeId, CB_ADDSTRING, 0, Text(filter.strDescription));
    SendItem(hDlg, kTypeId, CB_SETCURSEL, run.iFilter);
    std::string strFolder, strName;
    StartPlace(*run.pOfn, strFolder, strName);
    SetDlgItemTextA(hDlg, kNameId, strName.c_str());
    // Covers a start folder that exists but cannot be listed; StartPlace has only tested that it
    // is there.
    if (!ShowFolder(hDlg, run, strFolder))
        ShowFolder(hDlg, run, CurrentFolder());
    // The name the dialog suggests is selected, so typing replaces it.
    SetDialogFocus(GetDlgItem(hDlg, kNameId));
}

INT_PTR FileDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG) {
        OnInitDialog(hDlg, *reinterpret_cast<FileDialogRun*>(lParam));
        // FALSE tells the dialog manager that the focus has already been set; TRUE would let it
        // move the focus to its default control.
        return FALSE;
    }
    if (uMsg == WM_COMMAND && GetWindowLongPtrA(hDlg, DWLP_USER)) {
        OnCommand(hDlg, RunOf(hDlg), LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

DialogItemTemplate Item(LPCSTR pszClass, const char* pszText, INT iId, DWORD dwStyle, SHORT x,
                        SHORT y, SHORT cx, SHORT cy) {
    return DialogItemTemplate{pszClass, pszText, iId, WS_CHILD | WS_VISIBLE | dwStyle, 0, x,
                              y,        cx,      cy};
}

DialogTemplate FileDialogTemplate(const OPENFILENAMEA& ofn, bool bSave) {
    DialogTemplate dlg;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
    dlg.cx = 280;
    dlg.cy = 186;
    dlg.caption = ofn.lpstrTitle ? ofn.lpstrTitle : bSave ? "Save As" : "Open";
    constexpr DWORD kTab = WS_TABSTOP;
    // The tab order follows the item order. Neither the list box nor the combo boxes may be given
    // a sorting style: list rows map to run.entries by position, row 0 of the folder choice is the
    // folder shown, and rows of the type choice are indices into run.filters.
    dlg.items = {
        Item(WC_STATIC, "Look &in:", -1, SS_LEFT, 7, 8, 42, 10),
        Item(WC_COMBOBOX, "", kFolderChoiceId, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 50, 6, 172,
             150),
        Item(WC_BUTTON, "&Up", kUpId, BS_PUSHBUTTON | kTab, 226, 5, 47, 14),
        Item(WC_LISTBOX, "", kListId,
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | kTab, 7, 24, 266, 118),
        Item(WC_STATIC, "File &name:", -1, SS_LEFT, 7, 151, 46, 10),
        Item(WC_EDIT, "", kNameId, ES_AUTOHSCROLL | WS_BORDER | kTab, 55, 149, 166, 12),
        Item(WC_BUTTON, bSave ? "&Save" : "&Open", IDOK, BS_DEFPUSHBUTTON | kTab, 226, 148, 47, 14),
        Item(WC_STATIC, "Files of &type:", -1, SS_LEFT, 7, 169, 46, 10),
        Item(WC_COMBOBOX, "", kTypeId, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 55, 167, 166, 100),
        Item(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | kTab, 226, 166, 47, 14),
    };
    return dlg;
}

// The chosen path into the caller's record; FNERR_BUFFERTOOSMALL puts the size needed
// in the first two bytes of lpstrFile, as callers of this call expect.
bool WriteResult(OPENFILENAMEA& ofn, const FileDialogRun& run) {
    const std::string& strPath = run.strChosen;
    // The extra character is the terminating NUL: a path of 259 characters needs nMaxFile of at
    // least 260.
    if (strPath.size() + 1 > ofn.nMaxFile) {
        // The size takes two bytes, so a buffer of one character is left untouched. Sizes beyond
        // 16 bits are reported as 0xFFFF.
        if (ofn.nMaxFile >= 2) {
            auto wNeeded = static_cast<WORD>(std::min<size_t>(strPath.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &wNeeded, sizeof wNeeded);
        }
        g_dwLastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(ofn.lpstrFile, strPath.c_str(), strPath.size() + 1);
    // Without a '/' this is npos + 1, which wraps to 0.
    size_t offset = strPath.find_last_of('/') + 1;
    size_t dot = strPath.find_last_of('.');
    ofn.nFileOffset = static_cast<WORD>(std::min<size_t>(offset, 0xFFFF));
    // For "/m/cube.obj" offset is 3 and dot is 7, so nFileExtension is 8. For "/a.b/cube" the last
    // dot lies before the name, so the result is 0.
    ofn.nFileExtension = dot != std::string::npos && dot >= offset
                             ? static_cast<WORD>(std::min<size_t>(dot + 1, 0xFFFF))
                             : 0;
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        std::string strTitle = strPath.substr(offset);
        // A title that does not fit is cut to leave room for the NUL; unlike a short lpstrFile,
        // this is not an error.
        size_t n = std::min<size_t>(strTitle.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, strTitle.c_str(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    ofn.nFilterIndex = static_cast<DWORD>(run.iFilter + 1);
    Remember(ParentOf(strPath));
    return true;
}

BOOL RunFileDialog(LPOPENFILENAMEA lpofn, bool bSave) {
    g_dwLastError = 0;
    // lpofn is tested for null before its size is read, and the other fields are used only after
    // the size matches.
    if (!lpofn || lpofn->lStructSize != sizeof(OPENFILENAMEA)) {
        g_dwLastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!lpofn->lpstrFile || lpofn->nMaxFile == 0) {
        g_dwLastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialogRun run;
    run.pOfn = lpofn;
    run.bSave = bSave;
    run.filters = ParseFileFilter(lpofn->lpstrFilter);
    // nFilterIndex counts from 1. With three pairs, 3 selects index 2, while 0 or 4 leaves the
    // first pair selected.
    if (lpofn->nFilterIndex >= 1 && lpofn->nFilterIndex <= run.filters.size())
        run.iFilter = lpofn->nFilterIndex - 1;
    DialogTemplate dlg = FileDialogTemplate(*lpofn, bSave);
    // Modal, so run and dlg on this stack outlive the window that holds a pointer to run.
    INT_PTR iResult = DialogBoxIndirectParamA(lpofn->hInstance, &dlg, lpofn->hwndOwner,
                                              FileDialogProc, reinterpret_cast<LPARAM>(&run));
    // A result of -1 means the dialog could not be run, which is an error; a cancel returns FALSE
    // below with the error code still 0.
    if (iResult == -1) {
        g_dwLastError = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    if (iResult != IDOK)
        return FALSE;
    return WriteResult(*lpofn, run) ? TRUE : FALSE;
}

} // namespace

} // namespace gyro::win

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return gyro::win::RunFileDialog(lpofn, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return gyro::win::RunFileDialog(lpofn, true);
}

// Reading the code does not clear it; it stays until the next open or save call.
DWORD CommDlgExtendedError() {
    return gyro::win::g_dwLastError;
}

// A reference to the live list, not a snapshot: the next file chosen reorders it and may
// invalidate iterators into it.
const std::vector<std::string>& gyro::RecentFileDialogFolders() {
    return gyro::win::Recent();
}
