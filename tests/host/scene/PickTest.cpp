/*
 * Picks rays against a Scene and compares the optional hit with answers known beforehand. Square
 * and Down build cases whose point, normal and distance can be read off by hand, while BruteForce
 * works out the nearest distance without the tree, as a reference for random rays. The tests add
 * meshes first, then call Scene::Pick, and look at the hit only after checking that there is one.
 * The last tests aim at precision far from the origin, at awkward tree builds and at trees still
 * being built on another thread.
 */
#include "host/scene/Generators.h"
#include "host/scene/Scene.h"

#include <gtest/gtest.h>

#include <random>

using namespace gyro::host;

namespace {

// A unit square in the z = z0 plane about (cx, cy), facing +z.
Mesh Square(Vec3d center, double half = 1) {
    // The corners run counter-clockwise seen from +z, which makes both triangles face +z. half is
    // half the edge length, so the default square spans -1 to 1 about its centre.
    std::vector<Vec3d> p{center + Vec3d{-half, -half, 0}, center + Vec3d{half, -half, 0},
                         center + Vec3d{half, half, 0}, center + Vec3d{-half, half, 0}};
    return MakeMesh("square", p, {0, 1, 2, 0, 2, 3});
}

// The direction has length 1, so a hit's distance is simply the difference in z.
Ray Down(Vec3d from) {
    return {from, {0, 0, -1}};
}

// The nearest hit over every triangle, for checking the tree.
std::optional<double> BruteForce(const Mesh& mesh, const Ray& ray) {
    // The Möller-Trumbore test, in doubles. For the default square at the origin and a ray down
    // from (0.25, -0.5, 5), the first triangle gives det = 4, u = 1.5 / 4 = 0.375, v = 1 / 4 =
    // 0.25 and d = 20 / 4 = 5.
    std::optional<double> best;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        Vec3d a = mesh.WorldPosition(mesh.indices[3 * t]);
        Vec3d e1 = mesh.WorldPosition(mesh.indices[3 * t + 1]) - a;
        Vec3d e2 = mesh.WorldPosition(mesh.indices[3 * t + 2]) - a;
        Vec3d p = Cross(ray.direction, e2);
        double det = Dot(e1, p);
        // A zero determinant means that the ray runs parallel to the triangle or that the triangle
        // has no area; the divisions below need it gone.
        if (det == 0)
            continue;
        Vec3d s = ray.origin - a;
        double u = Dot(s, p) / det, v = Dot(ray.direction, Cross(s, e1)) / det;
        double d = Dot(e2, Cross(s, e1)) / det;
        // Borders count as inside, so a ray through the edge two triangles share is not lost
        // between them. The sign of det is not looked at, which lets back faces count, as they do
        // for Pick.
        if (u >= 0 && v >= 0 && u + v <= 1 && d >= 0 && (!best || d < *best))
            best = d;
    }
    return best;
}

} // namespace

