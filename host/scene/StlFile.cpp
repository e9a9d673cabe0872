/*
 * Reads binary STL triangles into a mesh centred on its own bounds, and writes a mesh back out in
 * world coordinates. IsBinaryStl judges by the header and the file size and rewinds, so
 * ReadBinaryStl can start again at the first byte. That function checks the stated count against
 * the file size and samples the first triangles before Reader allocates by the count. Reader then
 * makes two passes: ReadVertices gathers corners and bounds, and MakeRelative needs the finished
 * bounds to shift the corners and compute normals.
 */
#include "StlFile.h"

#include "LargeMemory.h"
#include "host/math/Bounds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace gyro::host {

static_assert(std::endian::native == std::endian::little, "STL is little-endian");

namespace {

constexpr std::size_t kHeaderSize = 84;
constexpr std::size_t kTriangleSize = 50;
constexpr std::size_t kChunkTriangles = 16384;
// The first triangles that tell whether a file is STL at all.
constexpr std::size_t kSampleTriangles = 64;
// Coordinates of real models lie within these magnitudes, or are zero; random bytes read
// as floats mostly do not.
constexpr float kLargestCoordinate = 1e15f;
constexpr float kSmallestCoordinate = 1e-20f;

uint32_t TriangleCount(const unsigned char* header) {
    uint32_t count;
    std::memcpy(&count, header + 80, 4);
    return count;
}

bool IsFinite(const float* v, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// NaN fails every comparison here and infinity exceeds the upper limit, so neither needs its own
// test.
bool IsCoordinate(float v) {
    float magnitude = std::abs(v);
    return v == 0 || (magnitude >= kSmallestCoordinate && magnitude <= kLargestCoordinate);
}

// Whether most of the triangles at the start of the body have corners a model could
// have. A few broken ones do not count against a file; bytes of anything else rarely
// make one triangle that passes.
bool LooksLikeTriangles(std::FILE* pFile, std::uint64_t fileSize) {
    // fileSize must be at least kHeaderSize, or the unsigned subtraction wraps. Room for 10
    // triangles gives a sample of 10, room for 1000 one of 64.
    std::size_t count =
        std::min<std::uint64_t>(kSampleTriangles, (fileSize - kHeaderSize) / kTriangleSize);
    std::vector<unsigned char> body(count * kTriangleSize);
    long start = std::ftell(pFile);
    bool read = std::fread(body.data(), kTriangleSize, count, pFile) == count;
    // ReadVertices reads on from the current position, so it goes back to the first triangle.
    std::fseek(pFile, start, SEEK_SET);
    if (!read)
        return false;
    std::size_t good = 0;
    for (std::size_t t = 0; t < count; ++t) {
        float v[9];
        std::memcpy(v, body.data() + t * kTriangleSize + 12, sizeof v);
        good += std::all_of(std::begin(v), std::end(v), IsCoordinate);
    }
    return 2 * good >= count;
}

std::string Count(std::uint64_t n) {
    return std::to_string(n);
}

// pFile must stand just after the header. When a pass returns false, an empty reason means that
// progress asked to stop, a filled one that reading failed.
struct Reader {
    std::FILE* pFile;
    ImportProgress& progress;
    uint32_t count;
    Mesh mesh;
    std::vector<unsigned char> chunk;
    Vec3f min{INFINITY, INFINITY, INFINITY}, max{-INFINITY, -INFINITY, -INFINITY};

    // Reads the triangles' vertices as world floats and their bounds.
    bool ReadVertices(std::string& reason) {
        ReserveLarge(mesh.positions, std::size_t(count) * 3);
        chunk.resize(kChunkTriangles * kTriangleSize);
        for (uint32_t done = 0; done < count;) {
            std::size_t n = std::min<std::size_t>(kChunkTriangles, count - done);
            if (std::fread(chunk.data(), kTriangleSize, n, pFile) != n) {
                reason = "the file is damaged: it could not be read after triangle " + Count(done) +
                         " of " + Count(count);
                return false;
            }
            AddChunk(n);
            done += uint32_t(n);
            if (!progress.Report(ImportPhase::kReading, done, count))
                return false;
        }
        return true;
    }

    void AddChunk(std::size_t n) {
        for (std::size_t t = 0; t < n; ++t) {
            float v[9];
            // Offset 12 passes over the stored normal; MakeRelative computes one from the corners.
            std::memcpy(v, chunk.data() + t * kTriangleSize + 12, sizeof v);
            // The triangle is dropped whole, so the number of positions stays a multiple of three,
            // as MakeRelative needs. The mesh can thus hold fewer triangles than count.
            if (!IsFinite(v, 9))
                continue;
            for (int k = 0; k < 3; ++k) {
                Vec3f p{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
                min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
                mesh.positions.push_back(p);
            }
        }
    }

    // Moves the vertices into the frame of their bounds' centre and adds face normals.
    bool MakeRelative() {
        std::size_t vertices = mesh.positions.size();
        // Added in double, where two large floats cannot overflow. Without vertices the bounds are
        // still infinite, so the origin is set to zero.
        mesh.origin = vertices ? (ToDouble(min) + ToDouble(max)) * 0.5 : Vec3d{};
        ReserveLarge(mesh.normals, vertices);
        ReserveLarge(mesh.indices, vertices);
        for (std::size_t i = 0; i < vertices; i += 3) {
            if (i % (3 * kChunkTriangles) == 0 &&
                !progress.Report(ImportPhase::kBuildingMeshes, i, vertices))
                return false;
            for (std::size_t k = i; k < i + 3; ++k) {
                // Subtracted in double and rounded once: with x from 1000 to 1010 the origin is
                // 1005 and the corners land at -5 and 5. All three corners move before the cross
                // product reads them.
                mesh.positions[k] = ToFloat(ToDouble(mesh.positions[k]) - mesh.origin);
                mesh.indices.push_back(uint32_t(k));
            }
            Vec3f n = Cross(mesh.positions[i + 1] - mesh.positions[i],
                            mesh.positions[i + 2] - mesh.positions[i]);
            float length = std::sqrt(Dot(n, n));
            // A triangle without area has length zero, and the length of a huge one can overflow;
            // both get a fixed unit normal, as dividing would not give one.
            n = length > 0 && std::isfinite(length) ? n * (1 / length) : Vec3f{0, 0, 1};
            mesh.normals.insert(mesh.normals.end(), {n, n, n});
        }
        return progress.Report(ImportPhase::kBuildingMeshes, 1.0);
    }
};

// Why a file whose header gives more triangles than it holds is refused.
StlRead Shorter(std::FILE* pFile, std::uint64_t fileSize, uint32_t count) {
    std::uint64_t room = (fileSize - kHeaderSize) / kTriangleSize;
    if (room == 0 || !LooksLikeTriangles(pFile, fileSize))
        return {std::nullopt, "the file is not an STL model",
                "its header gives " + Count(count) + " triangles; the file has room for " +
                    Count(room)};
    // With a count of 10 and room for 3 triangles and 20 bytes more, the file ends in triangle 4
    // of 10.
    return {std::nullopt,
            "the file is damaged: it ends in triangle " + Count(room + 1) + " of the " +
                Count(count) + " its header gives",
            {}};
}

} // namespace

bool IsBinaryStl(std::FILE* pFile, std::uint64_t fileSize) {
    std::array<unsigned char, kHeaderSize> header;
    bool read =
        fileSize >= kHeaderSize && std::fread(header.data(), 1, kHeaderSize, pFile) == kHeaderSize;
    std::rewind(pFile);
    if (!read)
        return false;
    std::uint64_t expected =
        kHeaderSize + std::uint64_t(TriangleCount(header.data())) * kTriangleSize;
    // An exact size settles it even if the header begins with "solid": 2 triangles make 184 bytes.
    if (expected == fileSize)
        return true;
    std::string_view start(reinterpret_cast<const char*>(header.data()), header.size());
    // A header of blanks alone gives npos, which min turns into the whole length, so the view
    // becomes empty and the file counts as binary.
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    return !start.starts_with("solid");
}

StlRead ReadBinaryStl(std::FILE* pFile, std::uint64_t fileSize, const std::string& name,
                      ImportProgress& progress) {
    std::array<unsigned char, kHeaderSize> header;
    if (std::fread(header.data(), 1, kHeaderSize, pFile) != kHeaderSize)
        return {std::nullopt, "the file is not an STL model", "it is shorter than a header"};
    Reader reader{pFile, progress, TriangleCount(header.data()), {}, {}};
    // The product needs 64 bits, since a 32-bit count times 50 can overflow. A file longer than
    // its count requires is accepted.
    if (kHeaderSize + std::uint64_t(reader.count) * kTriangleSize > fileSize)
        return Shorter(pFile, fileSize, reader.count);
    if (reader.count > 0 && !LooksLikeTriangles(pFile, fileSize))
        return {std::nullopt, "the file is not an STL model",
                "its first triangles have no corners a model could have"};
    // Every corner gets its own index, so 1431655765 triangles are the most that pass.
    if (std::uint64_t(reader.count) * 3 > std::numeric_limits<uint32_t>::max())
        return {std::nullopt, "the model has more triangles than the viewer can show",
                Count(reader.count) + " triangles"};
    std::string reason;
    if (!reader.ReadVertices(reason) || !reader.MakeRelative())
        return {std::nullopt, reason, {}};
    reader.mesh.name = name;
    return {std::move(reader.mesh), {}, {}};
}

// Normals are computed afresh from the world corners; the mesh's own are not used.
bool WriteBinaryStl(const std::filesystem::path& path, const Mesh& mesh) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file)
        return false;
    std::array<unsigned char, kHeaderSize> header{};
    std::memcpy(header.data(), "binary STL", 10);
    uint32_t count = uint32_t(mesh.TriangleCount());
    std::memcpy(header.data() + 80, &count, 4);
    bool ok = std::fwrite(header.data(), 1, kHeaderSize, file.get()) == kHeaderSize;
    // Each triangle overwrites the first 48 bytes only, so the last two stay zero.
    std::vector<unsigned char> record(kTriangleSize, 0);
    for (std::size_t t = 0; ok && t < count; ++t) {
        std::array<Vec3d, 3> p;
        for (int k = 0; k < 3; ++k)
            p[k] = mesh.WorldPosition(mesh.indices[3 * t + k]);
        std::array<Vec3f, 4> v{ToFloat(Normalize(Cross(p[1] - p[0], p[2] - p[0]))), ToFloat(p[0]),
                               ToFloat(p[1]), ToFloat(p[2])};
        std::memcpy(record.data(), v.data(), 48);
        ok = std::fwrite(record.data(), 1, kTriangleSize, file.get()) == kTriangleSize;
    }
    // Closing writes out what is still buffered and can fail, so its result counts. It comes
    // before ok so that the file is closed after a failed write too, and release keeps the pointer
    // from closing it twice.
    return std::fclose(file.release()) == 0 && ok;
}

} // namespace gyro::host
