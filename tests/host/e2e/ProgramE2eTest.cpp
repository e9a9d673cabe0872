// gyroview as a program: a headless run writes its frames and camera, a broken script
// is refused before it starts, and without a display the program says so and runs
// headless. A model that cannot be opened ends a headless run, but not a window's.
#include "TempDir.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gyro::test {
namespace {

struct Outcome {
    int iExit = -1;
    std::string strErr;
};

std::string ReadText(const std::string& strPath) {
    std::stringstream text;
    text << std::ifstream(strPath).rdbuf();
    return text.str();
}

// Starts the program with the arguments and an environment with a registry of the
// test's own, and without a display unless bDisplay; its stderr goes to stderr.txt.
pid_t SpawnViewer(const TempDir& dir, std::vector<std::string> args, bool bDisplay = false) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        std::string var = *p;
        bool bDisplayVar = var.starts_with("DISPLAY=") || var.starts_with("WAYLAND_DISPLAY=");
        if ((bDisplay || !bDisplayVar) && !var.starts_with("GYRO_REGISTRY_DB="))
            env.push_back(var);
    }
    env.push_back("GYRO_REGISTRY_DB=" + dir.File("registry.db"));
    args.insert(args.begin(), GYRO_VIEWER_PROGRAM);
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (std::string& s : strings)
            p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    std::string strErrFile = dir.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, strErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs the program to its end, without a display.
Outcome RunViewer(const TempDir& dir, std::vector<std::string> args) {
    pid_t pid = SpawnViewer(dir, std::move(args));
    Outcome outcome;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        outcome.iExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.strErr = ReadText(dir.File("stderr.txt"));
    return outcome;
}

// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& strPath) {
    std::ifstream png(strPath, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof(header));
    auto word = [&](int i) {
        return std::uint32_t{header[i]} << 24 | std::uint32_t{header[i + 1]} << 16 |
               std::uint32_t{header[i + 2]} << 8 | header[i + 3];
    };
    return {word(16), word(20)};
}

TEST(ProgramTest, AHeadlessRunWritesItsShotsAndTheFinalCamera) {
    TempDir dir;
    std::ofstream(dir.File("run.tour"))
        << "size 320 200\ncommand zoom\ndrag left 160 100 160 60 4\nshot one\n";
    Outcome outcome =
        RunViewer(dir, {"--headless", "--script", dir.File("run.tour"), "--out", dir.File("out")});
    ASSERT_EQ(outcome.iExit, 0) << outcome.strErr;
    std::ifstream png(dir.File("out/one.png"), std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
    std::ifstream camera(dir.File("out/camera.txt"));
    std::string word;
    double x = 0, y = 0, z = 0;
    camera >> word >> x >> y >> z;
    EXPECT_EQ(word, "eye");
    EXPECT_GT(x * x + y * y + z * z, 1.0);
}

TEST(ProgramTest, AScriptWithAMistakeIsRefusedBeforeItStarts) {
    TempDir dir;
    std::ofstream(dir.File("bad.tour")) << "wait 1\nshot ../../elsewhere\n";
    Outcome outcome =
        RunViewer(dir, {"--headless", "--script", dir.File("bad.tour"), "--out", dir.File("out")});
    EXPECT_EQ(outcome.iExit, 2);
    EXPECT_NE(outcome.strErr.find("line 2: "), std::string::npos) << outcome.strErr;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/camera.txt")));

    // A folder is no script, though it opens as an empty file would.
    outcome =
        RunViewer(dir, {"--headless", "--script", dir.Path().string(), "--out", dir.File("out")});
    EXPECT_EQ(outcome.iExit, 2);
    EXPECT_NE(outcome.strErr.find("cannot read the script"), std::string::npos) << outcome.strErr;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/camera.txt")));
}

TEST(ProgramTest, WithoutADisplayTheViewerSaysSoInOneLineAndRunsHeadless) {
    TempDir dir;
    Outcome outcome = RunViewer(dir, {"--out", dir.File("out"), "--size", "160x120"});
    ASSERT_EQ(outcome.iExit, 0) << outcome.strErr;
    EXPECT_TRUE(std::filesystem::exists(dir.File("out/frame.png")));
    std::istringstream lines(outcome.strErr);
    std::string line;
    int iNoDisplay = 0;
    while (std::getline(lines, line))
        iNoDisplay += line.find("no display") != std::string::npos &&
                      line.find("running headless") != std::string::npos;
    EXPECT_EQ(iNoDisplay, 1) << outcome.strErr;
}

TEST(ProgramTest, AModelThatCannotBeOpenedEndsAHeadlessRunWithExit2) {
    TempDir dir;
    std::ofstream(dir.File("run.tour")) << "shot one\n";
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--out", dir.File("out"), dir.File("missing.stl")},
        {"--script", dir.File("run.tour"), "--out", dir.File("out"), dir.File("missing.stl")}};
    for (const std::vector<std::string>& args : runs) {
        Outcome outcome = RunViewer(dir, args);
        EXPECT_EQ(outcome.iExit, 2) << args[0];
        EXPECT_NE(outcome.strErr.find("missing.stl"), std::string::npos) << outcome.strErr;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out/camera.txt")));
    }
}

