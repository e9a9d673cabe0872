/*
 * Checks what a Scene says about its meshes and which ones it accepts, together with the helpers
 * that make them. Bounds and sphere are asked for again after visibility changes, since they cover
 * just the visible meshes and are empty optionals when there are none. The mesh tests build small
 * triangles with MakeMesh, then damage or alter a copy to see that AddMesh throws or that
 * SmoothNormals fills in what is missing.
 */
#include "host/scene/Scene.h"
#include "host/scene/Generators.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gyro::host;

TEST(SceneBoundsTest, OnlyVisibleMeshesCount) {
    Scene scene;
    EXPECT_FALSE(scene.VisibleBounds());
    EXPECT_FALSE(scene.VisibleSphere());
    scene.AddMesh(MakeUvSphere({0, 0, 0}, 1, 16, 8));
    scene.AddMesh(MakeUvSphere({10, 0, 0}, 2, 16, 8));
    auto all = scene.VisibleBounds();
    ASSERT_TRUE(all);
    EXPECT_NEAR(all->min.x, -1, 1e-6);
    // The second sphere reaches furthest: 10 + 2 = 12.
    EXPECT_NEAR(all->max.x, 12, 1e-6);

    scene.SetVisible(1, false);
    auto first = scene.VisibleBounds();
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->max.x, 1, 1e-6);
    EXPECT_NEAR(scene.VisibleSphere()->radius, 1, 1e-5);
    EXPECT_NEAR(scene.MeshBounds(1).max.x, 12, 1e-6); // still known while hidden

    scene.SetVisible(0, false);
    EXPECT_FALSE(scene.VisibleBounds());
    EXPECT_FALSE(scene.VisibleSphere());
}

TEST(SceneBoundsTest, SphereHoldsEveryVertexAndIsTighterThanTheBox) {
    Scene scene;
    scene.AddMesh(MakeUvSphere({1e6, 2, 3}, 1, 24, 12));
    scene.AddMesh(MakeTorusKnot({1e6 + 4, 0, 0}, 2, 0.4, 64, 8));
    auto sphere = scene.VisibleSphere();
    ASSERT_TRUE(sphere);
    // The comparison has no tolerance, so the radius must already make up for rounding, which
    // counts for more a million units out.
    for (std::size_t m = 0; m < scene.MeshCount(); ++m)
        for (uint32_t i = 0; i < scene.GetMesh(m).positions.size(); ++i)
            EXPECT_LE(Length(scene.GetMesh(m).WorldPosition(i) - sphere->center), sphere->radius);
    EXPECT_LT(sphere->radius, scene.VisibleBounds()->Radius());
}

TEST(SceneTest, MeshKeepsPrecisionFarFromTheOrigin) {
    // Floats near 1e7 are 1 apart, so absolute float positions would merge the first two vertices.
    // Stored relative to the origin, which is the first vertex, their 0.001 gap survives.
    Mesh mesh = MakeMesh("far", {{1e7 + 0.001, 0, 0}, {1e7 + 0.002, 0, 0}, {1e7, 1, 0}}, {0, 1, 2});
    EXPECT_EQ(mesh.origin.x, 1e7 + 0.001);
    EXPECT_NEAR(mesh.WorldPosition(1).x, 1e7 + 0.002, 1e-9);
}

TEST(SceneTest, RejectsMeshesThatDoNotFitTogether) {
    Mesh good = MakeMesh("t", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    Mesh badIndex = good, shortIndices = good, fewNormals = good, notFinite = good;
    // Each copy has one defect: an index past the three vertices, a count of indices that is no
    // multiple of three, a vertex without a normal, an infinite coordinate.
    badIndex.indices[2] = 3;
    shortIndices.indices.pop_back();
    fewNormals.normals.pop_back();
    notFinite.positions[1].x = INFINITY;
    for (Mesh* m : {&badIndex, &shortIndices, &fewNormals, &notFinite}) {
        Scene scene;
        EXPECT_THROW(scene.AddMesh(*m), std::invalid_argument);
        // A refused mesh must leave nothing behind in the scene.
        EXPECT_TRUE(scene.IsEmpty());
    }
    Scene scene;
    // The undamaged mesh goes in, so the throws above come from the defects alone.
    EXPECT_EQ(scene.AddMesh(good), 0u);
}

TEST(SmoothNormalsTest, MissingNormalsAreAreaWeightedAndGivenOnesStay) {
    // Two faces share the edge from (0,0,0) to (0,1,0): a large one facing +z and a
    // small one facing +x.
    std::vector<Vec3d> p{{0, 0, 0}, {0, 1, 0}, {-4, 0, 0}, {0, 0, 1}};
    Mesh mesh = MakeMesh("fold", p, {0, 1, 2, 0, 1, 3});
    Vec3f shared = mesh.normals[0];
    EXPECT_NEAR(Dot(shared, shared), 1, 1e-6);
    // The cross products are (0, 0, 4) and (1, 0, 0), and their normalized sum is about (0.24, 0,
    // 0.97). Without weights both parts would be 0.71 and this check would fail.
    EXPECT_GT(shared.z, 0.9f); // the large face weighs four times as much
    EXPECT_GT(shared.x, 0.1f);
    EXPECT_EQ(mesh.normals[2], (Vec3f{0, 0, 1}));

    // A zero normal marks a missing one. Vertex 3 belongs only to the small face and so gets +x,
    // while the normal set on vertex 0 stays although it fits neither face.
    mesh.normals[3] = {0, 0, 0};
    mesh.normals[0] = {0, 1, 0};
    SmoothNormals(mesh);
    EXPECT_EQ(mesh.normals[0], (Vec3f{0, 1, 0}));
    EXPECT_EQ(mesh.normals[3], (Vec3f{1, 0, 0}));
}
