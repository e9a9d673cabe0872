/*
 * Checks the meshes the generators make and the built-in scene. Two helpers walk a mesh's
 * triangles: one pairs up directed edges to find gaps and flipped faces, the other compares vertex
 * normals with the winding. The other tests compare counts, positions and bounds with values
 * worked out by hand, and cast pick rays at the scene's shapes.
 */
#include "host/scene/Generators.h"
#include "host/scene/BuiltInScene.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace gyro::host;

namespace {

// Every directed edge of a closed, consistently wound surface appears once, and its
// reverse once.
void ExpectClosedAndConsistent(const Mesh& mesh) {
    // Edges are keyed by world position, not by index, so vertices repeated along a seam or a
    // sharp edge still match. The comparison is exact: a seam whose two sides differ by rounding
    // counts as open.
    std::map<std::pair<Vec3d, Vec3d>, int,
             bool (*)(const std::pair<Vec3d, Vec3d>&, const std::pair<Vec3d, Vec3d>&)>
        edges([](const auto& a, const auto& b) {
            auto key = [](const std::pair<Vec3d, Vec3d>& e) {
                return std::tuple(e.first.x, e.first.y, e.first.z, e.second.x, e.second.y,
                                  e.second.z);
            };
            return key(a) < key(b);
        });
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            Vec3d a = mesh.WorldPosition(mesh.indices[3 * t + k]);
            Vec3d b = mesh.WorldPosition(mesh.indices[3 * t + (k + 1) % 3]);
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        // Neighbours wound alike run along their shared edge in opposite directions, so a count of
        // 2 means that one of them is flipped.
        ASSERT_EQ(count, 1) << mesh.name << ": an edge is used twice the same way";
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << mesh.name << ": an open edge";
    }
}

// Normals are unit length and agree with the winding of the faces around them.
void ExpectNormalsFollowTheWinding(const Mesh& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (Vec3f n : mesh.normals)
        ASSERT_NEAR(Dot(n, n), 1, 1e-5) << mesh.name;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        uint32_t a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1], c = mesh.indices[3 * t + 2];
        Vec3f face =
            Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // Being strictly greater, this also refuses a triangle without area, whose cross product
        // is zero.
        ASSERT_GT(Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0) << mesh.name;
    }
}

} // namespace

TEST(GeneratorsTest, ClosedShapesHaveNoSeamsAndOutwardNormals) {
    for (const Mesh& mesh :
         {MakeUvSphere({1, 2, 3}, 2, 24, 12), MakeTorusKnot({}, 2, 0.3, 90, 10),
          MakeCylinder({0, -1, 0}, 1, 2, 20), MakeRoundedBox({5, 0, 0}, {1, 0.5, 2}, 0.2, 4),
          MakeBox({0, 0, 0}, {1, 2, 3})}) {
        ExpectClosedAndConsistent(mesh);
        ExpectNormalsFollowTheWinding(mesh);
    }
}

TEST(GeneratorsTest, TriangleCountsFollowTheirParameters) {
    // Each of the 24 segments has one triangle in either pole row and two in each of the ten rows
    // between: 24 * 22 = 528.
    EXPECT_EQ(MakeUvSphere({}, 1, 24, 12).TriangleCount(), 2u * 24 * 11);
    EXPECT_EQ(MakeHeightField(30, 10).TriangleCount(), 2u * 30 * 30);
    EXPECT_EQ(MakeHeightField(30, 10).positions.size(), 31u * 31);
    EXPECT_EQ(MakeTorusKnot({}, 2, 0.3, 90, 10).TriangleCount(), 2u * 90 * 10);
    EXPECT_EQ(MakeBox({}, {1, 1, 1}).TriangleCount(), 12u);
}

TEST(GeneratorsTest, SphereVerticesLieOnTheSphere) {
    // A million units out, floats are 0.0625 apart, so the tolerance can be met only if the
    // vertices are kept relative to a nearby origin.
    Mesh mesh = MakeUvSphere({1e6, 0, -1e6}, 3, 16, 8);
    for (uint32_t i = 0; i < mesh.positions.size(); ++i)
        EXPECT_NEAR(Length(mesh.WorldPosition(i) - Vec3d{1e6, 0, -1e6}), 3, 1e-6);
}

TEST(BuiltInSceneTest, ShapesStandOnTheGroundPlate) {
    Scene scene = MakeBuiltInScene();
    EXPECT_GE(scene.MeshCount(), 4u);
    EXPECT_GT(scene.TriangleCount(), 10000u);
    EXPECT_LT(scene.TriangleCount(), 100000u);
    // The plate has to be the scene's first mesh; the loop takes each later one for a shape
    // standing on it.
    const Bounds& plate = scene.MeshBounds(0);
    for (std::size_t m = 1; m < scene.MeshCount(); ++m) {
        const Bounds& b = scene.MeshBounds(m);
        EXPECT_GE(b.min.y, plate.max.y - 1e-6) << scene.GetMesh(m).name;
        EXPECT_GE(b.min.x, plate.min.x);
        EXPECT_LE(b.max.x, plate.max.x);
        EXPECT_GE(b.min.z, plate.min.z);
        EXPECT_LE(b.max.z, plate.max.z);
        EXPECT_NE(scene.GetMesh(m).color, scene.GetMesh(0).color);
        // Straight down just inside the shape's highest vertex hits the shape.
        const Mesh& mesh = scene.GetMesh(m);
        Vec3d top = mesh.WorldPosition(0);
        for (uint32_t i = 1; i < mesh.positions.size(); ++i)
            if (mesh.WorldPosition(i).y > top.y)
                top = mesh.WorldPosition(i);
        // The highest vertex may lie on a rim that a vertical ray would only graze, so the ray
        // moves sideways by a hundredth of the way to the centre. Its height stays that of the
        // vertex.
        Vec3d inwards = b.Center() - top;
        top += Vec3d{inwards.x, 0, inwards.z} * 0.01;
        auto hit = scene.Pick({top + Vec3d{0, 100, 0}, {0, -1, 0}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->mesh, m) << mesh.name;
    }
}
