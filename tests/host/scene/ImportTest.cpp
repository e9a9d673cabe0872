/*
 * Writes small model files into a temporary folder, imports them and checks the scene that comes
 * out, or the words of the refusal. Helper functions build the file contents, Write stores them
 * and returns the path, and Imported unwraps a result that should have succeeded. The table of
 * unreadable files looks at the ImportResult itself, since its error and detail texts are what is
 * tested. The last tests drive an import through its options, with a progress callback and a
 * cancel flag. A TempDir has to outlive each import that reads from it.
 */
#include "host/scene/Import.h"
#include "TempDir.h"
#include "host/scene/Generators.h"
#include "host/scene/StlFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <tuple>

using namespace gyro::host;
using gyro::test::TempDir;

namespace {

// The stream is a temporary that closes at the end of its statement, so the bytes are on file
// before the path is returned. Binary mode keeps line ends and zero bytes as given.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Takes the scene out of a result. A failed import is recorded with its error text and yields an
// empty scene, so the caller goes on to its own checks instead of following a null pointer.
Scene Imported(ImportResult result) {
    EXPECT_TRUE(result) << result.error;
    return result.scene ? std::move(*result.scene) : Scene();
}

void ExpectNear(Vec3d a, Vec3d b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Compares the squared length with 1, which needs no root: a tolerance of 1e-5 there allows about
// 5e-6 on the length. The sizes are checked first because a mesh without normals would pass the
// loop unnoticed.
void ExpectUnitNormals(const Mesh& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (Vec3f n : mesh.normals)
        EXPECT_NEAR(Dot(n, n), 1, 1e-5);
}

// Four facets over the origin and the unit points of the axes, wound so that their normals point
// outwards. The first, for example, runs (0,0,0), (0,1,0), (1,0,0), whose cross product is
// (0,0,-1), as its normal says.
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
    // The numbers are copied as they lie in memory, so the file matches its little-endian header
    // only on a little-endian machine.
    const float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t corners[3] = {0, 1, 2};
    ply.append(reinterpret_cast<const char*>(vertices), sizeof vertices);
    // The length need not be true: three corners follow whatever it says. With 100000000 the face
    // claims far more than the 12 bytes left in the file.
    ply.append(reinterpret_cast<const char*>(&faceLength), 4);
    ply.append(reinterpret_cast<const char*>(corners), sizeof corners);
    return ply;
}

// The mesh as OBJ text: its vertices and triangles, without normals.
std::string Obj(const Mesh& mesh) {
    std::string obj;
    char line[128];
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3d p = mesh.WorldPosition(uint32_t(i));
        // Nine significant digits are enough to tell any two floats apart. Vertices at the same
        // position print the same text, which lets the reader merge them again.
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", p.x, p.y, p.z);
        obj += line;
    }
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        // OBJ counts vertices from 1 while the mesh counts from 0, so each index goes up by one.
        std::snprintf(line, sizeof line, "f %u %u %u\n", mesh.indices[3 * t] + 1,
                      mesh.indices[3 * t + 1] + 1, mesh.indices[3 * t + 2] + 1);
        obj += line;
    }
    return obj;
}

// Counts positions by exact comparison, so vertices that a generator repeats at one place, as
// along a seam, count once. This is the vertex count to expect of a surface that is smooth all
// over.
std::size_t DistinctPositions(const Mesh& mesh) {
    std::set<std::tuple<double, double, double>> distinct;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3d p = mesh.WorldPosition(uint32_t(i));
        distinct.insert({p.x, p.y, p.z});
    }
    return distinct.size();
}

// A PLY triangle in text, with the given lines after the format line and between the
// vertices' properties and the faces.
std::string TextPly(const std::string& strAfterFormat, const std::string& strAfterVertices = "") {
    return "ply\nformat ascii 1.0\n" + strAfterFormat +
           "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n" +
           strAfterVertices +
           "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
           "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
}

std::string RandomBytes(std::size_t size) {
    // The seed is fixed and the standard defines this generator's sequence, so each run imports
    // the same bytes and a failure can be repeated.
    std::mt19937 rng(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng());
    return bytes;
}

} // namespace