TEST(PickTest, HitsTheSquareWithPointNormalAndDistance) {
    Scene scene;
    scene.AddMesh(Square({0, 0, 0}));
    // The point lies inside the first triangle, clear of the diagonal that both triangles share.
    auto hit = scene.Pick(Down({0.25, -0.5, 5}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0.25, 1e-12);
    EXPECT_NEAR(hit->point.y, -0.5, 1e-12);
    EXPECT_NEAR(hit->point.z, 0, 1e-12);
    EXPECT_NEAR(hit->distance, 5, 1e-12);
    EXPECT_EQ(hit->normal, (Vec3d{0, 0, 1}));
    EXPECT_EQ(hit->mesh, 0u);
}

TEST(PickTest, MissesBesideBehindAndAlongTheSurface) {
    Scene scene;
    scene.AddMesh(Square({0, 0, 0}));
    EXPECT_FALSE(scene.Pick(Down({1.5, 0, 5})));         // beside
    EXPECT_FALSE(scene.Pick({{0, 0, 5}, {0, 0, 1}}));    // pointing away
    // This ray crosses the square's whole width but lies in its plane, so there is no single point
    // to report.
    EXPECT_FALSE(scene.Pick({{-5, 0, 0}, {1, 0, 0}}));   // in the plane
    // A zero direction and a NaN origin must give no hit, not a hit with meaningless numbers.
    EXPECT_FALSE(scene.Pick({{0, 0, 5}, {0, 0, 0}}));    // no direction
    EXPECT_FALSE(scene.Pick({{0, 0, NAN}, {0, 0, -1}})); // no origin
    EXPECT_FALSE(Scene().Pick(Down({0, 0, 5})));         // nothing there
}

TEST(PickTest, NearestOfTwoWhicheverWasAddedFirst) {
    // The near square is 10 - 2 = 8 away and the far one 13. With both orders tried, a pick that
    // kept the first or the last hit found would fail one of them.
    for (bool nearFirst : {true, false}) {
        Scene scene;
        Mesh nearMesh = Square({0, 0, 2}), farMesh = Square({0, 0, -3});
        scene.AddMesh(nearFirst ? nearMesh : farMesh);
        scene.AddMesh(nearFirst ? farMesh : nearMesh);
        auto hit = scene.Pick(Down({0, 0, 10}));
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 8, 1e-12);
        EXPECT_EQ(hit->mesh, nearFirst ? 0u : 1u);
    }
}

