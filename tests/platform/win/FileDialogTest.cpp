// The file dialog on the headless screen over a folder tree of its own: the list's
// order and filters, going into folders and up with the mouse and the keyboard, the
// typed path winning over the list, the overwrite question, the messages for what is
// missing or unreadable, Cancel; and the filter and pattern rules it is built on.
#include "WinTestSupport.h"

#include "platform/win/FileDialogFolder.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace gyro::wintest;
namespace fs = std::filesystem;

namespace {

// Description and pattern strings in pairs, each closed by a null. The last \0 together with the
// literal's own terminator forms the empty string that ends the list. nFilterIndex counts the
// pairs from 1: Models is 1, Pictures 2, All files 3.
constexpr char kFilter[] = "Models\0*.obj;*.stl\0Pictures\0*.png\0All files\0*.*\0";

// One byte is enough, since the tests need the files to exist, not to hold a model. The temporary
// stream closes at the end of the statement, so the file is on disk when the function returns.
void Touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

// The dialog is modal, so a test cannot act on it from outside: it hands Run a list of steps that
// look and type while the dialog is up, store what they saw in local variables, and checks these
// after Run has returned. The static helpers find the dialog through the focus and so make sense
// only inside a step.
class FileDialogTest : public WinTest {
protected:
    void SetUp() override {
        hFrame = windows.Create(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 640, 480});
        PaintWith(hFrame, kWhite);
        // ofn keeps a bare pointer to this string's characters, so root must live as long as the
        // dialog runs and must not be changed in between.
        root = dir.Path().string();
        // The entries are made out of order, so a sorted list cannot come from the order of
        // creation. b.STL checks that patterns ignore case, and .hidden.obj matches the Models
        // filter by its ending yet must not be listed.
        fs::create_directory(dir.Path() / "beta");
        fs::create_directory(dir.Path() / "Alpha");
        for (const char* pszName : {"b.STL", "a.obj", "c.png", "notes.txt", ".hidden.obj"})
            Touch(dir.Path() / pszName);
        Touch(dir.Path() / "beta" / "inner.obj");
        // The buffer is input as well as output: what it holds when the dialog opens is taken as
        // the first name. Tests that run the dialog twice empty it again for this reason.
        szFile[0] = '\0';
        ofn.hwndOwner = hFrame;
        ofn.lpstrFilter = kFilter;
        ofn.lpstrFile = szFile;
        ofn.nMaxFile = sizeof szFile;
        ofn.lpstrInitialDir = root.c_str();
    }

    // The steps have to be queued before the call, which returns only once the dialog has closed.
    // The last step must therefore close it, by choosing a file or by cancelling, or the test
    // would hang. The result is TRUE when a file was chosen.
    BOOL Run(bool bSave, std::vector<std::function<void()>> steps) {
        for (auto& step : steps)
            screen.WhenIdle(step);
        return bSave ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    }

