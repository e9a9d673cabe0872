/*
 * Builds triangle meshes by sampling surfaces on grids. A Make function fills a fresh
 * MeshAccumulator with one or more grids, each with a function that turns two parameters into a
 * point and its outward normal, and ends with Finish. Vertices are shared inside a grid but not
 * between grids, which keeps the edges of boxes and cylinder caps sharp. Winding comes from the
 * normals, so parameters may run in either direction.
 */
#include "Generators.h"

#include <algorithm>
#include <functional>
#include <numbers>

namespace gyro::host {

namespace {

constexpr double kPi = std::numbers::pi;

struct SurfacePoint {
    Vec3d position;
    Vec3d normal; // points outwards; the triangles' winding follows it
};

using Surface = std::function<SurfacePoint(double u, double v)>;

// Steps(4) gives 0, 0.25, 0.5, 0.75, 1, with both ends exact. The count must be at least 1.
std::vector<double> Steps(int count) {
    std::vector<double> steps(count + 1);
    for (int i = 0; i <= count; ++i)
        steps[i] = double(i) / count;
    return steps;
}

// Collects patches of one mesh; triangles without area are left out.
class MeshAccumulator {
public:
    // A grid over the parameter values; a wrapped direction joins its last line of cells
    // to its first value, so the surface closes without a seam.
    void AddGrid(const std::vector<double>& us, const std::vector<double>& vs, bool bWrapU,
                 bool bWrapV, const Surface& surface) {
        // The last value of a wrapped direction gets no vertices, since it is the same place as
        // the first: Steps(4) has five values but yields four columns.
        std::size_t cu = bWrapU ? us.size() - 1 : us.size();
        std::size_t cv = bWrapV ? vs.size() - 1 : vs.size();
        uint32_t base = uint32_t(m_positions.size());
        for (std::size_t j = 0; j < cv; ++j)
            for (std::size_t i = 0; i < cu; ++i)
                AddVertex(surface(us[i], vs[j]));
        // The remainder does the wrapping: with four columns, i = 4 leads back to column 0.
        auto at = [&](std::size_t i, std::size_t j) {
            return base + uint32_t((j % cv) * cu + (i % cu));
        };
        for (std::size_t j = 0; j + 1 < vs.size(); ++j)
            for (std::size_t i = 0; i + 1 < us.size(); ++i) {
                AddTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                AddTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }

    Mesh Finish(std::string name) {
        return MakeMesh(std::move(name), m_positions, std::move(m_indices), std::move(m_normals));
    }

private:
    void AddVertex(const SurfacePoint& p) {
        m_positions.push_back(p.position);
        m_normals.push_back(ToFloat(Normalize(p.normal)));
    }

    // Drops a triangle only if its cross product is exactly zero, so surfaces must return
    // identical points where they mean to collapse. Its vertices stay in the mesh.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        Vec3d n = Cross(m_positions[b] - m_positions[a], m_positions[c] - m_positions[a]);
        if (n == Vec3d{})
            return;
        Vec3d outwards = ToDouble(m_normals[a]) + ToDouble(m_normals[b]) + ToDouble(m_normals[c]);
        if (Dot(n, outwards) < 0)
            std::swap(b, c);
        m_indices.insert(m_indices.end(), {a, b, c});
    }

