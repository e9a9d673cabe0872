// The viewer's scene: meshes with their bounds and a ray-picking tree per mesh.
#pragma once

#include "Bvh.h"
#include "Mesh.h"
#include "host/math/Bounds.h"
#include "host/math/Ray.h"

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gyro::host {

// The nearest surface point along a pick ray.
struct Hit {
    Vec3d point;         // world coordinates
    Vec3d normal;        // unit face normal, facing the ray
    double distance = 0; // along the ray, from its origin
    std::size_t mesh = 0;
    std::size_t triangle = 0;
};

// Movable, not copyable: picking trees still being built read the meshes' arrays.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(Scene&&) = default;
    Scene& operator=(Scene&&) = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Adds the mesh and starts building its picking tree; returns its index. Large meshes
    // build their tree on another thread, so the scene can be drawn before it is done;
    // picking waits for it. Throws std::invalid_argument for a mesh whose indices or
    // normals do not fit its positions.
    std::size_t AddMesh(Mesh mesh);
    // Waits until every picking tree is built.
    void WaitForPicking() const;
    // The same, telling fnReport the share of the triangles placed in trees (0 to 1)
    // every few milliseconds; when it returns false, stops the builds and returns false,
    // and the scene cannot be picked.
    bool BuildPicking(const std::function<bool(double fraction)>& fnReport);

    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t MeshCount() const { return m_entries.size(); }
    const Mesh& GetMesh(std::size_t index) const { return m_entries[index].mesh; }
    std::size_t TriangleCount() const;

    void SetVisible(std::size_t index, bool bVisible) { m_entries[index].mesh.visible = bVisible; }
    void SetColor(std::size_t index, Color3f color) { m_entries[index].mesh.color = color; }

    // World bounds of one mesh, whether visible or not.
    const Bounds& MeshBounds(std::size_t index) const { return m_entries[index].bounds; }
    // Bounds and bounding sphere of the visible meshes; none when no mesh is visible.
    std::optional<Bounds> VisibleBounds() const;
    std::optional<Sphere> VisibleSphere() const;

    // The nearest hit on a visible mesh with a distance of at least zero. Back faces
    // count, since models are often not closed.
    std::optional<Hit> Pick(const Ray& ray) const;

private:
    // A mesh's picking tree and what follows or stops its build. A build still running
    // when its tree goes is stopped, so a scene that is dropped does not wait for it.
    struct Tree {
        std::shared_ptr<BvhBuildControl> control;
        std::shared_future<Bvh> bvh;

        Tree() = default;
        Tree(Tree&&) noexcept = default;
        Tree& operator=(Tree&& other) noexcept;
        ~Tree() { Stop(); }
        void Stop() const;
    };

    struct Entry {
        Mesh mesh;
        Bounds bounds;
        Sphere sphere; // about the bounds' centre, through the farthest vertex
        Tree tree;
    };

    static const Bvh* TreeOf(const Entry& entry);
    std::optional<Hit> PickMesh(const Entry& entry, const Ray& ray, double dMaxDistance) const;
    double PlacedShare() const;

    std::vector<Entry> m_entries;
};

} // namespace gyro::host