TEST(ImportTest, ObjQuadIsTriangulatedSmoothedAndColouredByItsMaterial) {
    TempDir dir;
    // The material file goes first and into the same folder, because the OBJ file names it without
    // a path and the import looks it up while reading.
    Write(dir, "quad.mtl", "newmtl red\nKd 0.8 0.1 0.2\n");
    // The fourth corner lies 5 above the plane of the other three, so the two triangles meet at an
    // angle. Four positions are still expected: the quad's diagonal must not split its corners in
    // two.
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
    // Vertex 4 is finite but no face uses it; vertex 5 is not finite and spoils the second face.
    // One triangle remains, and the bounds must come from its corners alone: either stray vertex
    // would push the maximum away from (1, 1, 0).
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
    // The text gives no colour, so the mesh must carry the default one.
    EXPECT_EQ(scene.GetMesh(0).color, kDefaultMeshColor);
    ExpectNear(scene.VisibleBounds()->max, {1, 1, 1}, 1e-9);
    // The ray comes down at x = y = 0.2 and meets the slanted facet, where x + y + z = 1, at z =
    // 0.6.
    EXPECT_TRUE(scene.Pick({{0.2, 0.2, 5}, {0, 0, -1}}));
}

TEST(ImportTest, PlyAndOffFacesBecomeTriangles) {
    TempDir dir;
    // Both files hold the same patch: a quad, which becomes two triangles, and a triangle, three
    // in all. Only the triangle uses the fifth vertex, whose z of -3 must show up in the bounds.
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
    // Nine floats make the 36 bytes that the buffer's byteLength declares. The temporary stream
    // closes here, before the import opens the file through the buffer's relative name.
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
    // The child turns x from 0..1 into -1..0 and the parent then moves it to 999999.5..1000000.5.
    // Composed the other way round, the mirror would throw the mesh to negative x. The halves are
    // exact in binary, so equality can be asked for.
    EXPECT_EQ(bounds.min.x, 1000000.5 - 1); // the child's mirror, then the parent's move
    EXPECT_EQ(bounds.max.x, 1000000.5);
    const Mesh& mesh = scene.GetMesh(0);
    // A mirror reverses the order in which the corners appear, but leaves this triangle's normal
    // along z as it was. Unless the import swaps two corners, the cross product points against the
    // normal and the product below is negative.
    Vec3f face = Cross(mesh.positions[mesh.indices[1]] - mesh.positions[mesh.indices[0]],
                       mesh.positions[mesh.indices[2]] - mesh.positions[mesh.indices[0]]);
    EXPECT_GT(Dot(face, mesh.normals[mesh.indices[0]]), 0);
    EXPECT_NEAR(mesh.color.g, 0.6f, 1e-6);
}

TEST(ImportTest, BinaryStlRoundTripsThroughTheWriter) {
    TempDir dir;
    Mesh sphere = MakeUvSphere({10, -20, 30}, 2, 32, 16);
    ASSERT_TRUE(WriteBinaryStl(dir.File("ball.stl"), sphere));
    // A binary STL file has an 80-byte header and a 4-byte count, then 50 bytes for each triangle:
    // twelve floats and two attribute bytes.
    EXPECT_EQ(std::filesystem::file_size(dir.File("ball.stl")), 84 + 50 * sphere.TriangleCount());
    Scene scene = Imported(ImportScene(dir.File("ball.stl")));
    ASSERT_EQ(scene.MeshCount(), 1u);
    const Mesh& mesh = scene.GetMesh(0);
    // The format gives no usable name here, so the mesh is called after the file, without its
    // extension.
    EXPECT_EQ(mesh.name, "ball");
    EXPECT_EQ(mesh.TriangleCount(), sphere.TriangleCount());
    ExpectUnitNormals(mesh);
    Bounds bounds = *scene.VisibleBounds();
    // The centre (10, -20, 30) less and plus the radius of 2 on each axis.
    ExpectNear(bounds.min, {8, -22, 28}, 1e-5);
    ExpectNear(bounds.max, {12, -18, 32}, 1e-5);
    // Flat faces: the normals at a triangle's corners are its face normal, outwards.
    Vec3d p = mesh.WorldPosition(mesh.indices[0]) - Vec3d{10, -20, 30};
    // Seen from the sphere's centre, a corner's position is itself an outward direction, so a
    // positive product shows that the normal points out.
    EXPECT_GT(Dot(ToDouble(mesh.normals[0]), p), 0);
    EXPECT_EQ(mesh.normals[0], mesh.normals[1]);
}

