// The tour that ships with the viewer runs through without a failing step.
#include "E2eFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gyro::test {
namespace {

class TourTest : public ViewerTest {};

TEST_F(TourTest, TheShippedTourRunsEveryStep) {
    Start();
    std::ifstream in(GYRO_TOUR_FILE);
    ASSERT_TRUE(in) << GYRO_TOUR_FILE;
    std::stringstream text;
    text << in.rdbuf();
    Run(text.str());
    for (const char* name : {"00-start.png", "05-rubber-band.png", "17-window-dragging.png",
                             "final.camera", "tour.gyrosession"})
        EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / name)) << name;
    EXPECT_TRUE(m_pViewer->Navigation().IsActive());
}

} // namespace
} // namespace gyro::test
