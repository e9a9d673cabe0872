#include "host/scene/Import.h"
#include "TempDir.h"
#include "host/scene/Generators.h"
#include "host/scene/StlFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace gyro::host;
using gyro::test::TempDir;

namespace {

std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

Scene Imported(ImportResult result) {
    EXPECT_TRUE(result) << result.error;
    return result.scene ? std::move(*result.scene) : Scene();
}

void ExpectNear(Vec3d a, Vec3d b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectUnitNormals(const Mesh& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (Vec3f n : mesh.normals)
        EXPECT_NEAR(Dot(n, n), 1, 1e-5);
}

constexpr const char* kTetrahedronStl = R"(solid tetra
facet normal 0 0 -1
 outer loop
  vertex 0 0 0
  vertex 0 1 0
  vertex 1 0 0
 endloop
endfacet
facet normal 0 -1 0
 outer loop
  vertex 0 0 0
  vertex 1 0 0
  vertex 0 0 1
 endloop
endfacet
facet normal -1 0 0
 outer loop
  vertex 0 0 0
  vertex 0 0 1
  vertex 0 1 0
 endloop
endfacet
facet normal 0.577 0.577 0.577
 outer loop
  vertex 1 0 0
  vertex 0 1 0
  vertex 0 0 1
 endloop
endfacet
endsolid tetra
)";

// The binary body of a PLY file whose format line was damaged in transit.
constexpr char kDamagedPlyBody[] =
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x34"
    "\x00\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x80\x3f\x00\x00\x00\x00\x03\x00\x00\x00\x00\x01\x00\x01\x00\x00\x00\x02\x00\x00\x00";

// A binary PLY triangle whose face gives its length as a 32-bit number, with the header
// line of the vertices' y as given.
std::string BinaryPly(uint32_t faceLength, const std::string& strYLine = "property float y\n") {
    std::string ply = "ply\nformat binary_little_endian 1.0\nelement vertex 3\n"
                      "property float x\n" +
                      strYLine +
                      "property float z\n"
                      "element face 1\nproperty list uint int vertex_indices\nend_header\n";
    const float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t corners[3] = {0, 1, 2};
    ply.append(reinterpret_cast<const char*>(vertices), sizeof vertices);
    ply.append(reinterpret_cast<const char*>(&faceLength), 4);
    ply.append(reinterpret_cast<const char*>(corners), sizeof corners);
    return ply;
}

} // namespace

TEST(ImportTest, ObjQuadIsTriangulatedSmoothedAndColouredByItsMaterial) {
    TempDir dir;
    Write(dir, "quad.mtl", "newmtl red\nKd 0.8 0.1 0.2\n");
    std::string path = Write(dir, "quad.obj",
                             "mtllib quad.mtl\no panel\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 5\n"
                             "usemtl red\nf 1 2 3 4\n");
    Scene scene = Imported(ImportScene(path));
    ASSERT_EQ(scene.MeshCount(), 1u);
    const Mesh& mesh = scene.GetMesh(0);
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    EXPECT_EQ(mesh.positions.size(), 4u); // the corners are shared
    ExpectUnitNormals(mesh);
    EXPECT_NEAR(mesh.color.r, 0.8f, 1e-6);
    EXPECT_NEAR(mesh.color.g, 0.1f, 1e-6);
    ExpectNear(scene.VisibleBounds()->min, {0, 0, 0}, 1e-9);
    ExpectNear(scene.VisibleBounds()->max, {2, 1, 5}, 1e-9);
}

TEST(ImportTest, StrayAndBrokenVerticesDoNotWidenTheBounds) {
    TempDir dir;
    std::string path = Write(dir, "stray.obj",
                             "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 500 500 500\nv nan 0 inf\n"
                             "f 1 2 3\nf 1 2 5\n");
    Scene scene = Imported(ImportScene(path));
    EXPECT_EQ(scene.TriangleCount(), 1u);
    ExpectNear(scene.VisibleBounds()->max, {1, 1, 0}, 1e-9);
}

