// Opening models in the viewer: a file that cannot be read is refused with a message and
// leaves the scene and the camera, and a good one keeps the camera or is fitted.
#include "E2eFixture.h"

#include <fstream>

namespace gyro::test {
namespace {

class OpenTest : public ViewerTest {
protected:
    void SetUp() override {
        StartOnBox({0, 0, 0});
        Place({0, 0, 10}, {0, 0, 0});
    }
};

TEST_F(OpenTest, AnUnreadableModelIsRefusedAndTheOldSceneStays) {
    std::ofstream(m_dir.File("garbage.stl"), std::ios::binary) << std::string("\x01\x02 not", 6);
    std::ofstream(m_dir.File("empty.obj"));
    std::ofstream(m_dir.File("points.obj")) << "v 0 0 0\nv 1 0 0\n";
    std::shared_ptr<const Scene> pBefore = m_pViewer->Scene();
    Camera before = Cam();
    for (const char* name : {"missing.stl", "garbage.stl", "empty.obj", "points.obj"}) {
        std::size_t messages = m_pViewer->Messages().size();
        Run(std::string("open ") + name + "\n", false);
        ASSERT_EQ(m_pViewer->Messages().size(), messages + 1) << name;
        EXPECT_NE(m_pViewer->Messages().back().find(name), std::string::npos) << name;
        EXPECT_EQ(m_pViewer->Scene(), pBefore) << name;
        EXPECT_EQ(Cam().eye, before.eye) << name;
    }
}

TEST_F(OpenTest, AnotherModelKeepsTheCameraWhenAskedAndIsFittedOtherwise) {
    WriteBoxStl(m_dir.File("far.stl"), {100, 0, 0}, {1, 1, 1});
    Camera before = Cam();
    Run("open far.stl keep\n");
    EXPECT_NE(m_pViewer->Scene()->VisibleBounds()->BoundingSphere().center.x, 0);
    EXPECT_EQ(Cam().eye, before.eye);
    Run("open far.stl\n");
    ExpectNear(Cam().target, {100, 0, 0}, 1e-9);
    EXPECT_LT(Cam().Distance(), 10);
}

} // namespace
} // namespace gyro::test
