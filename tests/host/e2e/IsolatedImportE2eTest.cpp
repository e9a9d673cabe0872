// The viewer reads models in a worker process: a worker that crashes, takes all memory,
// works for ever or sends damaged data is refused with the reason, and the model shown
// before stays with its camera, headless and in a real window; headless, a model the
// reader fails on at start stops the run with the reason.
#include "E2eFixture.h"
#include "XvfbServer.h"

#include "host/app/Popups.h"
#include "host/scene/IsolatedImport.h"
#include "platform/registry/Registry.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace gyro::test {
namespace {

// Opens models that make the import worker fail in a viewer that already shows a box, then checks
// that the scene pointer and camera are those taken before. Some tests install a substitute worker
// that takes its misbehaviour from the text of the model file; the others send malformed PLY and
// OFF bytes through the default worker. The import settings are shared by the whole process, so a
// scope object installs the substitute and restores the default. In a real window the refusal
// waits in a message box inside OpenModel, so a timer must already be running to close it.
constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

struct Failure {
    const char* mode; // the misbehaving worker's, as the model file says
    // Goes between the brackets at the end of the refusal, which is compared as a whole, so the
    // wording must match exactly.
    const char* how;
    WorkerLimits limits;
};

// The first limit is in bytes: 512 * 1048576 = 536870912. In the spin row the second limit is the
// 1 s its message reports, and the third stays at 600 so that it is not reached first.
const Failure kFailures[] = {
    {"crash", "crashed with signal 11", {512 * kMiB, 60, 60}},
    {"allocate", "ran out of memory", {512 * kMiB, 60, 60}},
    {"spin", "took longer than 1 s", {512 * kMiB, 1, 600}},
    {"damage index", "sent damaged data", {512 * kMiB, 60, 60}},
};

// The worker that misbehaves as its model file says, and reads other files as
// gyroview-import does.
void UseMisbehavingWorker(const WorkerLimits& limits) {
    SetImportIsolation({GYRO_TEST_IMPORT_WORKER, limits, false});
}

// The misbehaving worker for as long as it lives, the viewer's own after.
struct MisbehavingWorkerScope {
    MisbehavingWorkerScope() { UseMisbehavingWorker(kFailures[0].limits); }
    // Runs also when an ASSERT returns from the test early, so the substitute cannot leak into the
    // tests that follow.
    ~MisbehavingWorkerScope() { SetImportIsolation({}); }
};

// Compares without a tolerance: a refused open must not touch the camera, so even a refit that
// lands almost in the same place counts as a change.
void ExpectSameCamera(const Camera& actual, const Camera& expected) {
    EXPECT_EQ(actual.eye, expected.eye);
    EXPECT_EQ(actual.target, expected.target);
    EXPECT_EQ(actual.up, expected.up);
    EXPECT_EQ(actual.fovYDegrees, expected.fovYDegrees);
}

class IsolatedOpenTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({3, 4, 10}, {0.5, 0, 0});
    }
    // As a member it is constructed before SetUp runs, so the substitute worker is installed
    // before StartOnBox.
    MisbehavingWorkerScope m_worker;
};

TEST_F(IsolatedOpenTest, AReaderThatFailsLeavesTheModelAndItsCamera) {
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    Camera before = Cam();
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.mode);
        // Without a memory limit nothing would stop this worker from allocating, so the row is
        // left out.
        if (std::string(f.mode) == "allocate" && !IsMemoryLimitApplied())
            continue;
        UseMisbehavingWorker(f.limits);
        std::string strPath = m_dir.File("hostile.obj");
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the mode is alone and complete on disk before the open starts.
        std::ofstream(strPath) << f.mode;
        std::size_t messages = m_pViewer->Messages().size();
        Run("open hostile.obj\n", false);
        ASSERT_EQ(m_pViewer->Messages().size(), messages + 1);
        EXPECT_EQ(m_pViewer->Messages().back(),
                  "cannot read " + strPath + ": the file made the reader fail (" + f.how + ")");
        // Compares addresses, so an equal scene read again would fail too. Holding pBefore keeps
        // the old scene alive, and its address cannot be reused by a new one.
        EXPECT_EQ(m_pViewer->Scene(), pBefore);
        ExpectSameCamera(Cam(), before);
    }
    // The viewer reads the next model as ever.
    WriteBoxStl(m_dir.File("far.stl"), {100, 0, 0}, {1, 1, 1});
    Run("open far.stl\n");
    EXPECT_NE(m_pViewer->Scene(), pBefore);
    ExpectNear(Cam().target, {100, 0, 0}, 1e-9);
}

