// Binary STL: a fast reader for large files, and a writer for tests and benchmarks.
#pragma once

#include "ImportProgress.h"
#include "Mesh.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace gyro::host {

// Where a binary STL read ended: a mesh, or what is wrong with the file in plain words
// and more on it. Neither after a cancel.
struct StlRead {
    std::optional<Mesh> mesh;
    std::string reason;
    std::string detail;
};

// Whether the open file holds binary STL: its size fits the triangle count in its
// header, or it is large enough and does not begin like ASCII STL. Rewinds the file.
bool IsBinaryStl(std::FILE* pFile, std::uint64_t fileSize);

// Reads binary STL with flat shading: three vertices per triangle, each with the face
// normal made from the vertices (the normals in files are often wrong). Triangles with
// coordinates that are not finite are dropped. A file whose first triangles do not look
// like any is refused as not STL.
StlRead ReadBinaryStl(std::FILE* pFile, std::uint64_t fileSize, const std::string& name,
                      ImportProgress& progress);

// Writes the mesh's triangles in world coordinates; false when the file cannot be
// written whole.
bool WriteBinaryStl(const std::filesystem::path& path, const Mesh& mesh);

} // namespace gyro::host
