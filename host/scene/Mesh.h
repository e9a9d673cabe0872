// One triangle mesh of a scene. Positions are floats relative to a double-precision
// origin near the mesh, so a model far from the world origin keeps its precision.
#pragma once

#include "Vec3f.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gyro::host {

// The colour of meshes whose file gives none.
inline constexpr Color3f kDefaultMeshColor{0.72f, 0.74f, 0.78f};

struct Mesh {
    std::string name;
    Vec3d origin;                  // world position that positions are relative to
    std::vector<Vec3f> positions;  // relative to origin
    std::vector<Vec3f> normals;    // unit length, one per position
    std::vector<uint32_t> indices; // three per triangle, counter-clockwise seen from outside
    Color3f color = kDefaultMeshColor;
    bool visible = true;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    Vec3d WorldPosition(uint32_t index) const { return origin + ToDouble(positions[index]); }
};

// A mesh from world positions: the origin becomes the centre of their bounds. Normals
// left empty are filled in by SmoothNormals.
Mesh MakeMesh(std::string name, const std::vector<Vec3d>& worldPositions,
              std::vector<uint32_t> indices, std::vector<Vec3f> normals = {});

// Fills normals that are missing, zero or not finite with the area-weighted average of
// the faces around the vertex (the face normal where the vertex belongs to one face).
void SmoothNormals(Mesh& mesh);

} // namespace gyro::host