// The virtual screen has room for the largest view the command line or the script asks
// for, so that no headless view is made smaller than asked.
TEST(ProgramTest, AHeadlessViewIsAsLargeAsAskedWhateverTheSize) {
    TempDir dir;
    Outcome outcome = RunViewer(dir, {"--size", "2000x1400", "--out", dir.File("out")});
    ASSERT_EQ(outcome.iExit, 0) << outcome.strErr;
    EXPECT_EQ(PngSize(dir.File("out/frame.png")), std::make_pair(2000u, 1400u));
    std::ofstream(dir.File("big.tour")) << "size 2100 1500\nshot big\nsize 300 2200\nshot tall\n";
    outcome = RunViewer(dir, {"--script", dir.File("big.tour"), "--out", dir.File("out")});
    ASSERT_EQ(outcome.iExit, 0) << outcome.strErr;
    EXPECT_EQ(PngSize(dir.File("out/big.png")), std::make_pair(2100u, 1500u));
    EXPECT_EQ(PngSize(dir.File("out/tall.png")), std::make_pair(300u, 2200u));
}

// Started from a desktop with a model it cannot open, the viewer stays up (on the
// built-in scene, with the reason in its window) and says why on stderr too.
TEST(ProgramTest, InAWindowAModelThatCannotBeOpenedLeavesTheViewerRunning) {
    XvfbServer xvfb;
    GYRO_START_XVFB(xvfb);
    TempDir dir;
    pid_t pid = SpawnViewer(dir, {"--size", "320x240", dir.File("missing.stl")}, true);
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string strErr;
    int status = 0;
    bool bEnded = false;
    while (!bEnded && std::chrono::steady_clock::now() < deadline) {
        strErr = ReadText(dir.File("stderr.txt"));
        if (strErr.find("built-in scene") != std::string::npos)
            break;
        bEnded = waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A while after saying so, the viewer still runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    bEnded = bEnded || waitpid(pid, &status, WNOHANG) == pid;
    if (!bEnded) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(bEnded) << "the viewer ended: " << strErr;
    EXPECT_NE(strErr.find("missing.stl"), std::string::npos) << strErr;
    EXPECT_NE(strErr.find("built-in scene"), std::string::npos) << strErr;
}

// Others who can write the registry's folder could register any code for the viewer to
// load: the viewer stops and says why, instead of reading from it or registering into it.
TEST(ProgramTest, ARegistryOthersCanWriteStopsTheViewerWithTheReason) {
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    Outcome outcome = RunViewer(dir, {"--headless", "--out", dir.File("out")});
    EXPECT_NE(outcome.iExit, 0);
    const std::string reason = "cannot create the navigation component: the registry database " +
                               dir.File("registry.db") +
                               " is in a folder that other users can write";
    EXPECT_NE(outcome.strErr.find(reason), std::string::npos) << outcome.strErr;
    EXPECT_FALSE(std::filesystem::exists(dir.File("registry.db")));
}

} // namespace
} // namespace gyro::test
