/*
 * Turns double-precision world positions into floats around a local origin, then repairs the
 * normals. MakeMesh stores the positions before it calls SmoothNormals, which takes the vertex
 * count and the faces' shapes from them. Where the counts match, usable normals stay unchanged and
 * the rest are rebuilt from adjacent triangles.
 */
#include "Mesh.h"

#include "LargeMemory.h"
#include "host/math/Bounds.h"

namespace gyro::host {

namespace {

bool IsUsable(Vec3f n) {
    float length2 = Dot(n, n);
    return std::isfinite(length2) && length2 > 0;
}

// Falls back to +z where the sum has no direction, as for a vertex in no triangle.
Vec3f Unit(Vec3f v) {
    float length = std::sqrt(Dot(v, v));
    return length > 0 && std::isfinite(length) ? v * (1 / length) : Vec3f{0, 0, 1};
}

} // namespace

Mesh MakeMesh(std::string name, const std::vector<Vec3d>& worldPositions,
              std::vector<uint32_t> indices, std::vector<Vec3f> normals) {
    Bounds bounds;
    for (Vec3d p : worldPositions)
        bounds.Extend(p);
    Mesh mesh;
    mesh.name = std::move(name);
    mesh.origin = bounds.IsEmpty() ? Vec3d{} : bounds.Center();
    ReserveLarge(mesh.positions, worldPositions.size());
    // Subtracts in double before narrowing: floats near 100000000 lie 8 apart, so converting first
    // would lose small offsets.
    for (Vec3d p : worldPositions)
        mesh.positions.push_back(ToFloat(p - mesh.origin));
    mesh.indices = std::move(indices);
    mesh.normals = std::move(normals);
    SmoothNormals(mesh);
    return mesh;
}

void SmoothNormals(Mesh& mesh) {
    std::size_t count = mesh.positions.size();
    // A count that does not match discards even the usable normals.
    if (mesh.normals.size() != count)
        mesh.normals.assign(count, Vec3f{});
    std::vector<bool> missing(count);
    bool anyMissing = false;
    for (std::size_t i = 0; i < count; ++i) {
        missing[i] = !IsUsable(mesh.normals[i]);
        anyMissing = anyMissing || missing[i];
    }
    if (!anyMissing)
        return;
    std::vector<Vec3f> sums(count);
    // One or two indices left over at the end are ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        // An index out of range drops its whole triangle, which keeps the accesses below in
        // bounds.
        if (i0 >= count || i1 >= count || i2 >= count)
            continue;
        if (!missing[i0] && !missing[i1] && !missing[i2])
            continue;
        Vec3f p0 = mesh.positions[i0];
        // Twice the face's area in length, so larger faces weigh more.
        Vec3f n = Cross(mesh.positions[i1] - p0, mesh.positions[i2] - p0);
        for (uint32_t i : {i0, i1, i2})
            sums[i] = sums[i] + n;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (missing[i])
            mesh.normals[i] = Unit(sums[i]);
}

} // namespace gyro::host