TEST(ImportTest, BinaryStlDropsTrianglesThatAreNotFinite) {
    TempDir dir;
    Mesh box = MakeBox({}, {1, 1, 1});
    ASSERT_TRUE(WriteBinaryStl(dir.File("box.stl"), box));
    {
        // Opened for reading as well as writing, because opening for writing alone would empty the
        // file. The block closes it again, so the change is stored before the import reads it.
        std::fstream file(dir.File("box.stl"), std::ios::in | std::ios::out | std::ios::binary);
        float nan = NAN;
        // Past the 84 bytes of header and count, three whole triangles, the fourth one's 12-byte
        // normal and its first x: byte 250, the y of its first corner. One bad number has to cost
        // the whole triangle, which leaves 11 of the box's 12.
        file.seekp(84 + 50 * 3 + 12 + 4);
        file.write(reinterpret_cast<const char*>(&nan), 4);
    }
    Scene scene = Imported(ImportScene(dir.File("box.stl")));
    EXPECT_EQ(scene.TriangleCount(), 11u);
}

// Normals are made where the file has none: smooth across shallow angles, so a round
// surface shares its vertices, and sharp along edges, so a box keeps flat faces.
TEST(ImportTest, MadeNormalsAreSmoothOnCurvesAndSharpAtEdges) {
    TempDir dir;
    Mesh sphere = MakeUvSphere({1, 2, 3}, 2, 48, 24);
    Scene round = Imported(ImportScene(Write(dir, "ball.obj", Obj(sphere))));
    ASSERT_EQ(round.MeshCount(), 1u);
    const Mesh& ball = round.GetMesh(0);
    // The generated sphere may repeat vertices where it closes on itself. The import must bring
    // them together, since a normal made from only one side of the seam would show as a crease.
    EXPECT_EQ(ball.positions.size(), DistinctPositions(sphere));
    for (std::size_t i = 0; i < ball.positions.size(); ++i) {
        // The true normal of a sphere runs along its radius. A product above 0.99 allows the made
        // normal to stray by about 8 degrees.
        Vec3d radial = Normalize(ball.WorldPosition(uint32_t(i)) - Vec3d{1, 2, 3});
        EXPECT_GT(Dot(ToDouble(ball.normals[i]), radial), 0.99);
    }

    Scene boxes = Imported(ImportScene(Write(dir, "box.obj", Obj(MakeBox({}, {1, 2, 3})))));
    const Mesh& box = boxes.GetMesh(0);
    // Eight corners times three faces. With fewer vertices, some faces would share a normal across
    // an edge.
    EXPECT_EQ(box.positions.size(), 24u); // each corner once for each of its three faces
    // A unit normal whose largest component is 1 has nothing left for the other two, so it lies
    // along an axis, as on a flat side of the box.
    for (Vec3f n : box.normals)
        EXPECT_NEAR(std::max({std::abs(n.x), std::abs(n.y), std::abs(n.z)}), 1, 1e-6);
}

// Exporters write their own words into PLY headers; the reader passes over a line it
// does not know unless it stands among an element's properties.
TEST(ImportTest, PlyHeadersWithExportersWordsAreRead) {
    TempDir dir;
    // Three files put the foreign line straight after the format line. The fourth puts it after
    // the last vertex property, where it does no harm because no further property follows.
    const std::pair<const char*, std::string> files[] = {
        {"blender.ply", TextPly("Created by Blender3D 247 - www.blender.org, source file: \n")},
        {"word.ply", TextPly("blender\n")},
        {"info.ply", TextPly("obj_info made by hand\ncomment and a comment\n")},
        {"between.ply", TextPly("", "exported\n")},
    };
    for (const auto& [name, text] : files) {
        ImportResult result = ImportScene(Write(dir, name, text));
        // Stops the test on failure, because the next line follows the scene pointer, which a
        // failed import need not have set.
        ASSERT_TRUE(result) << name << ": " << result.Message();
        EXPECT_EQ(result.scene->TriangleCount(), 1u) << name;
    }
}

