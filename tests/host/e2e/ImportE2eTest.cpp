// Opening and writing files in the viewer: a file with nothing to draw is refused in
// plain words with the reader's as a detail line, an exporter's PLY opens, a failed
// write says why, and in a real window the progress bar's Cancel ends an open of a
// large model and leaves the model that was shown.
#include "E2eFixture.h"
#include "XvfbServer.h"

#include "host/app/Popups.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace gyro::test {
namespace {

std::string Write(const TempDir& dir, const std::string& strName, const std::string& strText) {
    std::string strPath = dir.File(strName);
    std::ofstream(strPath, std::ios::binary) << strText;
    return strPath;
}

class FilesTest : public ViewerTest {
protected:
    void SetUp() override { StartOnBox({0, 0, 0}); }

    // The message the viewer gave for the last step, which must have failed.
    std::string RefusalOf(const std::function<bool()>& fnStep) {
        std::size_t messages = m_pViewer->Messages().size();
        EXPECT_FALSE(fnStep());
        EXPECT_EQ(m_pViewer->Messages().size(), messages + 1);
        return m_pViewer->Messages().empty() ? "" : m_pViewer->Messages().back();
    }
};

// Corners in a line once opened into an empty view without a word.
TEST_F(FilesTest, AModelWithNothingToDrawIsRefusedInPlainWordsWithTheDetailBelow) {
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    std::string strFlat =
        Write(m_dir, "flat.off", "OFF\n3 1 0\n0.1 0.2 0.3\n0.2 0.3 0.4\n0.3 0.4 0.5\n3 0 1 2\n");
    EXPECT_EQ(RefusalOf([&] { return m_pViewer->OpenModel(strFlat, false); }),
              "cannot read " + strFlat +
                  ": the file holds no surfaces\nits 1 triangle has no area");
    std::string strNotes = Write(m_dir, "notes.ply", "These are not the triangles.\n");
    std::string strMessage = RefusalOf([&] { return m_pViewer->OpenModel(strNotes, false); });
    EXPECT_EQ(strMessage.substr(0, strMessage.find('\n')),
              "cannot read " + strNotes + ": the file is not a model in PLY format");
    EXPECT_NE(strMessage.find('\n'), std::string::npos) << "the reader's words below";
    EXPECT_EQ(m_pViewer->Scene(), pBefore);
    char szStatus[512] = {};
    GetWindowTextA(m_pViewer->Window().StatusBar(), szStatus, sizeof szStatus);
    EXPECT_EQ(szStatus, strMessage.substr(0, strMessage.find('\n')));
}

// A Blender export, whose header names its maker on a line of its own, was refused.
TEST_F(FilesTest, APlyWhoseHeaderNamesItsExporterOpens) {
    std::string strPath =
        Write(m_dir, "blender.ply",
              "ply\nformat ascii 1.0\nCreated by Blender3D 247 - www.blender.org, source file: \n"
              "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
              "element face 1\nproperty list uchar uint vertex_indices\nend_header\n"
              "0 0 0\n4 0 0\n0 4 0\n3 0 1 2\n");
    ASSERT_TRUE(m_pViewer->OpenModel(strPath, false)) << m_pViewer->Messages().back();
    EXPECT_EQ(m_pViewer->Scene()->TriangleCount(), 1u);
    EXPECT_NEAR(m_pViewer->Scene()->VisibleBounds()->max.x, 4, 1e-6);
}

// Tests run as root, whom permissions do not stop: the paths and the device do.
TEST_F(FilesTest, AFailedWriteSaysWhy) {
    std::ofstream(m_dir.File("notes.txt")) << "a file, not a folder";
    std::string strMissing = m_dir.File("no/view.png");
    EXPECT_EQ(RefusalOf([&] { return m_pViewer->SaveFrame(strMissing); }),
              "cannot write " + strMissing + ": the folder " + m_dir.File("no") +
                  " does not exist");
    std::string strThroughFile = m_dir.File("notes.txt/view.camera");
    EXPECT_EQ(RefusalOf([&] { return m_pViewer->SaveCamera(strThroughFile); }),
              "cannot write " + strThroughFile + ": a part of the path is a file, not a folder");
    EXPECT_EQ(RefusalOf([&] { return m_pViewer->SaveSession("/dev/full"); }),
              "cannot write /dev/full: the disk is full");
    EXPECT_EQ(RefusalOf([&] { return m_pViewer->SaveWindow("/dev/full"); }),
              "cannot write /dev/full: the disk is full");
}

// A wavy sphere of about a million triangles as OBJ (37 MB), which takes the importer
// longer than the half second after which the progress bar shows.
void WriteLargeObj(const std::string& strPath) {
    constexpr int kSide = 708;
    std::FILE* pFile = std::fopen(strPath.c_str(), "w");
    ASSERT_TRUE(pFile);
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            double th = M_PI * (i + 0.5) / kSide, ph = 2 * M_PI * j / kSide;
            double r = 1 + 0.05 * std::sin(7 * th) * std::cos(5 * ph);
            std::fprintf(pFile, "v %.6f %.6f %.6f\n", r * std::sin(th) * std::cos(ph),
                         r * std::cos(th), r * std::sin(th) * std::sin(ph));
        }
    for (int i = 0; i + 1 < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            int a = i * kSide + j + 1, b = i * kSide + (j + 1) % kSide + 1;
            std::fprintf(pFile, "f %d %d %d\nf %d %d %d\n", a, a + kSide, b, b, a + kSide,
                         b + kSide);
        }
    std::fclose(pFile);
}

