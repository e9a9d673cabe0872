// The tour that ships with the viewer runs through without a failing step, on the
// built-in scene and on models of any size and place; "model" in a script aims at the
// model wherever it shows.
#include "E2eFixture.h"

#include "host/engine/ViewMapping.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace gyro::test {
namespace {

struct Box {
    Vec3d center;
    Vec3d half;
};

// An OBJ file of axis-aligned boxes.
void WriteBoxesObj(const std::string& strPath, const std::vector<Box>& boxes) {
    std::ofstream out(strPath);
    out.precision(17);
    int iFirst = 1;
    for (const Box& b : boxes) {
        for (int i = 0; i < 8; ++i)
            out << "v " << b.center.x + (i & 1 ? b.half.x : -b.half.x) << ' '
                << b.center.y + (i & 2 ? b.half.y : -b.half.y) << ' '
                << b.center.z + (i & 4 ? b.half.z : -b.half.z) << '\n';
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces)
            out << "f " << iFirst + f[0] << ' ' << iFirst + f[1] << ' ' << iFirst + f[2] << ' '
                << iFirst + f[3] << '\n';
        iFirst += 8;
    }
}

// A thin square frame of four bars, far from the origin: its centre, where the view's
// centre falls after Fit All, shows only the background.
std::vector<Box> ThinFrame(Vec3d center, double dSide, double dBar) {
    double h = dSide / 2;
    return {{center + Vec3d{0, h, 0}, {h, dBar, dBar}},
            {center + Vec3d{0, -h, 0}, {h, dBar, dBar}},
            {center + Vec3d{h, 0, 0}, {dBar, h, dBar}},
            {center + Vec3d{-h, 0, 0}, {dBar, h, dBar}}};
}

std::string ShippedTour() {
    std::ifstream in(GYRO_TOUR_FILE);
    EXPECT_TRUE(in) << GYRO_TOUR_FILE;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TourTest : public ViewerTest {
protected:
    bool HitsModel(POINT pt) const {
        Camera camera = Cam();
        SIZE view = m_pViewer->State().ViewportPixels();
        return m_pViewer->State().Pick(ViewRay(camera, PixelToView(pt.x, pt.y, view))).has_value();
    }
};

TEST_F(TourTest, TheShippedTourRunsEveryStepWhateverTheModel) {
    struct Case {
        const char* name;
        std::vector<Box> boxes; // none: the built-in scene
    };
    const Case cases[] = {
        {"the built-in scene", {}},
        {"a small box far from the origin", {{{2.0e5, -1.5e5, 3.0e5}, {0.01, 0.02, 0.005}}}},
        {"a thin frame off-centre", ThinFrame({40, -25, 60}, 10, 0.04)},
    };
    std::string strTour = ShippedTour();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pRunner.reset();
        m_pViewer.reset();
        m_pDisplay.reset();
        std::string strModel;
        if (!c.boxes.empty()) {
            strModel = m_dir.File("model.obj");
            WriteBoxesObj(strModel, c.boxes);
        }
        Start(strModel);
        Run(strTour);
        for (const char* name :
             {"00-start.png", "05-rubber-band.png", "10-context-seek-and-wheel.png",
              "17-window-dragging.png", "final.camera", "tour.gyrosession"})
            EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / name)) << name;
        EXPECT_TRUE(m_pViewer->Navigation().IsActive());
        std::filesystem::remove(m_dir.Path() / "10-context-seek-and-wheel.png");
    }
}

TEST_F(TourTest, ModelAimsAtThePixelOfTheModelNearestTheViewsCentre) {
    std::string strModel = m_dir.File("frame.obj");
    WriteBoxesObj(strModel, ThinFrame({40, -25, 60}, 10, 0.04));
    Start(strModel);
    SIZE view = m_pViewer->State().ViewportPixels();
    POINT ptCentre{view.cx / 2, view.cy / 2};
    ASSERT_FALSE(HitsModel(ptCentre)) << "the frame's middle is empty";
    std::optional<POINT> pt = FindModelPixel(m_pViewer->State());
    ASSERT_TRUE(pt);
    EXPECT_TRUE(HitsModel(*pt));
    // The frame's side is about as far from the centre each way: the pixel is on the
    // inner edge of one bar, and no pixel of the model is nearer.
    double dFound = std::hypot(pt->x - (view.cx - 1) / 2.0, pt->y - (view.cy - 1) / 2.0);
    int iNearer = 0;
    for (INT y = 0; y < view.cy; y += 2)
        for (INT x = 0; x < view.cx; x += 2)
            iNearer +=
                std::hypot(x - (view.cx - 1) / 2.0, y - (view.cy - 1) / 2.0) < dFound - 0.5 &&
                HitsModel({x, y});
    EXPECT_EQ(iNearer, 0);

    // The context menu's Seek is offered there, and the seek goes to the frame.
    double dBefore = Cam().Distance();
    Run("set transitions 0\nset seek-percentage-on 1\ncontext model seek-here\n");
    EXPECT_LT(Cam().Distance(), dBefore);
    Vec3d target = Cam().target;
    EXPECT_NEAR(std::max(std::abs(target.x - 40), std::abs(target.y + 25)), 5, 0.05);

    // With the model out of the view, a step aimed at it fails and does nothing.
    Place({0, 0, 0}, {0, 0, -1});
    Camera before = Cam();
    Run("click left model\n", false);
    Run("context model seek-here\n", false);
    ExpectNear(Cam().eye, before.eye, 1e-12, "eye");
    ExpectNear(Cam().target, before.target, 1e-12, "target");
    EXPECT_FALSE(FindModelPixel(m_pViewer->State()));
}

} // namespace
} // namespace gyro::test
