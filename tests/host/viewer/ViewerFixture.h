// A view of the viewer's host services over a cube scene, with the real engine
// attached the way a navigation mode attaches it.
#pragma once

#include "host/engine/NavEngine.h"
#include "host/viewer/MeshwerkView.h"
#include "host/viewer/NavManager.h"
#include "host/viewer/ViewObjects.h"

#include <gtest/gtest.h>

namespace gyro::test {

using namespace gyro::host;

// A closed cube of the given edge about the centre.
std::shared_ptr<const Scene> CubeScene(Vec3d center, double edge);

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance);

class ViewerTest : public ::testing::Test {
protected:
    ViewerTest();
    ~ViewerTest() override;

    // Creates the engine and hands it the view objects.
    void AttachEngine();
    void DetachEngine() { pEngine = nullptr; }
    Camera Cam() const { return pState->ViewCamera(); }
    void Place(Vec3d eye, Vec3d target, Vec3d up = {0, 1, 0});

    std::shared_ptr<ViewState> pState = std::make_shared<ViewState>();
    ComPtr<ViewObjects> pViewObjects;
    ComPtr<MeshwerkView> pMeshwerk;
    ComPtr<NavManager> pManager;
    ComPtr<INavEngine> pEngine;
    int iFrameRequests = 0;
};

} // namespace gyro::test