TEST(IsolatedStartTest, AHeadlessRunStopsWithTheReasonWhenTheReaderFailsOnItsModel) {
    TempDir dir;
    RegSetDatabasePath(dir.File("registry.db").c_str());
    MisbehavingWorkerScope worker;
    std::string strModel = dir.File("hostile.obj");
    std::ofstream(strModel) << "crash";
    std::unique_ptr<Display> pDisplay = CreateHeadlessDisplay({1280, 1024});
    std::string strError;
    std::unique_ptr<Viewer> pViewer =
        Viewer::Create(*pDisplay, ViewerOptions{{400, 300}, strModel, false}, strError);
    EXPECT_FALSE(pViewer);
    EXPECT_EQ(strError, "cannot read " + strModel +
                            ": the file made the reader fail (crashed with signal 11)");
    // The checks above do not return on failure, so this is reached either way, while the folder
    // with the database still exists.
    RegSetDatabasePath(nullptr);
}

// Presses OK on the message box that holds the focus, as a person reading it would.
int g_iBoxesClosed = 0;
// Runs from whichever message loop dispatches the timer, including the message box's own. The
// focus is usually on a control inside the box, so the class is checked on its root window; the
// viewer's frame is not a dialog and gets no Return key.
void CloseTheBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND hFocus = GetFocus();
    HWND hBox = hFocus ? GetAncestor(hFocus, GA_ROOT) : HWND();
    char szClass[64] = {};
    if (hBox && GetClassNameA(hBox, szClass, sizeof(szClass)) &&
        std::string(szClass) == WC_DIALOG) {
        ++g_iBoxesClosed;
        PostMessageA(hFocus, WM_KEYDOWN, VK_RETURN, 0);
    }
}

TEST(IsolatedWindowTest, InARealWindowTheModelAndItsCameraStayOnTheScreen) {
    XvfbServer xvfb;
    GYRO_START_XVFB(xvfb);
    TempDir dir;
    RegSetDatabasePath(dir.File("registry.db").c_str());
    MisbehavingWorkerScope worker;
    std::string strError;
    std::unique_ptr<Display> pDisplay = CreateWindowDisplay(strError);
    ASSERT_TRUE(pDisplay) << strError;
    WriteBoxStl(dir.File("box.stl"), {0, 0, 0}, {1, 1, 1});
    std::unique_ptr<Viewer> pViewer =
        Viewer::Create(*pDisplay, ViewerOptions{{400, 300}, dir.File("box.stl"), false}, strError);
    ASSERT_TRUE(pViewer) << strError;
    // Dispatches messages until iFrames frames are drawn in total or 10 s have passed, and returns
    // false on the timeout. The body runs before the first test, so a count already reached still
    // gets one pass.
    auto pump = [&pViewer](int iFrames) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            gyro::PumpMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (pViewer->FramesDrawn() < iFrames && std::chrono::steady_clock::now() < deadline);
        return pViewer->FramesDrawn() >= iFrames;
    };
    // Reads only the view's part of the frame, row by row with right and bottom excluded. A view
    // of another size gives a vector of another length, so it fails the comparison as well.
    auto viewPixels = [&] {
        FrameImage window;
        EXPECT_TRUE(pDisplay->ReadWindow(pViewer->Frame(), window));
        RECT rc = pViewer->Window().ViewRectInFrame();
        std::vector<std::uint32_t> pixels;
        for (LONG y = rc.top; y < rc.bottom; ++y)
            for (LONG x = rc.left; x < rc.right; ++x)
                pixels.push_back(window.At(x, y));
        return pixels;
    };
    ASSERT_TRUE(pump(1));
    std::shared_ptr<const Scene> pBefore = pViewer->Scene();
    Camera before = pViewer->Camera();
    std::vector<std::uint32_t> shown = viewPixels();
    g_iBoxesClosed = 0;
    // Without a window the id passed in is ignored, so the returned one must be kept for
    // KillTimer.
    UINT_PTR idTimer = SetTimer(HWND(), 0, 20, CloseTheBox);
    for (const char* mode : {"crash", "damage index"}) {
        SCOPED_TRACE(mode);
        std::string strPath = dir.File("hostile.obj");
        std::ofstream(strPath) << mode;
        EXPECT_FALSE(pViewer->OpenModel(strPath, false));
        ASSERT_FALSE(pViewer->Messages().empty());
        EXPECT_NE(pViewer->Messages().back().find("the file made the reader fail"),
                  std::string::npos)
            << pViewer->Messages().back();
        EXPECT_EQ(pViewer->Scene(), pBefore);
        ExpectSameCamera(pViewer->Camera(), before);
    }
    KillTimer(HWND(), idTimer);
    EXPECT_EQ(g_iBoxesClosed, 2) << "each refusal was shown in a box";
    // The count is already reached, so this makes a single pass over messages still queued before
    // the pixels are read.
    pump(pViewer->FramesDrawn());
    EXPECT_TRUE(IsWindowVisible(pViewer->Frame()));
    EXPECT_EQ(viewPixels(), shown) << "the model, seen from the same camera";
    // The viewer was created on the display, so it has to go first.
    pViewer.reset();
    pDisplay.reset();
    RegSetDatabasePath(nullptr);
}

