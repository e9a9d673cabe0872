// Files the viewer writes: a failed write says why in the system's words and leaves the
// old file and no temporary one; the new file keeps the old one's permissions; writers
// of one path never share a temporary file; a device at the path is written into, never
// replaced, and a pipe no one reads is refused rather than waited on.
#include "host/app/OutputFile.h"
#include "TempDir.h"
#include "host/app/FramePng.h"
#include "host/app/SessionFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gyro::app {
namespace {

using namespace std::chrono_literals;

host::FrameImage SmallFrame() {
    return {4, 3, std::vector<std::uint32_t>(12, 0xFF336699u)};
}

// Both writers, each returning false with the reason.
const std::pair<const char*, std::function<bool(const std::string&, std::string&)>> kWriters[] = {
    {"session", [](const std::string& strPath,
                   std::string& strError) { return WriteSessionFile(strPath, {}, strError); }},
    {"frame", [](const std::string& strPath,
                 std::string& strError) { return WriteFramePng(SmallFrame(), strPath, strError); }},
};

std::string Text(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const test::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

unsigned ModeOf(const std::string& strPath) {
    struct stat st {};
    ::stat(strPath.c_str(), &st);
    return st.st_mode & 07777;
}

// A session that tells its writer apart.
SessionData SessionOf(int iWriter) {
    SessionData s;
    s.camera.eye = {double(iWriter), 0, 10};
    s.camera.target = {double(iWriter), 0, 0};
    s.iFieldTag = 1;
    s.componentStream = {1, 0, 0, 0, 0, 0, 0, 0};
    return s;
}

// Tests run as root, for whom permissions do not stop a write: the failures are made by
// the path and the device instead.
TEST(OutputFileTest, AFailedWriteSaysWhyAndLeavesNothing) {
    test::TempDir dir;
    std::ofstream(dir.File("notes.txt")) << "a file, not a folder";
    std::filesystem::create_directory(dir.File("folder"));
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("no/such/x"), "the folder " + dir.File("no/such") + " does not exist"},
        {dir.File("notes.txt/x"), "a part of the path is a file, not a folder"},
        {dir.File("folder"), "it is a folder"},
        {"/dev/full", "the disk is full"},
    };
    for (const auto& [name, write] : kWriters)
        for (const auto& [strPath, strReason] : cases) {
            SCOPED_TRACE(std::string(name) + " into " + strPath);
            std::string strError;
            EXPECT_FALSE(write(strPath, strError));
            EXPECT_EQ(strError, "cannot write " + strPath + ": " + strReason);
        }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"folder", "notes.txt"}));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("folder")),
              std::filesystem::directory_iterator());
}

