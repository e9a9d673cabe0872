// Builds a Bvh: binned surface-area heuristics on boxes of the triangles, large nodes'
// halves built as parallel tasks. The tree does not depend on the number of threads.
#pragma once

#include "Bvh.h"

namespace gyro::host {

class BvhBuilder {
public:
    static void Build(Bvh& bvh, std::span<const Vec3f> positions, std::span<const uint32_t> indices,
                      BvhBuildControl* pControl);
};

} // namespace gyro::host
