// Files the viewer writes: a failed write says why in the system's words, leaves no
// partial file, and a device at the path is written into, never replaced.
#include "host/app/OutputFile.h"
#include "TempDir.h"
#include "host/app/FramePng.h"
#include "host/app/SessionFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace gyro::app {
namespace {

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
            EXPECT_FALSE(std::filesystem::exists(strPath + ".part"));
        }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("folder")),
              std::filesystem::directory_iterator());
}

TEST(OutputFileTest, AWriteReplacesTheFileWhole) {
    test::TempDir dir;
    std::string strPath = dir.File("out.txt");
    std::ofstream(strPath) << "old text that is longer";
    OutputFile file(strPath);
    std::FILE* pFile = file.Open();
    ASSERT_TRUE(pFile);
    std::fputs("new", pFile);
    std::ifstream before(strPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "old text that is longer");
    ASSERT_TRUE(file.Commit()) << file.Error();
    std::ifstream after(strPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), "new");
    EXPECT_FALSE(std::filesystem::exists(strPath + ".part"));

    // A write given up on leaves the old file.
    {
        OutputFile abandoned(strPath);
        ASSERT_TRUE(abandoned.Open());
    }
    std::ifstream kept(strPath);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "new");
    EXPECT_FALSE(std::filesystem::exists(strPath + ".part"));
}

} // namespace
} // namespace gyro::app