TEST(ImportTest, AsciiStlKeepsItsFacetsWithTheDefaultColour) {
    TempDir dir;
    Scene scene = Imported(ImportScene(Write(dir, "tetra.stl", kTetrahedronStl)));
    ASSERT_EQ(scene.MeshCount(), 1u);
    EXPECT_EQ(scene.TriangleCount(), 4u);
    ExpectUnitNormals(scene.GetMesh(0));
    EXPECT_EQ(scene.GetMesh(0).color, kDefaultMeshColor);
    ExpectNear(scene.VisibleBounds()->max, {1, 1, 1}, 1e-9);
    EXPECT_TRUE(scene.Pick({{0.2, 0.2, 5}, {0, 0, -1}}));
}

TEST(ImportTest, PlyAndOffFacesBecomeTriangles) {
    TempDir dir;
    const std::pair<const char*, const char*> files[] = {
        {"patch.ply",
         "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\n"
         "property float z\nelement face 2\nproperty list uchar int vertex_indices\n"
         "end_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.5 0.5 -3\n4 0 1 2 3\n3 0 1 4\n"},
        {"patch.off", "OFF\n5 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.5 0.5 -3\n4 0 1 2 3\n3 0 1 4\n"},
    };
    for (auto [name, text] : files) {
        SCOPED_TRACE(name);
        Scene scene = Imported(ImportScene(Write(dir, name, text)));
        EXPECT_EQ(scene.TriangleCount(), 3u);
        ExpectUnitNormals(scene.GetMesh(0));
        ExpectNear(scene.VisibleBounds()->min, {0, 0, -3}, 1e-9);
    }
    // Lengths of 32 bits, which are read before the file is.
    EXPECT_EQ(Imported(ImportScene(Write(dir, "triangle.ply", BinaryPly(3)))).TriangleCount(), 1u);
}

TEST(ImportTest, NodeTransformsComposeInDoubleAndMirrorsKeepTheWinding) {
    TempDir dir;
    float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::ofstream(dir.File("tri.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(positions), sizeof positions);
    std::string gltf = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"children": [1], "translation": [1000000.5, 0, 0]},
                {"mesh": 0, "scale": [-1, 1, 1]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
      "materials": [{"name": "green", "pbrMetallicRoughness": {"baseColorFactor": [0.1, 0.6, 0.3, 1]}}],
      "buffers": [{"uri": "tri.bin", "byteLength": 36}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]}]})";
    Scene scene = Imported(ImportScene(Write(dir, "tri.gltf", gltf)));
    ASSERT_EQ(scene.TriangleCount(), 1u);
    const Bounds bounds = *scene.VisibleBounds();
    EXPECT_EQ(bounds.min.x, 1000000.5 - 1); // the child's mirror, then the parent's move
    EXPECT_EQ(bounds.max.x, 1000000.5);
    const Mesh& mesh = scene.GetMesh(0);
    Vec3f face = Cross(mesh.positions[mesh.indices[1]] - mesh.positions[mesh.indices[0]],
                       mesh.positions[mesh.indices[2]] - mesh.positions[mesh.indices[0]]);
    EXPECT_GT(Dot(face, mesh.normals[mesh.indices[0]]), 0);
    EXPECT_NEAR(mesh.color.g, 0.6f, 1e-6);
}

