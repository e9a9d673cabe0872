/*
 * Writes box models, projects world points to pixels and brings the viewer up and down for the
 * end-to-end tests. Both fixtures point the registry at a file in their own temporary folder
 * before a viewer is created, and reset that path once the viewer is gone. Start makes the
 * display, then the viewer on it, then the script runner on both, and the destructor releases them
 * in reverse. Run, Shot and Place need a Start that succeeded.
 */
#include "E2eFixture.h"

#include "platform/registry/Registry.h"

#include <cstring>
#include <fstream>

namespace gyro::test {

void WriteBoxStl(const std::string& strPath, Vec3d c, Vec3d h) {
    // The bits of the index pick the sides: 1 for +x, 2 for +y, 4 for +z. Corner 5 is therefore
    // +x, -y, +z.
    auto corner = [&](int i) {
        return Vec3d{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y),
                     c.z + (i & 4 ? h.z : -h.z)};
    };
    // Each triangle runs counter-clockwise seen from outside. The normals are written as zero, so
    // this winding alone tells the outer side.
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    std::ofstream out(strPath, std::ios::binary);
    char header[80] = {};
    out.write(header, sizeof(header));
    std::uint32_t count = 12;
    out.write(reinterpret_cast<const char*>(&count), 4);
    for (const auto& f : faces) {
        float normal[3] = {0, 0, 0};
        out.write(reinterpret_cast<const char*>(normal), sizeof(normal));
        for (int v : f) {
            Vec3d p = corner(v);
            float xyz[3] = {static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.z)};
            out.write(reinterpret_cast<const char*>(xyz), sizeof(xyz));
        }
        std::uint16_t attributes = 0;
        out.write(reinterpret_cast<const char*>(&attributes), 2);
    }
}

Vec2d ProjectToPixel(const Camera& camera, Vec3d point, SIZE viewport) {
    CameraFrame f = camera.Frame();
    Vec3d rel = point - camera.eye;
    double depth = -Dot(rel, f.back);
    // Half the height seen at the point's depth. Both axes are divided by it, which keeps pixels
    // square, and the final 0.5 puts whole numbers at pixel centres: a point on the view axis
    // lands at (199.5, 149.5) in a 400 by 300 view.
    double t = camera.TanHalfFovY() * depth;
    double half = viewport.cy / 2.0;
    return {viewport.cx / 2.0 + Dot(rel, f.right) / t * half - 0.5,
            half - Dot(rel, f.up) / t * half - 0.5};
}

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

ViewerTest::ViewerTest() {
    RegSetDatabasePath(m_dir.File("registry.db").c_str());
}

ViewerTest::~ViewerTest() {
    // The runner refers to the viewer and the display, and the viewer to the display, so users go
    // before what they use.
    m_pRunner.reset();
    m_pViewer.reset();
    m_pDisplay.reset();
    RegSetDatabasePath(nullptr);
}

void ViewerTest::Start(const std::string& strModel) {
    m_pDisplay = CreateHeadlessDisplay({1280, 1024});
    std::string strError;
    m_pViewer = Viewer::Create(*m_pDisplay, ViewerOptions{kView, strModel, false}, strError);
    ASSERT_TRUE(m_pViewer) << strError;
    m_pRunner = std::make_unique<ScriptRunner>(*m_pViewer, *m_pDisplay->Headless(),
                                               m_dir.Path().string(), m_dir.Path().string());
}

void ViewerTest::StartOnBox(Vec3d center, Vec3d half) {
    std::string strPath = m_dir.File("box.stl");
    WriteBoxStl(strPath, center, half);
    Start(strPath);
}

void ViewerTest::Run(const std::string& strScript, bool bExpectSuccess) {
    std::string strError;
    std::optional<Script> script = ParseScript(strScript, strError);
    // A script that does not parse fails the test even when bExpectSuccess is false; that flag
    // expects a step to fail while running.
    ASSERT_TRUE(script) << strError;
    EXPECT_EQ(m_pRunner->Run(*script), bExpectSuccess) << strScript;
}

FrameImage ViewerTest::Shot() {
    FrameImage image;
    EXPECT_TRUE(m_pViewer->ReadFrame(image));
    return image;
}

void ViewerTest::Place(Vec3d eye, Vec3d target, Vec3d up) {
    // Starts from the current camera so that the field of view is kept.
    Camera c = Cam();
    c.eye = eye;
    c.target = target;
    c.up = up;
    m_pViewer->State().SetCamera(c);
}

void WindowViewerTest::SetUp() {
    GYRO_START_XVFB(m_xvfb);
    RegSetDatabasePath(m_dir.File("registry.db").c_str());
    std::string strError;
    m_pDisplay = CreateWindowDisplay(strError);
    ASSERT_TRUE(m_pDisplay) << strError;
    m_pViewer = Viewer::Create(*m_pDisplay, ViewerOptions{{400, 300}, "", false}, strError);
    ASSERT_TRUE(m_pViewer) << strError;
}

void WindowViewerTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so these pointers may still
    // be null here.
    m_pViewer.reset();
    m_pDisplay.reset();
    RegSetDatabasePath(nullptr);
}

} // namespace gyro::test