// What the timer sees of the viewer's dialog while an open runs.
struct DialogWatch {
    Display* pDisplay = nullptr;
    WPARAM key = 0; // pressed on the dialog at its second tick
    int iTicksShown = 0;
    HWND hDialog;
    FrameImage shown; // the dialog at that tick
    RECT rcText{};    // a message box's text, in the dialog's window
};
DialogWatch* g_pWatch = nullptr;

// The viewer's message box and progress dialog are dialogs; the key goes to the control
// with the focus, through the dialog's keyboard handling.
void WatchDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND hFocus = GetFocus();
    HWND hDialog = GetAncestor(hFocus, GA_ROOT);
    char szClass[64] = {};
    GetClassNameA(hDialog, szClass, sizeof szClass);
    if (std::string(szClass) != WC_DIALOG)
        return;
    if (++g_pWatch->iTicksShown != 2)
        return;
    g_pWatch->hDialog = hDialog;
    g_pWatch->pDisplay->ReadWindow(hDialog, g_pWatch->shown);
    if (HWND hText = GetDlgItem(hDialog, 0xFFFF)) {
        GetWindowRect(hText, &g_pWatch->rcText);
        RECT rcDialog;
        GetWindowRect(hDialog, &rcDialog);
        RECT& rc = g_pWatch->rcText;
        rc = RECT{rc.left - rcDialog.left, rc.top - rcDialog.top, rc.right - rcDialog.left,
                  rc.bottom - rcDialog.top};
    }
    PostMessageA(hFocus, WM_KEYDOWN, g_pWatch->key, 0);
}

class WindowFilesTest : public WindowViewerTest {
protected:
    void SetUp() override {
        WindowViewerTest::SetUp();
        for (int i = 0; m_pViewer && i < 10; ++i)
            gyro::PumpMessages();
    }
    void TearDown() override {
        g_pWatch = nullptr;
        WindowViewerTest::TearDown();
    }

    // Opens the model while a timer watches for the dialog and presses the key on it.
    bool OpenWatched(const std::string& strPath, DialogWatch& watch) {
        g_pWatch = &watch;
        SetTimer(m_pViewer->Frame(), 77, 50, WatchDialog);
        bool bOpened = m_pViewer->OpenModel(strPath, false);
        KillTimer(m_pViewer->Frame(), 77);
        return bOpened;
    }
};

TEST_F(WindowFilesTest, CancelInTheProgressBarEndsTheOpenAndTheModelShownStays) {
    std::string strPath = m_dir.File("large.obj");
    WriteLargeObj(strPath);
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    DialogWatch watch{m_pDisplay.get(), VK_ESCAPE};
    EXPECT_FALSE(OpenWatched(strPath, watch));
    EXPECT_GE(watch.iTicksShown, 2) << "the progress bar showed, and Escape was pressed on it";
    EXPECT_EQ(m_pViewer->Scene(), pBefore);
    char szStatus[512] = {};
    GetWindowTextA(m_pViewer->Window().StatusBar(), szStatus, sizeof szStatus);
    EXPECT_EQ(std::string(szStatus), "Opening " + strPath + " was cancelled");
}

// Bands of rows with text in them, inside the rectangle (beside the icon).
int TextBands(const FrameImage& image, const RECT& rc) {
    int iBands = 0;
    bool bInBand = false;
    for (INT y = std::max<INT>(rc.top, 0); y < std::min<INT>(rc.bottom, image.cy); ++y) {
        bool bText = false;
        for (INT x = std::max<INT>(rc.left, 0); x < std::min<INT>(rc.right, image.cx) && !bText;
             ++x)
            bText = (image.At(x, y) & 0xFF) < 80;
        iBands += bText && !bInBand;
        bInBand = bText;
    }
    return iBands;
}

// The message wraps to the box's width and keeps the detail on a line below it; a
// message box once showed one line, cut at its edge.
TEST_F(WindowFilesTest, TheMessageBoxShowsTheWholeMessageAndTheDetailLine) {
    std::filesystem::create_directory(m_dir.File("a-folder-whose-name-is-rather-long"));
    std::string strPath = m_dir.File("a-folder-whose-name-is-rather-long/flat.off");
    std::ofstream(strPath) << "OFF\n3 1 0\n0.1 0.2 0.3\n0.2 0.3 0.4\n0.3 0.4 0.5\n3 0 1 2\n";
    DialogWatch watch{m_pDisplay.get(), VK_RETURN};
    EXPECT_FALSE(OpenWatched(strPath, watch));
    ASSERT_GE(watch.iTicksShown, 2) << "the message showed and was accepted";
    EXPECT_GE(TextBands(watch.shown, watch.rcText), 3) << "two lines of the message and the detail";
    int iSaturated = 0;
    for (std::uint32_t px : watch.shown.pixels) {
        int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        iSaturated += std::max({r, g, b}) > 160 && r + g + b - std::max({r, g, b}) < 60;
    }
    EXPECT_GT(iSaturated, 300) << "the error icon";
    EXPECT_FALSE(IsWindow(watch.hDialog)) << "Enter closed the box";
}

} // namespace
} // namespace gyro::test
