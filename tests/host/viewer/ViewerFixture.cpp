/*
 * Builds a cube mesh scene and wires the viewer services for tests. Every service is created over
 * the same view state, so a camera placed through the fixture is the one they work with. The
 * engine is attached separately by the tests that need it, and the destructor drops all services
 * before checking that none is still alive.
 */
#include "ViewerFixture.h"

namespace gyro::test {

std::shared_ptr<const Scene> CubeScene(Vec3d center, double edge) {
    std::vector<Vec3d> corners;
    // Each bit of i picks the side on one axis: with edge 2, i = 5 gives center + (1, -1, 1). The
    // index list relies on this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(center + Vec3d{(i & 1 ? 0.5 : -0.5) * edge, (i & 2 ? 0.5 : -0.5) * edge,
                                         (i & 4 ? 0.5 : -0.5) * edge});
    std::vector<uint32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    auto pScene = std::make_shared<Scene>();
    pScene->AddMesh(MakeMesh("cube", corners, indices));
    return pScene;
}

void ExpectNear(Vec3d actual, Vec3d expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

ViewerTest::ViewerTest() {
    pState->SetViewportSize({800, 600});
    pState->SetFrameRequest([this] { ++iFrameRequests; });
    pViewObjects = ViewObjects::Create(pState);
    pMeshwerk = MeshwerkView::Create(pState);
    pManager = NavManager::Create(pState);
}

ViewerTest::~ViewerTest() {
    // Members would outlive this body, so the services are dropped by hand before the live count
    // is read.
    pManager->ReleaseSinks();
    pEngine = nullptr;
    pViewObjects = nullptr;
    pMeshwerk = nullptr;
    pManager = nullptr;
    EXPECT_EQ(LiveServiceObjects(), 0) << "a service object was not released";
}

void ViewerTest::AttachEngine() {
    ASSERT_EQ(CreateNavEngine(IID_INavEngine, pEngine.ReleaseAndGetVoidAddress()), S_OK);
    ASSERT_EQ(pEngine->SetView3DObjects(static_cast<IView3DObjects*>(pViewObjects.Get())), S_OK);
    ASSERT_TRUE(pState->Engine());
}

void ViewerTest::Place(Vec3d eye, Vec3d target, Vec3d up) {
    Camera c;
    c.eye = eye;
    c.target = target;
    c.up = up;
    pState->SetCamera(c);
}

} // namespace gyro::test
