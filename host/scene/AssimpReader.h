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
    std::string reason; // assimp's, when there are no meshes and no cancel
};

// One mesh per mesh instance in the node tree, in world coordinates.
AssimpRead ReadWithAssimp(const std::filesystem::path& path, ImportProgress& progress);

} // namespace gyro::host
