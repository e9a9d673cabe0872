#include "StlFile.h"

#include "LargeMemory.h"
#include "host/math/Bounds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace gyro::host {

static_assert(std::endian::native == std::endian::little, "STL is little-endian");

namespace {

constexpr std::size_t kHeaderSize = 84;
constexpr std::size_t kTriangleSize = 50;
constexpr std::size_t kChunkTriangles = 16384;
constexpr double kReadShare = 0.6; // of the progress, the rest is preparing the mesh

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
                reason = "the file ends before its " + std::to_string(count) + " triangles";
                return false;
            }
            AddChunk(n);
            done += uint32_t(n);
            if (!progress.Report(kReadShare * done / count))
                return false;
        }
        return true;
    }

    void AddChunk(std::size_t n) {
        for (std::size_t t = 0; t < n; ++t) {
            float v[9];
            std::memcpy(v, chunk.data() + t * kTriangleSize + 12, sizeof v);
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
    void MakeRelative() {
        std::size_t vertices = mesh.positions.size();
        mesh.origin = vertices ? (ToDouble(min) + ToDouble(max)) * 0.5 : Vec3d{};
        ReserveLarge(mesh.normals, vertices);
        ReserveLarge(mesh.indices, vertices);
        for (std::size_t i = 0; i < vertices; i += 3) {
            for (std::size_t k = i; k < i + 3; ++k) {
                mesh.positions[k] = ToFloat(ToDouble(mesh.positions[k]) - mesh.origin);
                mesh.indices.push_back(uint32_t(k));
            }
            Vec3f n = Cross(mesh.positions[i + 1] - mesh.positions[i],
                            mesh.positions[i + 2] - mesh.positions[i]);
            float length = std::sqrt(Dot(n, n));
            n = length > 0 && std::isfinite(length) ? n * (1 / length) : Vec3f{0, 0, 1};
            mesh.normals.insert(mesh.normals.end(), {n, n, n});
        }
    }
};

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
    if (expected == fileSize)
        return true;
    bool asciiStart = std::memcmp(header.data(), "solid", 5) == 0;
    return !asciiStart;
}

StlRead ReadBinaryStl(std::FILE* pFile, std::uint64_t fileSize, const std::string& name,
                      ImportProgress& progress) {
    std::array<unsigned char, kHeaderSize> header;
    if (std::fread(header.data(), 1, kHeaderSize, pFile) != kHeaderSize)
        return {std::nullopt, "the file is too short for binary STL"};
    Reader reader{pFile, progress, TriangleCount(header.data()), {}, {}};
    if (std::uint64_t(reader.count) * 3 > std::numeric_limits<uint32_t>::max())
        return {std::nullopt, "the file has more triangles than the viewer can index"};
    if (kHeaderSize + std::uint64_t(reader.count) * kTriangleSize > fileSize)
        return {std::nullopt,
                "the file ends before its " + std::to_string(reader.count) + " triangles"};
    std::string reason;
    if (!reader.ReadVertices(reason))
        return {std::nullopt, reason};
    reader.MakeRelative();
    reader.mesh.name = name;
    if (!progress.Report(0.8))
        return {std::nullopt, {}};
    return {std::move(reader.mesh), {}};
}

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
    return std::fclose(file.release()) == 0 && ok;
}

} // namespace gyro::host