// Small files that once hung, crashed or exhausted the viewer when it read models itself
// (the importer library's own faults among them), through the real worker: each is
// refused with a message, and the model shown before stays with its camera.
struct HostileFile {
    const char* name;
    std::string bytes;
};

std::vector<HostileFile> HostileFiles() {
    const std::string kVertices = "element vertex 3\nproperty float x\nproperty float y\n"
                                  "property float z\n";
    // Several headers promise far more than the file holds: comment-header.off declares 100000000
    // vertices and as many faces in 41 bytes.
    return {
        {"capital-magic.ply",
         "Ply\nformat ascii 1.0\n" + kVertices +
             "element face 100000000\nproperty list uchar int vertex_indices\n"},
        {"nul-first.ply", std::string("\0\nply\nformat ascii 1.0\n", 22) + kVertices +
                              "element face 400000000\nproperty list uchar int vertex_indices\n"
                              "end_header\n"},
        {"vertex-twice.ply", "ply\nformat ascii 1.0\n" + kVertices + kVertices +
                                 "element face 1\nproperty list uchar int vertex_indices\n"
                                 "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"long-number.ply", "ply\nformat ascii 1.0\n" + kVertices +
                                "element face 1\nproperty list uchar int vertex_indices\n"
                                "end_header\n0 0 0\n1 0 0\n111111111111111111119 1 0\n3 0 1 2\n"},
        {"glued-comment.off", "OFF\n400000000# vertices\n3 1 0\n"},
        {"no-keyword.off", "3 100000000 0\n0 0 0\n1 0 0\n0 1 0\n"},
        {"comment-header.off", "OFF\n# made by hand\n100000000 100000000 0\n"},
        // The OFF reader itself crashes on a face it drops followed by more bytes.
        {"dropped-face.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n0\n "},
        {"crashing-reader.off",
         "OFF\n# a seed\n3 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0FF\n# a seed\n32 3\xe0"},
    };
}

// Uses the plain fixture, without MisbehavingWorkerScope, so the default import settings apply.
TEST_F(ViewerTest, HostileFilesAreRefusedAndTheModelShownStays) {
    StartOnBox({0, 0, 0});
    Place({3, 4, 10}, {0.5, 0, 0});
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    Camera before = Cam();
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        std::string strPath = m_dir.File(file.name);
        // Writing a std::string keeps its NUL bytes, and binary mode keeps the line ends as given.
        std::ofstream(strPath, std::ios::binary) << file.bytes;
        EXPECT_FALSE(m_pViewer->OpenModel(strPath, false));
        ASSERT_FALSE(m_pViewer->Messages().empty());
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the reason, which may differ by file, open.
        EXPECT_EQ(m_pViewer->Messages().back().rfind("cannot read " + strPath + ": ", 0), 0u)
            << m_pViewer->Messages().back();
        EXPECT_EQ(m_pViewer->Scene(), pBefore);
        ExpectSameCamera(Cam(), before);
    }
}

TEST_F(WindowViewerTest, HostileFilesLeaveTheModelAndItsCameraInARealWindow) {
    WriteBoxStl(m_dir.File("box.stl"), {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(m_pViewer->OpenModel(m_dir.File("box.stl"), false));
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    Camera before = m_pViewer->Camera();
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        std::string strPath = m_dir.File(file.name);
        std::ofstream(strPath, std::ios::binary) << file.bytes;
        // Reset for each file, so the 1 expected below belongs to this refusal alone.
        g_iBoxesClosed = 0;
        UINT_PTR idTimer = SetTimer(HWND(), 0, 20, CloseTheBox);
        EXPECT_FALSE(m_pViewer->OpenModel(strPath, false));
        KillTimer(HWND(), idTimer);
        EXPECT_EQ(g_iBoxesClosed, 1) << "the refusal was shown";
        EXPECT_EQ(m_pViewer->Scene(), pBefore);
        ExpectSameCamera(m_pViewer->Camera(), before);
    }
}

} // namespace
} // namespace gyro::test
