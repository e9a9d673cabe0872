// Meshes made in code: the parts of the built-in scene, and large meshes for tests and
// benchmarks. y is up.
#pragma once

#include "Mesh.h"

namespace gyro::host {

// segments around the y axis, rings from pole to pole: 2 * segments * (rings - 1)
// triangles, with exact normals.
Mesh MakeUvSphere(Vec3d center, double radius, int segments, int rings);

// A wavy square of side size in the xz plane about the origin: 2 * cells * cells
// triangles sharing their vertices.
Mesh MakeHeightField(int cells, double size);

// A (2, 3) torus knot: the tube runs segments times around its course, tubeSegments
// around itself; 2 * segments * tubeSegments triangles.
Mesh MakeTorusKnot(Vec3d center, double radius, double tubeRadius, int segments, int tubeSegments);

// An upright cylinder standing on center, with flat caps.
Mesh MakeCylinder(Vec3d center, double radius, double height, int segments);

// A box of the given half extents whose edges are rounded by radius.
Mesh MakeRoundedBox(Vec3d center, Vec3d halfExtents, double radius, int edgeSegments);

// A box with sharp edges and flat faces.
Mesh MakeBox(Vec3d center, Vec3d halfExtents);

} // namespace gyro::host