TEST(ImportTest, BinaryStlRoundTripsThroughTheWriter) {
    TempDir dir;
    Mesh sphere = MakeUvSphere({10, -20, 30}, 2, 32, 16);
    ASSERT_TRUE(WriteBinaryStl(dir.File("ball.stl"), sphere));
    EXPECT_EQ(std::filesystem::file_size(dir.File("ball.stl")), 84 + 50 * sphere.TriangleCount());
    Scene scene = Imported(ImportScene(dir.File("ball.stl")));
    ASSERT_EQ(scene.MeshCount(), 1u);
    const Mesh& mesh = scene.GetMesh(0);
    EXPECT_EQ(mesh.name, "ball");
    EXPECT_EQ(mesh.TriangleCount(), sphere.TriangleCount());
    ExpectUnitNormals(mesh);
    Bounds bounds = *scene.VisibleBounds();
    ExpectNear(bounds.min, {8, -22, 28}, 1e-5);
    ExpectNear(bounds.max, {12, -18, 32}, 1e-5);
    // Flat faces: the normals at a triangle's corners are its face normal, outwards.
    Vec3d p = mesh.WorldPosition(mesh.indices[0]) - Vec3d{10, -20, 30};
    EXPECT_GT(Dot(ToDouble(mesh.normals[0]), p), 0);
    EXPECT_EQ(mesh.normals[0], mesh.normals[1]);
}

TEST(ImportTest, BinaryStlDropsTrianglesThatAreNotFinite) {
    TempDir dir;
    Mesh box = MakeBox({}, {1, 1, 1});
    ASSERT_TRUE(WriteBinaryStl(dir.File("box.stl"), box));
    {
        std::fstream file(dir.File("box.stl"), std::ios::in | std::ios::out | std::ios::binary);
        float nan = NAN;
        file.seekp(84 + 50 * 3 + 12 + 4);
        file.write(reinterpret_cast<const char*>(&nan), 4);
    }
    Scene scene = Imported(ImportScene(dir.File("box.stl")));
    EXPECT_EQ(scene.TriangleCount(), 11u);
}

