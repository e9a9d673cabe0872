// The viewer headless, in this process: the real component through a registry of the
// test's own, the real engine, an offscreen 3D view, and scripts run as gyroview runs
// them.
#pragma once

#include "TempDir.h"
#include "XvfbServer.h"
#include "host/app/Display.h"
#include "host/app/ScriptRunner.h"
#include "host/app/Viewer.h"
#include "host/render/FrameImage.h"

#include <gtest/gtest.h>

#include <string>

namespace gyro::test {

using namespace gyro::app;
using namespace gyro::host;

// A binary STL of an axis-aligned box.
void WriteBoxStl(const std::string& strPath, Vec3d center, Vec3d half);

// Where a world point shows in the view, in pixels (y down).
Vec2d ProjectToPixel(const Camera& camera, Vec3d point, SIZE viewport);

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance, const char* what = "");

class ViewerTest : public ::testing::Test {
protected:
    static constexpr SIZE kView{400, 300};

    ViewerTest();
    ~ViewerTest() override;

    // Starts the viewer on the model (empty: the built-in scene).
    void Start(const std::string& strModel = "");
    // Starts it on a box of the given size, centred where asked.
    void StartOnBox(Vec3d center, Vec3d half = {1, 1, 1});
    // Runs the lines as a script; every step must succeed unless told otherwise.
    void Run(const std::string& strScript, bool bExpectSuccess = true);

    Camera Cam() const { return m_pViewer->Camera(); }
    NavEngine& Engine() const { return *m_pViewer->State().Engine(); }
    IGyrospect& Settings() const { return *m_pViewer->Navigation().Settings(); }
    FrameImage Shot();
    // A pixel of the view on the screen.
    POINT ScreenOf(INT x, INT y) const {
        POINT pt{x, y};
        ClientToScreen(m_pViewer->View(), &pt);
        return pt;
    }
    // Places the camera relative to a point and makes the history forget nothing.
    void Place(Vec3d eye, Vec3d target, Vec3d up = {0, 1, 0});

    TempDir m_dir;
    std::unique_ptr<Display> m_pDisplay;
    std::unique_ptr<Viewer> m_pViewer;
    std::unique_ptr<ScriptRunner> m_pRunner;
};

// The viewer in a real window on a private X server (SDL backend), with a registry of
// the test's own. The X server goes last: the display's connection must not outlive it.
class WindowViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    XvfbServer m_xvfb;
    TempDir m_dir;
    std::unique_ptr<Display> m_pDisplay;
    std::unique_ptr<Viewer> m_pViewer;
};

} // namespace gyro::test
