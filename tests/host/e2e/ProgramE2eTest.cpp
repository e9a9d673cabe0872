// gyroview as a program: a headless run writes its frames and camera, a broken script
// is refused before it starts, and without a display the program says so and runs
// headless.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace gyro::test {
namespace {

struct Outcome {
    int iExit = -1;
    std::string strErr;
};

// Runs the program with the arguments and an environment without a display and with a
// registry of the test's own; its stderr goes to a file.
Outcome RunViewer(const TempDir& dir, std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        std::string var = *p;
        if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=") &&
            !var.starts_with("GYRO_REGISTRY_DB="))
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
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.iExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::stringstream err;
    err << std::ifstream(strErrFile).rdbuf();
    outcome.strErr = err.str();
    return outcome;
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