    // While a message box is up the focus is in that box, so Dialog and Item then refer to it and
    // not to the file dialog behind it.
    static HWND Dialog() { return GetAncestor(GetFocus(), GA_ROOT); }
    static HWND Item(INT iId) { return GetDlgItem(Dialog(), iId); }
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        HWND hList = Item(gyro::kFileDialogList);
        LRESULT n = SendMessageA(hList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so the array has to be large enough for the
            // longest row, a file name or a folder name in brackets.
            char sz[512] = {};
            SendMessageA(hList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
            rows.push_back(sz);
        }
        return rows;
    }
    static std::string TextOf(HWND hWnd) {
        char sz[1024] = {};
        GetWindowTextA(hWnd, sz, sizeof sz);
        return sz;
    }
    // What the folder choice shows: its selected item.
    static std::string FolderShown() {
        HWND hCombo = Item(gyro::kFileDialogFolderChoice);
        char sz[1024] = {};
        LRESULT i = SendMessageA(hCombo, CB_GETCURSEL, 0, 0);
        SendMessageA(hCombo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    // In screen coordinates, as GetWindowRect gives them and screen.Click takes them.
    static POINT CenterOf(HWND hWnd) {
        RECT rc;
        GetWindowRect(hWnd, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void ClickItem(INT iId) {
        POINT pt = CenterOf(Item(iId));
        screen.Click(pt.x, pt.y);
    }
    POINT RowPoint(INT iRow) {
        HWND hList = Item(gyro::kFileDialogList);
        auto cy = static_cast<INT>(SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
        // The middle of the row, counted from the top of the list, which must not be scrolled.
        // With rows 16 high, row 2 gives y = 2 * 16 + 8 = 40.
        POINT pt{20, iRow * cy + cy / 2};
        ClientToScreen(hList, &pt);
        return pt;
    }
    void ClickRow(INT iRow) { screen.Click(RowPoint(iRow).x, RowPoint(iRow).y); }
    // Two clicks on the same spot with nothing in between, which the list has to take as a double
    // click. Row 0 is the parent row "[..]", so folders and files count from 1.
    void DoubleClickRow(INT iRow) { ClickRow(iRow), ClickRow(iRow); }
    // Replaces the name field's text, typed as a user would, then Enter.
    void TypeName(const std::string& strText) {
        // The click moves the focus to the field from wherever it was; Ctrl+A and Delete then
        // empty it, so a name put there by a click on a row does not mix with the typed one.
        ClickItem(gyro::kFileDialogName);
        screen.KeyDown(VK_CONTROL);
        screen.Key('A');
        screen.KeyUp(VK_CONTROL);
        screen.Key(VK_DELETE);
        screen.Text(strText);
        screen.Key(VK_RETURN);
    }
    // The text of the message or question box that has the focus, or "".
    static std::string PromptShown() {
        // The file dialog itself has no control with this id, so the lookup fails when no box is
        // up and the result is "".
        HWND hText = Item(gyro::kFileDialogPromptText);
        return hText ? TextOf(hText) : std::string();
    }

    gyro::test::TempDir dir;
    std::string root;
    HWND hFrame;
    char szFile[512];
    OPENFILENAMEA ofn;
};

using Names = std::vector<std::string>;

// Input given in a step is handled once the step returns: each step looks at what the
// steps before did, then acts.
TEST_F(FileDialogTest, FoldersComeFirstThenTheFilesOfTheChosenTypeEachSorted) {
    Names models, pictures, all, pattern;
    bool bOpenTitle = false;
    EXPECT_FALSE(Run(false, {[&] {
                                 bOpenTitle = TextOf(Dialog()) == "Open";
                                 models = Rows();
                                 screen.Key(VK_TAB); // the Open button
                                 screen.Key(VK_TAB); // the type choice
                                 // Moves the type choice from Models to Pictures; the next step's
                                 // Down goes on to All files.
                                 screen.Key(VK_DOWN);
                             },
                             [&] {
                                 pictures = Rows();
                                 screen.Key(VK_DOWN);
                             },
                             [&] {
                                 all = Rows();
                                 // A name with wildcards does not close the dialog on Enter but
                                 // replaces the filter. Only a.obj fits: the ? stands for the b.
                                 TypeName("*.o?j");
                             },
                             [&] {
                                 pattern = Rows();
                                 screen.Key(VK_ESCAPE);
                             }}));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "Cancel is no error";
    EXPECT_TRUE(bOpenTitle);
    EXPECT_EQ(models, (Names{"[..]", "[Alpha]", "[beta]", "a.obj", "b.STL"}));
    EXPECT_EQ(pictures, (Names{"[..]", "[Alpha]", "[beta]", "c.png"}));
    EXPECT_EQ(all, (Names{"[..]", "[Alpha]", "[beta]", "a.obj", "b.STL", "c.png", "notes.txt"}));
    EXPECT_EQ(pattern, (Names{"[..]", "[Alpha]", "[beta]", "a.obj"})) << "a typed pattern filters";
    EXPECT_EQ(szFile[0], '\0') << "nothing written on Cancel";
    // The owner is disabled while the modal dialog runs and must take input again afterwards.
    EXPECT_TRUE(IsWindowEnabled(hFrame));
}

TEST_F(FileDialogTest, DoubleClicksAndEnterGoIntoFoldersAndTheParentRowAndUpComeBack) {
    Names inBeta, inAlpha, back, inParent;
    std::string strBetaShown, strParentShown;
    // The rows under the Models filter are 0 [..], 1 [Alpha], 2 [beta], 3 a.obj and 4 b.STL; the
    // numbers in the steps rely on this order.
    ASSERT_TRUE(Run(false, {[&] { DoubleClickRow(2); }, // [beta]
                            [&] {
                                inBeta = Rows();
                                strBetaShown = FolderShown();
                                DoubleClickRow(0); // [..]
                            },
                            [&] {
                                back = Rows();
                                ClickRow(1); // [Alpha], then Enter in the list
                                screen.Key(VK_RETURN);
                            },
                            [&] {
                                inAlpha = Rows();
                                // Two clicks in quick succession must both count: the first leads
                                // from Alpha to the root folder, the second to its parent.
                                ClickItem(gyro::kFileDialogUp);
                                ClickItem(gyro::kFileDialogUp);
                            },
                            [&] {
                                strParentShown = FolderShown();
                                inParent = Rows();
                                TypeName(dir.Path().filename().string()); // back by name
                            },
                            [&] { DoubleClickRow(3); }})); // a.obj
    EXPECT_EQ(inBeta, (Names{"[..]", "inner.obj"}));
    EXPECT_EQ(strBetaShown, root + "/beta");
    EXPECT_EQ(back, (Names{"[..]", "[Alpha]", "[beta]", "a.obj", "b.STL"}));
    EXPECT_EQ(inAlpha, (Names{"[..]"}));
    EXPECT_EQ(strParentShown, dir.Path().parent_path().string());
    // Only looks for the one folder, because the parent directory may hold entries that are not
    // the test's own.
    EXPECT_NE(
        std::find(inParent.begin(), inParent.end(), "[" + dir.Path().filename().string() + "]"),
        inParent.end());
    EXPECT_EQ(std::string(szFile), root + "/a.obj");
    // The offsets count from the start of szFile: the name follows the folder and one slash, hence
    // size + 1, and the extension starts behind the dot.
    EXPECT_EQ(ofn.nFileOffset, root.size() + 1);
    EXPECT_EQ(std::string(szFile + ofn.nFileExtension), "obj");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, ATypedPathWinsOverTheListAndARecentFolderIsOfferedNextTime) {
    std::string strNamed;
    ASSERT_TRUE(Run(false, {[&] { ClickRow(4); }, // b.STL: its name goes into the field
                            [&] {
                                strNamed = TextOf(Item(gyro::kFileDialogName));
                                // The row stays chosen while "beta" is typed, so opening a.obj
                                // here would show that the list had won.
                                ClickRow(3);      // a.obj, then a folder typed over it
                                TypeName("beta"); // relative to the folder shown
                            },
                            [&] { TypeName("inner.obj"); }}));
    EXPECT_EQ(strNamed, "b.STL");
    EXPECT_EQ(std::string(szFile), root + "/beta/inner.obj");
    // Stops the test before front() is called on an empty list.
    ASSERT_FALSE(gyro::RecentFileDialogFolders().empty());
    EXPECT_EQ(gyro::RecentFileDialogFolders().front(), root + "/beta");

    // An absolute path typed, under the filter chosen last time.
    szFile[0] = '\0';
    // notes.txt does not belong to Models, so the run goes under All files. The value stays in ofn
    // for the third run too, whose list therefore shows c.png and notes.txt as well.
    ofn.nFilterIndex = 3;
    ASSERT_TRUE(Run(false, {[&] { TypeName(root + "/notes.txt"); }}));
    EXPECT_EQ(std::string(szFile), root + "/notes.txt");
    EXPECT_EQ(ofn.nFilterIndex, 3u);

    // Starting elsewhere, the folder choice offers the latest folders a file came from.
    szFile[0] = '\0';
    std::string strDeep = (dir.Path() / "Alpha" / "deep").string();
    fs::create_directory(strDeep);
    // Only the pointer is stored; strDeep has to outlive the Run below.
    ofn.lpstrInitialDir = strDeep.c_str();
    Names recent;
    std::string strStart;
    EXPECT_FALSE(Run(false, {[&] {
                                 strStart = FolderShown();
                                 ClickItem(gyro::kFileDialogFolderChoice); // drops its list
                             },
                             [&] {
                                 // Goes from the current folder to the entry after it; Enter then
                                 // takes it and closes the dropped list, not the dialog.
                                 screen.Key(VK_DOWN); // root, where notes.txt came from
                                 screen.Key(VK_RETURN);
                             },
                             [&] {
                                 recent = Rows();
                                 screen.Key(VK_ESCAPE);
                             }}));
    EXPECT_EQ(strStart, strDeep);
    EXPECT_EQ(recent, (Names{"[..]", "[Alpha]", "[beta]", "a.obj", "b.STL", "c.png", "notes.txt"}));
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirstAndNoKeepsTheDialog) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // Given without the dot. "a" becomes a.obj, which exists and so raises the question; "fresh"
    // becomes fresh.obj, which does not.
    ofn.lpstrDefExt = "obj";
    std::string strAsked, strAskedAgain;
    bool bStillOpen = false;
    ASSERT_TRUE(Run(true, {[&] { TypeName("a"); }, // a.obj with the default extension
                           [&] {
                               strAsked = PromptShown();
                               screen.Text("n"); // the No button's mnemonic
                           },
                           [&] {
                               // Seeing this title also shows that the focus went back to the
                               // dialog, since Dialog follows the focus.
                               bStillOpen = TextOf(Dialog()) == "Save As";
                               TypeName("a.obj");
                           },
                           [&] {
                               strAskedAgain = PromptShown();
                               screen.Key(VK_RETURN); // Yes
                           }}));
    EXPECT_EQ(strAsked, root + "/a.obj already exists.\nDo you want to replace it?");
    EXPECT_TRUE(bStillOpen) << "No returns to the dialog";
    EXPECT_EQ(strAskedAgain, strAsked);
    EXPECT_EQ(std::string(szFile), root + "/a.obj");

    szFile[0] = '\0';
    ASSERT_TRUE(Run(true, {[&] { TypeName("fresh"); }})); // no such file: no question
    EXPECT_EQ(std::string(szFile), root + "/fresh.obj");
}

// A file no one may read: one of the test's own with no permissions, or for root, whom
// permissions do not hold, a write-only kernel setting when there is one.
std::string UnreadableFile(const std::string& strFolder) {
    std::string strLocked = strFolder + "/locked.obj";
    Touch(strLocked);
    // Takes away all permissions. An ordinary user then gets EACCES, while root can still open the
    // file and the loop goes on to the second path.
    chmod(strLocked.c_str(), 0);
    for (const std::string& strPath : {strLocked, std::string("/proc/sys/vm/compact_memory")}) {
        std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
        // Only EACCES counts. A path that does not exist fails with ENOENT and would lead to the
        // message for a missing file instead.
        if (!pFile && errno == EACCES)
            return strPath;
        if (pFile)
            std::fclose(pFile);
    }
    // Neither file refused to open, so there is nothing to test with; the caller then leaves out
    // that step and its check.
    return "";
}

TEST_F(FileDialogTest, AMissingFolderOrFileOrAnUnreadableFileIsSaidAndTheDialogStays) {
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    std::string strUnreadable = UnreadableFile(root);
    std::vector<std::string> said;
    // Follows a TypeName step in the list: it reads the box and closes it with Enter. Without it
    // the next name would be typed while the box still has the focus.
    auto note = [&] { said.push_back(PromptShown()), screen.Key(VK_RETURN); };
    // The first name lacks both folder and file, and the folder is the one reported. The third
    // ends in a slash and so names a folder; the message shows it without the slash.
    std::vector<std::function<void()>> steps = {[&] { TypeName("nowhere/x.obj"); },    note,
                                                [&] { TypeName("missing.obj"); },      note,
                                                [&] { TypeName(root + "/nowhere/"); }, note};
    if (!strUnreadable.empty()) {
        steps.push_back([&] { TypeName(strUnreadable); });
        steps.push_back(note);
    }
    steps.push_back([&] { ClickItem(IDCANCEL); });
    ASSERT_FALSE(Run(false, steps));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Guards the indexing below: a box that was missed or came twice ends the test here.
    ASSERT_EQ(said.size(), strUnreadable.empty() ? 3u : 4u);
    EXPECT_EQ(said[0], "The folder " + root + "/nowhere does not exist.");
    EXPECT_EQ(said[1], "The file " + root + "/missing.obj does not exist.");
    EXPECT_EQ(said[2], "The folder " + root + "/nowhere does not exist.");
    if (!strUnreadable.empty()) {
        EXPECT_EQ(said[3], "The file " + strUnreadable + " cannot be read: Permission denied.");
    }
}

TEST_F(FileDialogTest, BadRecordsAndTooSmallBuffersAreErrorsWithoutADialog) {
    // Does not match the size of the structure, so the call must fail at once. No steps are queued
    // for this and the next call; if a dialog did open, nothing would close it.
    ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    ofn.lStructSize = sizeof ofn;
    ofn.nMaxFile = 0;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);

    // This time the dialog does run and a file is chosen, but its full path does not fit, so the
    // call fails after the dialog has closed.
    ofn.nMaxFile = 8;
    EXPECT_FALSE(Run(false, {[&] { TypeName("a.obj"); }}));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD wNeeded = 0;
    // On FNERR_BUFFERTOOSMALL the first two bytes of the buffer hold the size needed and not text.
    // Copying them avoids reading a WORD through a char array.
    std::memcpy(&wNeeded, szFile, sizeof wNeeded);
    // "/a.obj" adds 6 characters to the folder and the terminator one more, which makes 7.
    EXPECT_EQ(wNeeded, root.size() + 7);
}

// GYRO_FILE_DIALOG_PNG=examples/file-dialog.png writes the README's picture.
TEST_F(FileDialogTest, TheDialogLooksLikeOneAndItsPictureCanBeWritten) {
    for (const char* pszName : {"bunny.ply", "gear.stl", "teapot.obj", "duck.glb", "room.3mf",
                                "spider.obj", "wheel.stl", "cube.off", "lamp.dae", "tree.fbx"})
        Touch(dir.Path() / pszName);
    fs::create_directory(dir.Path() / "scans");
    // Without the environment variable the picture goes into the temporary folder, so a normal run
    // leaves the source tree alone.
    std::string strPng = dir.File("file-dialog.png");
    if (const char* pszOut = std::getenv("GYRO_FILE_DIALOG_PNG"))
        strPng = pszOut;
    ofn.lpstrFilter = "3D models (*.obj;*.stl;*.ply;*.off;*.glb;*.3mf;*.dae;*.fbx)\0"
                      "*.obj;*.stl;*.ply;*.off;*.glb;*.3mf;*.dae;*.fbx\0All files\0*.*\0";
    ofn.lpstrTitle = "Open a model";
    bool bSaved = false;
    COLORREF crList = 0, crSelected = 0, crFace = 0;
    // Rows 0 to 3 are [..] and the folders Alpha, beta and scans. The files follow from row 4:
    // a.obj, b.STL, bunny.ply, cube.off, duck.glb, gear.stl, then lamp.dae as row 10. Adding a
    // file or folder above shifts these numbers.
    EXPECT_FALSE(Run(false, {[&] { ClickRow(10); }, // lamp.dae
                             [&] {
                                 // Painting has to be finished first, or the picture and the
                                 // pixels read below could still show the list without its
                                 // selection.
                                 screen.Flush();
                                 HWND hDlg = Dialog();
                                 bSaved = screen.SaveWindowPng(hDlg, strPng.c_str());
                                 RECT rcDlg;
                                 GetWindowRect(hDlg, &rcDlg);
                                 // Row 14 is tree.fbx, which is not selected. 150 pixels to the
                                 // right of the row's click point lies behind the short name, so
                                 // the background is read and not the text.
                                 crList = At(RowPoint(14).x + 150, RowPoint(14).y);
                                 crSelected = At(RowPoint(10).x + 150, RowPoint(10).y);
                                 crFace = At(rcDlg.left + 6, rcDlg.bottom - 8);
                                 screen.Key(VK_ESCAPE);
                             }}));
    EXPECT_TRUE(bSaved);
    EXPECT_GT(fs::file_size(strPng), 1000u);
    EXPECT_EQ(crList, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(crSelected, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(crFace, GetSysColor(COLOR_BTNFACE));
}

TEST(FileFilterTest, PairsAndPatterns) {
    std::vector<gyro::win::FileFilter> filters =
        gyro::win::ParseFileFilter("Models\0*.obj; *.stl\0Empty\0\0");
    ASSERT_EQ(filters.size(), 1u) << "a pair without patterns is dropped";
    EXPECT_EQ(filters[0].strDescription, "Models");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.obj", "*.stl"}));
    // No filter at all yields one entry that matches every name, so a caller has something to
    // choose. at(0) throws on an empty result where [0] would be undefined.
    EXPECT_EQ(gyro::win::ParseFileFilter(nullptr).at(0).patterns, (std::vector<std::string>{"*"}));

    struct Case {
        const char* pszName;
        const char* pszPattern;
        bool bMatches;
    };
    // A pattern must cover the whole name, so "*.stl" refuses "box.stl.bak". "*.*" also takes
    // names without a dot. For "abcabd" against "*ab?" the first "ab" is a false start: after it ?
    // takes the c and "abd" is left over, so the star has to grow to "abc" before the rest fits.
    for (const Case& c : {Case{"BOX.STL", "*.stl", true}, Case{"box.stl.bak", "*.stl", false},
                          Case{"README", "*.*", true}, Case{"a.gltf", "*.glt?", true},
                          Case{"a.glb", "*.glt?", false}, Case{"abcabd", "*ab?", true},
                          Case{"model", "m*l", true}, Case{"", "*", true}, Case{"x", "", false}})
        EXPECT_EQ(gyro::win::MatchesPattern(c.pszName, c.pszPattern), c.bMatches)
            << c.pszName << " against " << c.pszPattern;
}

} // namespace
