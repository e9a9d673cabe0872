// Shared vertices and smooth normals for the triangles a reader gives, which often have
// three vertices of their own each.
#pragma once

#include "Vec3f.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gyro::host {

struct Triangles {
    std::vector<Vec3d> positions; // world
    std::vector<Vec3f> normals;   // one per position, or none
    std::vector<uint32_t> indices;
};

// Told the share done (0 to 1) now and then; returns false to stop.
using ShadingStep = std::function<bool(double fraction)>;

// Joins corners with the same position and normal into one vertex each. Where the
// triangles have no normals, each corner's normal is the area-weighted average of the
// faces about its position that meet its own face at no more than fMaxAngleDegrees,
// so edges sharper than that stay sharp. None when fnStep said to stop.
std::optional<Triangles> ShadeAndJoin(Triangles triangles, float fMaxAngleDegrees,
                                      const ShadingStep& fnStep);

} // namespace gyro::host