    std::vector<Vec3d> m_positions;
    std::vector<Vec3f> m_normals;
    std::vector<uint32_t> m_indices;
};

// The six faces of a box, each a grid over the given coordinates of its two other axes,
// mapped through point(p on the box, the face's outward normal).
void AddBoxFaces(MeshAccumulator& mesh, Vec3d halfExtents,
                 const std::function<std::vector<double>(int axis)>& coordinates,
                 const std::function<SurfacePoint(Vec3d p, Vec3d faceNormal)>& point) {
    for (int axis = 0; axis < 3; ++axis)
        for (double sign : {-1.0, 1.0}) {
            int b = (axis + 1) % 3, c = (axis + 2) % 3;
            mesh.AddGrid(coordinates(b), coordinates(c), false, false, [&](double u, double v) {
                double p[3], n[3] = {0, 0, 0};
                p[axis] = sign * halfExtents[axis];
                p[b] = u;
                p[c] = v;
                n[axis] = sign;
                return point({p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            });
        }
}

// As t goes from 0 to 2 pi, the course circles the z axis twice and swings up and down three
// times, between radius / 3 and radius from the axis.
Vec3d KnotCourse(double t, double radius) {
    double r = (2 + std::cos(3 * t)) * radius / 3;
    return {r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t) * radius / 3};
}

} // namespace

// With 8 segments and 4 rings, the grid offers 64 triangles and each pole drops 8, which leaves
// 48.
Mesh MakeUvSphere(Vec3d center, double radius, int segments, int rings) {
    MeshAccumulator mesh;
    mesh.AddGrid(Steps(segments), Steps(rings), true, false, [&](double u, double v) {
        double phi = 2 * kPi * u, theta = kPi * v;
        // Exact poles, so the triangles that collapse there are dropped.
        double s = v == 0 || v == 1 ? 0 : std::sin(theta);
        double c = v == 0 ? 1 : (v == 1 ? -1 : std::cos(theta));
        Vec3d n{s * std::cos(phi), c, -s * std::sin(phi)};
        return SurfacePoint{center + n * radius, n};
    });
    return mesh.Finish("sphere");
}

Mesh MakeHeightField(int cells, double size) {
    MeshAccumulator mesh;
    // Three full waves fit across the side, rising and falling by size / 20.
    double k = 6 * kPi / size, a = size / 20;
    mesh.AddGrid(Steps(cells), Steps(cells), false, false, [&](double u, double v) {
        double x = (u - 0.5) * size, z = (v - 0.5) * size;
        double y = a * std::sin(k * x) * std::cos(k * z);
        double dx = a * k * std::cos(k * x) * std::cos(k * z);
        double dz = -a * k * std::sin(k * x) * std::sin(k * z);
        return SurfacePoint{{x, y, z}, {-dx, 1, -dz}};
    });
    return mesh.Finish("height field");
}

Mesh MakeTorusKnot(Vec3d center, double radius, double tubeRadius, int segments, int tubeSegments) {
    MeshAccumulator mesh;
    mesh.AddGrid(Steps(segments), Steps(tubeSegments), true, true, [&](double u, double v) {
        double t = 2 * kPi * u;
        // The frame follows from t alone, so it returns to its start after a full turn and the
        // tube closes. It is worked out before center is added, because p1 + p2 has to point away
        // from the knot's own middle.
        Vec3d p1 = KnotCourse(t, radius), p2 = KnotCourse(t + 0.01, radius);
        Vec3d tangent = p2 - p1;
        Vec3d binormal = Normalize(Cross(tangent, p1 + p2));
        Vec3d normal = Normalize(Cross(binormal, tangent));
        double a = 2 * kPi * v;
        Vec3d out = normal * std::cos(a) + binormal * std::sin(a);
        return SurfacePoint{center + p1 + out * tubeRadius, out};
    });
    return mesh.Finish("torus knot");
}

Mesh MakeCylinder(Vec3d center, double radius, double height, int segments) {
    MeshAccumulator mesh;
    auto around = [&](double u) { return Vec3d{std::cos(2 * kPi * u), 0, -std::sin(2 * kPi * u)}; };
    mesh.AddGrid(Steps(segments), {0, 1}, true, false, [&](double u, double v) {
        return SurfacePoint{center + around(u) * radius + Vec3d{0, v * height, 0}, around(u)};
    });
    // Each cap is a grid from the middle to the rim; at v = 0 its points coincide, so each cell
    // keeps one triangle.
    for (double top : {0.0, 1.0})
        mesh.AddGrid(Steps(segments), {0, 1}, true, false, [&](double u, double v) {
            Vec3d p = center + around(u) * (radius * v) + Vec3d{0, top * height, 0};
            return SurfacePoint{p, {0, top * 2 - 1, 0}};
        });
    return mesh.Finish("cylinder");
}

Mesh MakeRoundedBox(Vec3d center, Vec3d halfExtents, double radius, int edgeSegments) {
    MeshAccumulator mesh;
    // The radius must be above 0 and at most the smallest half extent: clamp needs ordered bounds,
    // and with no radius p - core has no direction.
    Vec3d inner = halfExtents - Vec3d{radius, radius, radius};
    // Flat in the middle, finely divided where the face bends into an edge.
    auto coordinates = [&](int axis) {
        // A half extent of 5, a radius of 1 and 2 edge segments give -5, -4.5, -4, 4, 4.5, 5.
        std::vector<double> values;
        for (int i = 0; i <= edgeSegments; ++i)
            values.push_back(-halfExtents[axis] + radius * i / edgeSegments);
        // Counted from the faces, so neighbouring faces meet at exactly the same points.
        for (int i = 0; i <= edgeSegments; ++i)
            values.push_back(halfExtents[axis] - radius * (edgeSegments - i) / edgeSegments);
        return values;
    };
    AddBoxFaces(mesh, halfExtents, coordinates, [&](Vec3d p, Vec3d) {
        // The nearest point of the inner box. With the numbers above on all axes, the corner (5,
        // 5, 5) has its core at (4, 4, 4) and bends out along the diagonal; in the flat middle
        // only the face's axis differs, so out is the face normal.
        Vec3d core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                   std::clamp(p.z, -inner.z, inner.z)};
        Vec3d out = Normalize(p - core);
        return SurfacePoint{center + core + out * radius, out};
    });
    return mesh.Finish("rounded box");
}

Mesh MakeBox(Vec3d center, Vec3d halfExtents) {
    MeshAccumulator mesh;
    AddBoxFaces(
        mesh, halfExtents,
        [&](int axis) {
            return std::vector<double>{-halfExtents[axis], halfExtents[axis]};
        },
        [&](Vec3d p, Vec3d faceNormal) {
            return SurfacePoint{center + p, faceNormal};
        });
    return mesh.Finish("box");
}

} // namespace gyro::host