// A write that fails part way (here the file size limit stands for a full disk) leaves
// the old file as it was and no temporary file beside it.
TEST(OutputFileTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    test::TempDir dir;
    std::string strPath = dir.File("out");
    std::ofstream(strPath) << "old";
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 32;
    auto* pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::vector<std::string> errors;
    for (const auto& [name, write] : kWriters) {
        std::string strError;
        bool bWritten = write(strPath, strError);
        EXPECT_FALSE(bWritten) << name;
        errors.push_back(strError);
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, pOldHandler);
    for (const std::string& strError : errors)
        EXPECT_EQ(strError, "cannot write " + strPath + ": file too large");
    EXPECT_EQ(Text(strPath), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out"});
}

TEST(OutputFileTest, AWriteReplacesTheFileWhole) {
    test::TempDir dir;
    std::string strPath = dir.File("out.txt");
    std::ofstream(strPath) << "old text that is longer";
    OutputFile file(strPath);
    std::FILE* pFile = file.Open();
    ASSERT_TRUE(pFile);
    std::fputs("new", pFile);
    EXPECT_EQ(Text(strPath), "old text that is longer");
    ASSERT_TRUE(file.Commit()) << file.Error();
    EXPECT_EQ(Text(strPath), "new");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.txt"});

    // A write given up on leaves the old file.
    {
        OutputFile abandoned(strPath);
        ASSERT_TRUE(abandoned.Open());
    }
    EXPECT_EQ(Text(strPath), "new");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.txt"});
}

// Saving over a file of 0600 made it 0644, readable by everyone.
TEST(OutputFileTest, TheNewFileKeepsTheOldOnesPermissions) {
    test::TempDir dir;
    mode_t oldMask = ::umask(022);
    for (unsigned mode : {0600u, 0640u, 0604u, 0755u}) {
        std::string strPath = dir.File("kept");
        std::ofstream(strPath) << "old";
        ::chmod(strPath.c_str(), mode);
        std::string strError;
        ASSERT_TRUE(WriteSessionFile(strPath, {}, strError)) << strError;
        EXPECT_EQ(ModeOf(strPath), mode) << std::oct << mode;
    }
    // A new file has what the umask leaves of 0666, as any other program's would.
    for (mode_t mask : {022u, 077u, 027u}) {
        std::string strPath = dir.File("new" + std::to_string(mask));
        ::umask(mask);
        std::string strError;
        ASSERT_TRUE(WriteFramePng(SmallFrame(), strPath, strError)) << strError;
        EXPECT_EQ(ModeOf(strPath), 0666u & ~mask) << std::oct << mask;
    }
    ::umask(oldMask);
}

// Two viewers saving one path at once shared one temporary name, and 293 of 800 saves
// failed. Every save succeeds, and a reader finds one whole session at every moment.
TEST(OutputFileTest, WritersOfOnePathAtOnceAllSucceedAndTheFileIsAlwaysWhole) {
    test::TempDir dir;
    std::string strPath = dir.File("shared.gyrosession");
    std::string strError;
    ASSERT_TRUE(WriteSessionFile(strPath, SessionOf(0), strError)) << strError;
    constexpr int kWriters = 8, kSaves = 100;
    std::atomic<bool> bWriting{true};
    std::atomic<int> iFailedReads{0};
    std::thread reader([&] {
        while (bWriting) {
            std::string strReadError;
            if (!ReadSessionFile(strPath, strReadError))
                ++iFailedReads;
        }
    });
    std::vector<std::future<int>> writers;
    for (int w = 1; w <= kWriters; ++w)
        writers.push_back(std::async(std::launch::async, [&strPath, w] {
            int iFailed = 0;
            for (int i = 0; i < kSaves; ++i) {
                std::string strWriteError;
                iFailed += !WriteSessionFile(strPath, SessionOf(w), strWriteError);
            }
            return iFailed;
        }));
    int iFailedWrites = 0;
    for (std::future<int>& writer : writers)
        iFailedWrites += writer.get();
    bWriting = false;
    reader.join();
    EXPECT_EQ(iFailedWrites, 0);
    EXPECT_EQ(iFailedReads, 0);
    EXPECT_EQ(Names(dir), std::set<std::string>{"shared.gyrosession"});

    // The same from processes, whose generators of names start from one state.
    std::vector<pid_t> children;
    for (int w = 1; w <= 4; ++w) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int iFailed = 0;
            for (int i = 0; i < kSaves; ++i) {
                std::string strWriteError;
                iFailed += !WriteSessionFile(strPath, SessionOf(w), strWriteError);
            }
            ::_exit(iFailed > 0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int iStatus = -1;
        ::waitpid(pid, &iStatus, 0);
        EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    }
    EXPECT_TRUE(ReadSessionFile(strPath, strError)) << strError;
    EXPECT_EQ(Names(dir), std::set<std::string>{"shared.gyrosession"});
}

// A writer that dies between writing and renaming leaves its temporary file and the old
// file whole, and the next save is not disturbed by what it left. A link left where the
// temporary file would go was written through: it damaged the file it pointed to and
// became the saved file.
TEST(OutputFileTest, WhatACrashedWriterLeftDamagesNothing) {
    test::TempDir dir;
    std::string strPath = dir.File("view.gyrosession");
    std::string strError;
    ASSERT_TRUE(WriteSessionFile(strPath, SessionOf(1), strError)) << strError;
    std::string strSaved = Text(strPath);
    pid_t pid = ::fork();
    if (pid == 0) {
        OutputFile file(strPath);
        if (std::FILE* pFile = file.Open()) {
            std::fputs("half a sess", pFile);
            std::fflush(pFile);
        }
        ::_exit(0); // no destructor, no rename: as if the viewer had crashed here
    }
    int iStatus = -1;
    ::waitpid(pid, &iStatus, 0);
    EXPECT_EQ(Text(strPath), strSaved);
    EXPECT_EQ(Names(dir).size(), 2u) << "the crashed writer's temporary file";

    std::ofstream(dir.File("victim")) << "someone else's";
    std::filesystem::create_symlink(dir.File("victim"), strPath + ".part");
    ASSERT_TRUE(WriteSessionFile(strPath, SessionOf(2), strError)) << strError;
    EXPECT_EQ(Text(dir.File("victim")), "someone else's");
    EXPECT_FALSE(std::filesystem::is_symlink(strPath));
    std::optional<SessionData> back = ReadSessionFile(strPath, strError);
    ASSERT_TRUE(back) << strError;
    EXPECT_EQ(back->camera.eye.x, 2);
}

// Opening a pipe to write waited for a reader for ever.
TEST(OutputFileTest, APipeNoOneReadsIsRefusedAndOneThatIsReadIsWritten) {
    test::TempDir dir;
    std::string strPipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(strPipe.c_str(), 0600), 0);
    std::string strError;
    std::future<bool> writing = std::async(
        std::launch::async, [&] { return WriteSessionFile(strPipe, SessionOf(0), strError); });
    if (writing.wait_for(2s) != std::future_status::ready) {
        ADD_FAILURE() << "the write waits for a reader";
        int fd = ::open(strPipe.c_str(), O_RDONLY | O_NONBLOCK);
        writing.wait();
        ::close(fd);
    }
    EXPECT_FALSE(writing.get());
    EXPECT_EQ(strError, "cannot write " + strPipe + ": it is a pipe that no one reads");

    int fd = ::open(strPipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(WriteSessionFile(strPipe, SessionOf(0), strError)) << strError;
    std::vector<BYTE> bytes(4096);
    ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    ASSERT_GT(n, 0);
    bytes.resize(static_cast<std::size_t>(n));
    EXPECT_TRUE(DecodeSession(bytes, strError)) << strError;
    EXPECT_TRUE(std::filesystem::is_fifo(strPipe));
}

} // namespace
} // namespace gyro::app
