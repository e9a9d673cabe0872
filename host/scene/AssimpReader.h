// Every format but binary STL, read through assimp and turned into meshes.
#pragma once

#include "ImportProgress.h"
#include "Mesh.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gyro::host {

struct AssimpRead {
    std::optional<std::vector<Mesh>> meshes;
    // When there are no meshes and no cancel: what is wrong with the file in plain
    // words, and assimp's own words on it, if any.
    std::string reason;
    std::string detail;
};

// One mesh per mesh instance in the node tree, in world coordinates.
AssimpRead ReadWithAssimp(const std::filesystem::path& path, ImportProgress& progress);

} // namespace gyro::host