TEST(ImportTest, FilesThatCannotBeReadSayWhatIsWrongAndKeepTheReadersWords) {
    TempDir dir;
    // The folder's name ends like a model's, so it has to be refused for what it is and not for
    // its extension.
    std::filesystem::create_directory(dir.File("models.obj"));
    // Room for two triangles after the 84 bytes, while the count written at byte 80 promises
    // three. The message must name the third as the one that is missing.
    std::string truncated(84 + 50 * 2, '\0');
    uint32_t three = 3;
    std::memcpy(truncated.data() + 80, &three, 4);
    // The count at byte 80 is zero and the size agrees with it, so the file is well formed but has
    // nothing to show.
    std::string headerOnly(84, '\0');
    // Random bytes whose triangle count fits the size by chance.
    std::string noise = RandomBytes(84 + 50 * 100);
    // 84 + 50 * 100 bytes match a count of 100, so the size cannot give this file away. The
    // refusal must come from what the triangles contain.
    uint32_t hundred = 100;
    std::memcpy(noise.data() + 80, &hundred, 4);
    // One refused file with the words to look for. The cases are built in place, so all the files
    // are written before the first import starts.
    struct Case {
        std::string path;
        std::string words; // of the plain message
        // In the detail line; empty: there is none; "*": the reader's, whatever it says.
        std::string detail;
    } cases[] = {
        {dir.File("missing.obj"), "the file does not exist", ""},
        {dir.File("models.obj"), "it is a folder, not a file", ""},
        {"/dev/zero", "it is a device or a pipe, not a file", ""},
        {Write(dir, "empty.stl", ""), "the file is empty", ""},
        {Write(dir, "short.stl", truncated),
         "the file is damaged: it ends in triangle 3 of the 3 its header gives", ""},
        {Write(dir, "none.stl", headerOnly), "the file holds no surfaces", "no triangles"},
        // A random file of 5 MB once said it had more triangles than could be indexed.
        {Write(dir, "random.stl", RandomBytes(5 << 20)), "the file is not an STL model",
         "its header gives"},
        {Write(dir, "noise.stl", noise), "the file is not an STL model", "first triangles"},
        {Write(dir, "notes.txt", "These are not the triangles you are looking for.\n"),
         "the file is not a model of a format the viewer reads", "*"},
        {Write(dir, "notes.ply", "These are not the triangles you are looking for.\n"),
         "the file is not a model in PLY format", "*"},
        {Write(dir, "broken.ply", "ply\nformat ascii 1.0\nelement vertex 3\nend_header\n1 2\n"),
         "the file is damaged", "*"},
        // Face indices beyond the vertices, and more faces than the file gives, once
        // corrupted the heap or stopped the program.
        {Write(dir, "far.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
               "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n"),
         "the file is damaged", "*"},
        {Write(dir, "short.off", "OFF\n3 20 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
         "the file is damaged", "*"},
        // A damaged format line that left triangles marked as polygons, and a header
        // without its end, stopped the program or kept it reading for ever.
        {Write(dir, "damaged.ply",
               std::string("ply\nformat binary_l ttle_endian 1.0\nelement vertex 3\n"
                           "property float x\nproperty float y\nproperty float z\n"
                           "element face 1\nproperty list uchar int vertex_indices\n"
                           "end_header\n") +
                   std::string(kDamagedPlyBody, sizeof kDamagedPlyBody - 1)),
         "the file is damaged: line 2 of its header is not PLY", ""},
        {Write(dir, "endless.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nend_headr\n0 0 0\n1 0 0\n0 1 0\n"),
         "the file is damaged: its PLY header does not end", ""},
        {Write(dir, "glued.ply",
               "\nply999\nformat ascii 1.0\nelement vertex 1\nend_headed_header\n"),
         "the file is damaged: its PLY header does not end", ""},
        // Headers promising millions of elements in a few bytes made the reader
        // allocate for all of them first.
        {Write(dir, "huge.ply",
               "ply\nformat binary_little_endian 1.0\nelement vertex 20000000\n"
               "property float x\nproperty float y\nproperty float z\nend_header\n"),
         "the file is cut short or damaged: its header declares more than the file holds", ""},
        {Write(dir, "huge.off", "OFF\n20000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"),
         "the file is cut short or damaged", ""},
        // The readers find counts glued to the words before them, too.
        {Write(dir, "glued.off", "OFF2000000\n4 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n"),
         "the file is cut short or damaged", ""},
        {Write(dir, "glued-count.ply",
               "ply\nformat ascii 1.0\nelement 2000000vertex 3\nproperty float x\n"
               "property float y\nproperty float z\nend_header\n0 0 0\n1 0 0\n0 1 0\n"),
         "the file is cut short or damaged", ""},
        // A face's length, in text or in binary, that the reader allocated for first.
        {Write(dir, "long-face.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
               "end_header\n0 0 0\n1 0 0\n0 1 0\n100000000 0 1 2\n"),
         "the file is damaged: face 1 has more corners than a model can have", ""},
        {Write(dir, "long-face-binary.ply", BinaryPly(100000000)),
         "the file is damaged: face 1 has more corners than a model can have", ""},
        // The reader stops an element's properties at a line it does not know and then
        // reads a face's length from the middle of a vertex.
        {Write(dir, "stray-line.ply", BinaryPly(3, "propertyy\n")),
         "the file is damaged: line 5 of its header is not PLY", ""},
        {Write(dir, "stray-word.ply", TextPly("", "exported\nproperty float w\n")),
         "the file is damaged: line 7 of its header is not PLY", ""},
        {Write(dir, "short-property.ply", BinaryPly(3, "property float!y\n")),
         "the file is damaged: line 5 of its header is not PLY", ""},
        // An element of its own, which the reader took for faces or read gigabytes out of.
        {Write(dir, "own-element.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nelement custom 2\nproperty float a\nelement face 1\n"
               "property list int int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n5\n"
               "6\n3 0 1 2\n"),
         "the file holds data the viewer cannot read past: elements called \"custom\"", ""},
        // Nothing to draw: points, lines, or faces without area everywhere. The last once
        // opened into an empty view without a word.
        {Write(dir, "points.ply",
               "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
               "property float z\nend_header\n0 0 0\n1 0 0\n0 1 0\n"),
         "the file holds no surfaces", ""},
        {Write(dir, "lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n"), "the file holds no surfaces", ""},
        {Write(dir, "flat.off",
               "OFF\n3 2 0\n0.1 0.2 0.3\n0.2 0.3 0.4\n0.3 0.4 0.5\n3 0 1 2\n3 2 1 0\n"),
         "the file holds no surfaces", "its 2 triangles have no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ImportResult result = ImportScene(c.path);
        EXPECT_FALSE(result);
        // A refused file must not look like a cancelled import, which also fails but carries this
        // flag.
        EXPECT_FALSE(result.cancelled);
        std::string prefix = "cannot read " + c.path + ": ";
        // The message begins with the path. Stopping here if it does not also keeps the search
        // below within the text, since it starts behind this prefix.
        ASSERT_EQ(result.error.substr(0, prefix.size()), prefix) << result.error;
        // Searching only after the prefix keeps a word in the path from passing for part of the
        // explanation.
        EXPECT_NE(result.error.find(c.words, prefix.size()), std::string::npos) << result.error;
        // An empty entry asks for no detail at all. With "*" the text is a library's own and may
        // change, so it only has to be longer than five characters.
        if (c.detail.empty())
            EXPECT_EQ(result.detail, "");
        else if (c.detail == "*")
            EXPECT_GT(result.detail.size(), 5u) << result.error;
        else
            EXPECT_NE(result.detail.find(c.detail), std::string::npos) << result.detail;
        // The whole message is the plain sentence, followed on a new line by the detail if there
        // is one; without a detail no empty line may trail behind.
        EXPECT_EQ(result.Message(),
                  result.detail.empty() ? result.error : result.error + "\n" + result.detail);
    }
}

// The same model through our STL reader and through assimp, large enough for the tree to
// be built on other threads.
std::vector<std::string> LargeModels(const TempDir& dir) {
    // 200 by 200 cells with two triangles each give 80000 triangles.
    Mesh field = MakeHeightField(200, 1);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(WriteBinaryStl(dir.File("field.stl"), field));
    return {dir.File("field.stl"), Write(dir, "field.obj", Obj(field))};
}

// One call of the progress callback, kept so that the order of the calls can be checked after the
// import.
struct Report {
    double fraction;
    ImportPhase phase;
};

TEST(ImportTest, ProgressRisesThroughEveryPhaseToTheEnd) {
    TempDir dir;
    for (const std::string& path : LargeModels(dir)) {
        for (bool bBuildPicking : {true, false}) {
            SCOPED_TRACE(path + (bBuildPicking ? " with the picking tree" : ""));
            std::vector<Report> reports;
            ImportOptions options;
            // Without a delay, even an import that takes a moment reports from its start, so no
            // phase can slip by unseen.
            options.progressDelaySeconds = 0;
            options.bBuildPicking = bBuildPicking;
            // The callback appends without a lock, so the test relies on the calls coming one at a
            // time. The vector is captured by reference and lives until the import has returned.
            options.progress = [&](double f, ImportPhase phase) { reports.push_back({f, phase}); };
            ASSERT_TRUE(ImportScene(path, options));
            std::set<ImportPhase> phases;
            for (std::size_t i = 0; i < reports.size(); ++i) {
                phases.insert(reports[i].phase);
                if (i > 0) {
                    // Neighbouring reports may be equal but must not fall. The phases are compared
                    // by their order in the enumeration, which therefore has to be the order in
                    // which the import goes through them.
                    EXPECT_GE(reports[i].fraction, reports[i - 1].fraction);
                    EXPECT_GE(reports[i].phase, reports[i - 1].phase);
                }
            }
            // Building the picking tree is reported only if it was asked for; without it, the two
            // other phases must carry the fraction to 1 by themselves.
            std::set<ImportPhase> expected{ImportPhase::kReading, ImportPhase::kBuildingMeshes};
            if (bBuildPicking)
                expected.insert(ImportPhase::kBuildingPicking);
            EXPECT_EQ(phases, expected);
            // Calling back() on an empty vector is undefined, so a missing report has to end the
            // test here.
            ASSERT_FALSE(reports.empty());
            EXPECT_DOUBLE_EQ(reports.back().fraction, 1.0);
        }
    }
    std::vector<Report> reports;
    ImportOptions options;
    // The import is over long before an hour has passed, so the callback must stay silent from
    // beginning to end, with no closing report either.
    options.progressDelaySeconds = 3600;
    options.progress = [&](double f, ImportPhase phase) { reports.push_back({f, phase}); };
    ASSERT_TRUE(ImportScene(dir.File("field.stl"), options));
    EXPECT_TRUE(reports.empty());
}

// A cancel asked for as a phase begins ends the import in that phase: no later phase is
// reported, and the import fails as cancelled.
TEST(ImportTest, ACancelInAnyPhaseEndsTheImportThere) {
    TempDir dir;
    for (const std::string& path : LargeModels(dir)) {
        for (ImportPhase at :
             {ImportPhase::kReading, ImportPhase::kBuildingMeshes, ImportPhase::kBuildingPicking}) {
            SCOPED_TRACE(path + " in phase " + std::to_string(int(at)));
            std::atomic<bool> cancel = false;
            ImportPhase last = ImportPhase::kReading;
            ImportOptions options;
            options.progressDelaySeconds = 0;
            // Without this the picking phase would not be reported, the flag would never be raised
            // in the third round, and the import would succeed.
            options.bBuildPicking = true;
            options.pCancel = &cancel;
            // Notes the phase before raising the flag, and once raised the flag stays so. If the
            // import went on into a later phase, that report would overwrite last and the
            // comparison with at would fail.
            options.progress = [&](double, ImportPhase phase) {
                last = phase;
                cancel = cancel || phase == at;
            };
            ImportResult result = ImportScene(path, options);
            // Shows that the wanted phase was reported at all; otherwise the checks below would be
            // judging an import that nobody cancelled.
            EXPECT_TRUE(cancel);
            EXPECT_EQ(last, at);
            EXPECT_FALSE(result);
            EXPECT_TRUE(result.cancelled);
            // A cancel uses the same prefix as a failure but has no detail, since nothing is wrong
            // with the file.
            EXPECT_EQ(result.error, "cannot read " + path + ": the import was cancelled");
            EXPECT_EQ(result.detail, "");
        }
    }
}