TEST(PickTest, BackFaceCountsAndItsNormalFacesTheRay) {
    Scene scene;
    scene.AddMesh(Square({0, 0, 0}));
    auto hit = scene.Pick({{0.1, 0.1, -4}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, 1e-12);
    // The square's own normal is +z; the hit reports it turned against the ray, which travels
    // along +z.
    EXPECT_EQ(hit->normal, (Vec3d{0, 0, -1}));
}

TEST(PickTest, HiddenMeshIsNotPicked) {
    Scene scene;
    scene.AddMesh(Square({0, 0, 2}));
    scene.AddMesh(Square({0, 0, 0}));
    // The hidden square is the nearer one, so the ray has to pass through it. The other keeps
    // index 1: hiding does not renumber meshes.
    scene.SetVisible(0, false);
    auto hit = scene.Pick(Down({0, 0, 10}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->mesh, 1u);
}

TEST(PickTest, RayOriginInsideTheMeshFindsTheSurfaceAhead) {
    Scene scene;
    scene.AddMesh(MakeUvSphere({0, 0, 0}, 1, 32, 16));
    auto hit = scene.Pick({{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(hit);
    // Flat facets only approximate the sphere, so the surface can lie slightly nearer than 1.
    EXPECT_NEAR(hit->distance, 1, 0.01);
    EXPECT_LT(hit->normal.x, -0.99); // the inside faces the ray
}

// A float ray from a far camera or a far mesh would be off by centimetres.
TEST(PickTest, FarFromTheOriginPicksAsPreciselyAsAtIt) {
    struct Case {
        Vec3d meshOffset;
        double cameraDistance;
    };
    for (Case c : {Case{{0, 0, 0}, 3}, Case{{1e6, -1e6, 1e6}, 3}, Case{{0, 0, 0}, 1e6},
                   Case{{1e6, 1e6, 1e6}, 1e6}}) {
        Scene scene;
        // The square is 0.02 wide, while neighbouring floats near 1e6 are 0.0625 apart: single
        // precision could not even tell its corners apart there.
        scene.AddMesh(Square(c.meshOffset, 0.01));
        Vec3d dir = Normalize({0.3, -0.2, -1});
        // aim lies in the square's plane and less than 0.01 from its centre on both axes, so it is
        // the exact point the ray should hit.
        Vec3d aim = c.meshOffset + Vec3d{0.001234, -0.004321, 0};
        auto hit = scene.Pick({aim - dir * c.cameraDistance, dir});
        ASSERT_TRUE(hit) << c.meshOffset.x << " " << c.cameraDistance;
        Vec3d error = hit->point - aim;
        // The bound stays at 1e-9 up to a camera distance of 1000 and then grows with it, to 1e-6
        // at a distance of 1e6.
        EXPECT_LT(Length(error), 1e-9 * std::max(1.0, c.cameraDistance / 1e3))
            << c.meshOffset.x << " " << c.cameraDistance;
        EXPECT_NEAR(hit->distance, c.cameraDistance, 1e-9 * c.cameraDistance);
    }
}

TEST(PickTest, TreeFindsTheSameNearestHitAsEveryTriangle) {
    // The field is large enough for its halves to be built as separate tasks.
    Scene scene;
    scene.AddMesh(MakeHeightField(80, 10));
    scene.AddMesh(MakeTorusKnot({0, 1, 0}, 3, 0.6, 96, 12));
    // The fixed seed repeats the same rays in each run, so the index printed on failure finds the
    // ray again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-6, 6);
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        // Origins lie between heights 0 and 12 and the rays always lead downwards. The direction
        // is normalized, so distances are in scene units.
        Ray ray{{u(rng), 6 + u(rng), u(rng)}, Normalize({u(rng), -6, u(rng)})};
        std::optional<double> expected;
        for (std::size_t m = 0; m < scene.MeshCount(); ++m)
            if (auto d = BruteForce(scene.GetMesh(m), ray); d && (!expected || *d < *expected))
                expected = d;
        auto hit = scene.Pick(ray);
        ASSERT_EQ(hit.has_value(), expected.has_value()) << i;
        if (hit) {
            ++hits;
            EXPECT_NEAR(hit->distance, *expected, 1e-6) << i;
        }
    }
    // Guards against a test that passes because nearly all rays miss both ways.
    EXPECT_GT(hits, 100);
}

TEST(PickTest, IdenticalTrianglesAndALongRowStillBuildAUsableTree) {
    // Centroids that no plane separates, and sizes growing geometrically, push the
    // build to its fallbacks.
    std::vector<Vec3d> p;
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < 2000; ++i) {
        // The first thousand triangles coincide at x = 0. The rest stand at 1.01^0 = 1 up to
        // 1.01^999, about 20,750, with gaps that widen by one percent a step.
        double x = i < 1000 ? 0 : std::pow(1.01, double(i - 1000));
        p.insert(p.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        idx.insert(idx.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    Scene scene;
    scene.AddMesh(MakeMesh("soup", p, idx));
    auto hit = scene.Pick(Down({0.2, 0.2, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1, 1e-12);
    // Triangle 1900 starts here, at about 7749. Its neighbours are some 77 away and the triangle
    // is 1 wide, so only this one can be hit.
    double x = std::pow(1.01, 900.0);
    hit = scene.Pick(Down({x + 0.1, 0.1, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, x + 0.1, 1e-6 * x);
}

// Meshes this large build their tree on another thread: a pick waits for it, and a
// scene moved or destroyed meanwhile neither frees what the build reads nor waits for
// ever.
TEST(PickTest, TreesStillBuildingServeAPickAndOutliveNoScene) {
    Mesh field = MakeHeightField(200, 10);
    // Makes sure the mesh really has the size this test is about, at least 65536 triangles.
    ASSERT_GE(field.TriangleCount(), 1u << 16);
    // The scene dies at the end of each round, right after two builds were started; repeating it
    // gives different timings a chance.
    for (int i = 0; i < 3; ++i) {
        Scene building;
        building.AddMesh(field);
        building.AddMesh(field); // the first entry moves while its tree is built
    }
    Scene scene;
    scene.AddMesh(field);
    // The move comes straight after the mesh is added, so the build may still be running when the
    // scene changes its address.
    Scene moved = std::move(scene);
    auto hit = moved.Pick({{0.3, 5, 0.2}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 0.3, 1e-9);
    EXPECT_NEAR(hit->point.z, 0.2, 1e-9);
}
