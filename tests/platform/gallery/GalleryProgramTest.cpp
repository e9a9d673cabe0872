/*
 * Checks the gallery as a whole program by its exit code, its stderr and the PNG it writes. The
 * picture is made on a headless run, on a run that finds no display, and through an SDL window on
 * Xvfb. Each file is read back with ReadPng and compared with geometry measured on a separate
 * headless screen, so the expected positions don't come from the run under test.
 */
#include "GalleryFixture.h"
#include "PngRead.h"
#include "ProgramRun.h"
#include "TempDir.h"
#include "XvfbServer.h"

#include "platform/gallery/GalleryPainter.h"
#include "platform/gallery/GalleryRun.h"
#include "platform/gfx/SysColor.h"

#include <algorithm>

namespace gyro::test {
namespace {

const std::string kProgram = GYRO_GALLERY_PROGRAM;

class GalleryProgramTest : public testing::Test {
protected:
    std::string Out(const char* pszName) const { return m_dir.File(pszName); }

    // googletest builds a new fixture object for each test, so each has a TempDir of its own.
    TempDir m_dir;
};

TEST_F(GalleryProgramTest, HeadlessRunWritesTheFrameAsPng) {
    ProgramResult result = RunProgram(kProgram, {"--headless", "--out", Out("frame.png")});
    ASSERT_EQ(result.iExitCode, 0) << result.strStderr;
    EXPECT_EQ(result.strStderr, "");
    WindowImage image;
    ASSERT_TRUE(ReadPng(Out("frame.png"), image));
    ExpectGallery(image, MeasureFrame());
}

TEST_F(GalleryProgramTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    // Empty values make RunProgram remove these variables from the child's environment, rather
    // than set them to nothing.
    ProgramResult result =
        RunProgram(kProgram, {"--out", Out("frame.png")},
                   {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    ASSERT_EQ(result.iExitCode, 0) << result.strStderr;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(result.strStderr.rfind("SDL: no display", 0), 0u) << result.strStderr;
    EXPECT_NE(result.strStderr.find("running headless\n"), std::string::npos);
    EXPECT_EQ(std::count(result.strStderr.begin(), result.strStderr.end(), '\n'), 1);
    WindowImage image;
    ASSERT_TRUE(ReadPng(Out("frame.png"), image));
    ExpectGallery(image, MeasureFrame());
}

// In the test's own process, so that the leak checker's view of the display
// libraries (LeakCheck.cpp) covers the run.
TEST_F(GalleryProgramTest, OnXvfbTheSdlWindowShowsWhatTheHeadlessScreenShows) {
    XvfbServer xvfb;
    GYRO_START_XVFB(xvfb);
    ASSERT_EQ(gallery::RunGallery(gallery::GalleryOptions{false, Out("sdl.png")}), 0);
    WindowImage shown;
    ASSERT_TRUE(ReadPng(Out("sdl.png"), shown));
    ExpectGallery(shown, MeasureFrame());

    ASSERT_EQ(gallery::RunGallery(gallery::GalleryOptions{true, Out("headless.png")}), 0);
    WindowImage headless;
    ASSERT_TRUE(ReadPng(Out("headless.png"), headless));
    // ReadPng has cleared the alpha bytes, so only colours are compared. EXPECT_TRUE keeps a
    // mismatch from printing both pixel arrays.
    EXPECT_TRUE(shown.rgPixels == headless.rgPixels);
}

TEST_F(GalleryProgramTest, BadArgumentsAndUnwritableFilesFail) {
    struct Case {
        std::vector<std::string> rgArgs;
        int iExitCode;
        const char* pszSaid;
    };
    // Exit code 2 comes with the usage text, for an unknown option, a missing value and an empty
    // value. Exit code 1 is for well-formed arguments whose output file can't be written.
    const Case rgCases[] = {
        {{"--bogus"}, 2, "usage: platform-gallery"},
        {{"--out"}, 2, "usage: platform-gallery"},
        {{"--headless", "--out", ""}, 2, "usage: platform-gallery"},
        {{"--headless", "--out", "/nonexistent-folder/frame.png"},
         1,
         "cannot write /nonexistent-folder/frame.png"},
    };
    for (const Case& c : rgCases) {
        ProgramResult result = RunProgram(kProgram, c.rgArgs);
        EXPECT_EQ(result.iExitCode, c.iExitCode) << c.rgArgs[0];
        EXPECT_NE(result.strStderr.find(c.pszSaid), std::string::npos) << result.strStderr;
    }
}

} // namespace
} // namespace gyro::test