TEST(ImportTest, FilesThatCannotBeReadSayWhy) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("models.obj"));
    std::string truncated(84 + 50 * 2, '\0');
    uint32_t three = 3;
    std::memcpy(truncated.data() + 80, &three, 4);
    std::string headerOnly(84, '\0');
    struct Case {
        std::string path;
        std::string reason; // empty: any reason of assimp's
    } cases[] = {
        {dir.File("missing.obj"), "the file does not exist"},
        {dir.File("models.obj"), "it is a folder, not a file"},
        {"/dev/zero", "it is a device or a pipe, not a file"},
        {Write(dir, "empty.stl", ""), "the file is empty"},
        {Write(dir, "short.stl", truncated), "the file ends before its 3 triangles"},
        {Write(dir, "none.stl", headerOnly), "the file holds no triangles"},
        {Write(dir, "notes.txt", "These are not the triangles you are looking for.\n"), ""},
        {Write(dir, "broken.ply", "ply\nformat ascii 1.0\nelement vertex 3\nend_header\n1 2\n"),
         ""},
        {Write(dir, "broken.gltf", R"({"asset": {"version": "2.0"}, "meshes": [)"), ""},
        // Face indices beyond the vertices, and more faces than the file gives, once
        // corrupted the heap or stopped the program.
        {Write(dir, "far.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
               "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"),
         ""},
        {Write(dir, "short.off", "OFF\n3 20 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), ""},
        // A damaged format line that left triangles marked as polygons, and a header
        // without its end, stopped the program or kept it reading for ever.
        {Write(dir, "damaged.ply",
               std::string("ply\nformat binary_l ttle_endian 1.0\nelement vertex 3\n"
                           "property float x\nproperty float y\nproperty float z\n"
                           "element face 1\nproperty list uchar int vertex_indices\n"
                           "end_header\n") +
                   std::string(kDamagedPlyBody, sizeof kDamagedPlyBody - 1)),
         ""},
        {Write(dir, "endless.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nend_headr\n0 0 0\n1 0 0\n0 1 0\n"),
         "its header does not end"},
        {Write(dir, "glued.ply",
               "\nply999\nformat ascii 1.0\nelement vertex 1\nend_headed_header\n"),
         "its header does not end"},
        // Headers promising millions of elements in a few bytes made the reader
        // allocate for all of them first.
        {Write(dir, "huge.ply",
               "ply\nformat binary_little_endian 1.0\nelement vertex 20000000\n"
               "property float x\nproperty float y\nproperty float z\nend_header\n"),
         "its header declares more elements than the file holds"},
        {Write(dir, "huge.off", "OFF\n20000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
         "its header declares more elements than the file holds"},
        // The readers find counts glued to the words before them, too.
        {Write(dir, "glued.off", "OFF2000000\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n"),
         "its header declares more elements than the file holds"},
        {Write(dir, "glued-count.ply",
               "ply\nformat ascii 1.0\nelement 2000000vertex 3\nproperty float x\n"
               "property float y\nproperty float z\nend_header\n0 0 0\n1 0 0\n0 1 0\n"),
         "its header declares more elements than the file holds"},
        // A face's length, in text or in binary, that the reader allocated for first.
        {Write(dir, "long-face.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
               "end_header\n0 0 0\n1 0 0\n0 1 0\n100000000 0 1 2\n"),
         "a face has more corners than a model can have"},
        {Write(dir, "long-face-binary.ply", BinaryPly(100000000)),
         "a face has more corners than a model can have"},
        // The reader stops an element's properties at a line it does not know and then
        // reads a face's length from the middle of a vertex.
        {Write(dir, "stray-line.ply", BinaryPly(3, "propertyy\n")),
         "its header holds a line that is not PLY"},
        {Write(dir, "short-property.ply", BinaryPly(3, "property float!y\n")),
         "its header holds a line that is not PLY"},
        // An element of its own, which the reader took for faces or read gigabytes out of.
        {Write(dir, "own-element.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement custom 2\nproperty float a\nelement face 1\n"
               "property list int int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n5\n"
               "6\n3 0 1 2\n"),
         "it holds elements other than vertices, faces, edges, strips and materials"},
    };
    for (const Case& c : cases) {
        ImportResult result = ImportScene(c.path);
        EXPECT_FALSE(result) << c.path;
        EXPECT_FALSE(result.cancelled);
        std::string prefix = "cannot read " + c.path + ": ";
        ASSERT_EQ(result.error.substr(0, prefix.size()), prefix) << result.error;
        if (c.reason.empty())
            EXPECT_GT(result.error.size(), prefix.size() + 5) << result.error;
        else
            EXPECT_EQ(result.error.substr(prefix.size()), c.reason);
    }
}

TEST(ImportTest, ProgressRisesToTheEndAfterTheDelayOnly) {
    TempDir dir;
    ASSERT_TRUE(WriteBinaryStl(dir.File("field.stl"), MakeHeightField(100, 1)));
    std::vector<double> fractions;
    ImportOptions options;
    options.progressDelaySeconds = 0;
    options.progress = [&](double f) { fractions.push_back(f); };
    ASSERT_TRUE(ImportScene(dir.File("field.stl"), options));
    ASSERT_GE(fractions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    fractions.clear();
    options.progressDelaySeconds = 3600;
    ASSERT_TRUE(ImportScene(dir.File("field.stl"), options));
    EXPECT_TRUE(fractions.empty());
}

TEST(ImportTest, CancelStopsEitherReader) {
    TempDir dir;
    ASSERT_TRUE(WriteBinaryStl(dir.File("field.stl"), MakeHeightField(100, 1)));
    std::string obj = Write(dir, "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    for (const std::string& path : {dir.File("field.stl"), obj}) {
        std::atomic<bool> cancel = false;
        ImportOptions options;
        options.progressDelaySeconds = 0;
        options.progress = [&](double) { cancel = true; };
        options.pCancel = &cancel;
        ImportResult result = ImportScene(path, options);
        EXPECT_FALSE(result) << path;
        EXPECT_TRUE(result.cancelled) << path;
        EXPECT_EQ(result.error, "cannot read " + path + ": the import was cancelled");
    }
}
