// Session and output files through the viewer: a session whose camera the engine would
// not show, or a path that is no file, is refused before anything changes; saving
// replaces a file whole and keeps its permissions.
#include "E2eFixture.h"

#include "host/app/SessionFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gyro::test {
namespace {

using namespace std::chrono_literals;

// Everything a session sets.
struct ViewSettings {
    Camera camera;
    bool bEdges = false;
    bool bLayout = false;
    bool bImmersive = false;
    UINT uMode = 0;
    bool bActive = false;
    std::vector<BYTE> modeStream;
    friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

std::string Text(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SessionFilesTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
    ViewSettings Now() const {
        return {Cam(),
                m_pViewer->Edges(),
                m_pViewer->State().IsLayoutMode(),
                m_pViewer->State().IsImmersiveMode(),
                m_pViewer->Navigation().NavMode(),
                m_pViewer->Navigation().IsActive(),
                m_pViewer->Navigation().SessionStream(kSessionFieldTag)};
    }
    // The session of a view unlike the one left shown: other settings, mode and camera.
    SessionData OtherSession() {
        Run("set crosshairs 1\n"
            "set crosshair-color 0x123456\n"
            "set seek-percentage 0.25\n"
            "command edges\n"
            "command immersive\n"
            "command pan\n"
            "drag left 200 150 230 170 3\n"
            "save-session other.gyrosession\n"
            "set crosshairs 0\n"
            "set crosshair-color 0xFFFFFF\n"
            "command edges\n"
            "command immersive\n"
            "command rotate\n"
            "drag left 200 150 260 110 6\n");
        std::string strError;
        std::optional<SessionData> session =
            ReadSessionFile(m_dir.File("other.gyrosession"), strError);
        EXPECT_TRUE(session) << strError;
        return session.value_or(SessionData{});
    }
    std::string Written(const std::string& strName, const SessionData& session) {
        std::string strPath = m_dir.File(strName);
        std::string strError;
        EXPECT_TRUE(WriteSessionFile(strPath, session, strError)) << strError;
        return strPath;
    }
};

// A denormal field of view was restored and left a blank view that Fit All could not
// mend; an eye at 1e15 with its target 0.125 away was refused by the engine after the
// view's settings had changed, and the session was said to be restored.
TEST_F(SessionFilesTest, ASessionWhoseCameraTheEngineWouldRefuseChangesNothing) {
    SessionData other = OtherSession();
    ViewSettings before = Now();
    ASSERT_NE(before.camera.eye, other.camera.eye);
    ASSERT_NE(before.bEdges, other.bEdges);
    const std::pair<const char*, std::function<void(Camera&)>> cases[] = {
        {"a denormal field of view", [](Camera& c) { c.fovYDegrees = 5e-324; }},
        {"a field of view of 1e-300", [](Camera& c) { c.fovYDegrees = 1e-300; }},
        {"a field of view under half a degree", [](Camera& c) { c.fovYDegrees = 0.49; }},
        {"a field of view over 170 degrees", [](Camera& c) { c.fovYDegrees = 170.01; }},
        {"a field of view of nearly 180 degrees", [](Camera& c) { c.fovYDegrees = 179.9999; }},
        {"an eye at 1e15 with the target 0.125 away",
         [](Camera& c) {
             c.eye = {1e15, 0, 0};
             c.target = {1e15 + 0.125, 0, 0};
             c.up = {0, 1, 0};
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        SessionData session = other;
        change(session.camera);
        EXPECT_FALSE(m_pViewer->RestoreSession(Written("bad.gyrosession", session)));
        EXPECT_EQ(m_pViewer->Messages().back(),
                  "Session not restored: the view it holds is not usable");
        EXPECT_TRUE(Now() == before);
        // The engine refuses the same camera: one rule for both.
        Camera camera = session.camera;
        camera.aspect = Cam().aspect;
        Engine().SetViewCamera(camera);
        EXPECT_EQ(Cam(), before.camera);
    }
}

// What the engine shows is restored whole, and Fit All then frames the model.
TEST_F(SessionFilesTest, ACameraTheEngineShowsIsRestoredAndFitAllFramesTheModel) {
    SessionData other = OtherSession();
    const std::pair<const char*, std::function<void(Camera&)>> cases[] = {
        {"a field of view of half a degree", [](Camera& c) { c.fovYDegrees = 0.5; }},
        {"a field of view of 170 degrees", [](Camera& c) { c.fovYDegrees = 170; }},
        // The engine's frame takes some other up direction for it.
        {"an up along the view", [](Camera& c) { c.up = c.target - c.eye; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        SessionData session = other;
        change(session.camera);
        ASSERT_TRUE(m_pViewer->RestoreSession(Written("good.gyrosession", session)))
            << m_pViewer->Messages().back();
        EXPECT_EQ(Cam().eye, session.camera.eye);
        EXPECT_EQ(Cam().up, session.camera.up);
        EXPECT_EQ(Cam().fovYDegrees, session.camera.fovYDegrees);
        EXPECT_TRUE(m_pViewer->Edges());
        EXPECT_TRUE(m_pViewer->State().IsImmersiveMode());
        Run("command fit-all\n");
        for (double x : {-1.0, 1.0})
            for (double y : {-1.0, 1.0}) {
                Vec2d pixel = ProjectToPixel(Cam(), {x, y, 1}, kView);
                EXPECT_TRUE(pixel.x > 0 && pixel.x < kView.cx && pixel.y > 0 && pixel.y < kView.cy)
                    << pixel.x << ", " << pixel.y;
            }
    }
}

// Restore Session from a pipe waited for a writer for ever.
TEST_F(SessionFilesTest, APathThatIsNoFileIsRefusedAtOnce) {
    std::string strPipe = m_dir.File("pipe.gyrosession");
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.File("folder.gyrosession"));
    std::ofstream(m_dir.File("empty.gyrosession")).close();
    // Should the restore wait on the pipe after all, a writer that comes and goes ends
    // the wait, and the test fails instead of hanging.
    std::promise<void> finished;
    std::future<void> unblocking =
        std::async(std::launch::async, [&strPipe, done = finished.get_future()] {
            if (done.wait_for(2s) == std::future_status::ready)
                return;
            ADD_FAILURE() << "the restore waits on the pipe";
            while (done.wait_for(10ms) != std::future_status::ready) {
                int fd = ::open(strPipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    ViewSettings before = Now();
    const std::pair<std::string, std::string> cases[] = {
        {strPipe, "it is a device or a pipe, not a file"},
        {"/dev/zero", "it is a device or a pipe, not a file"},
        {m_dir.File("folder.gyrosession"), "it is a folder, not a file"},
        {m_dir.File("empty.gyrosession"), "the file is empty"},
        {m_dir.File("missing.gyrosession"), "the file does not exist"},
    };
    for (const auto& [strPath, strReason] : cases) {
        EXPECT_FALSE(m_pViewer->RestoreSession(strPath));
        EXPECT_EQ(m_pViewer->Messages().back(),
                  "Session not restored: cannot read " + strPath + ": " + strReason);
        EXPECT_TRUE(Now() == before) << strPath;
    }
    finished.set_value();
    unblocking.get();
}

// Saving over a file of 0600 made it 0644. Each file the viewer saves replaces the old
// one by a rename: a reader that has the old file open keeps reading it whole, as a
// write in place would have cut it short under the reader.
TEST_F(SessionFilesTest, SavingReplacesTheFileWholeAndKeepsItsPermissions) {
    std::filesystem::create_directory(m_dir.File("saved"));
    const std::tuple<const char*, std::function<bool(const std::string&)>, std::string> savers[] = {
        {"view.camera", [this](const std::string& p) { return m_pViewer->SaveCamera(p); }, "eye "},
        {"view.gyrosession", [this](const std::string& p) { return m_pViewer->SaveSession(p); },
         "GYROVSES"},
        {"view.png", [this](const std::string& p) { return m_pViewer->SaveFrame(p); }, "\x89PNG"},
        {"window.png", [this](const std::string& p) { return m_pViewer->SaveWindow(p); },
         "\x89PNG"},
    };
    const std::string strOld(5000, 'o');
    for (const auto& [name, save, strStart] : savers) {
        SCOPED_TRACE(name);
        std::string strPath = m_dir.File(std::string("saved/") + name);
        std::ofstream(strPath) << strOld;
        ::chmod(strPath.c_str(), 0600);
        int fd = ::open(strPath.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(save(strPath)) << m_pViewer->Messages().back();
        std::string strSeen(strOld.size() + 1, '\0');
        ssize_t n = ::pread(fd, strSeen.data(), strSeen.size(), 0);
        ::close(fd);
        EXPECT_EQ(n, static_cast<ssize_t>(strOld.size()));
        EXPECT_EQ(Text(strPath).rfind(strStart, 0), 0u);
        struct stat st {};
        ::stat(strPath.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    std::string strError;
    EXPECT_TRUE(ReadSessionFile(m_dir.File("saved/view.gyrosession"), strError)) << strError;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.File("saved")), {}), 4);
}

} // namespace
} // namespace gyro::test
