#include "Scene.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace gyro::host {

namespace {

// Trees of smaller meshes take a few milliseconds; they are built at the first pick.
constexpr std::size_t kBackgroundTreeFrom = 1 << 16;
// How often a wait for the trees reports.
constexpr std::chrono::milliseconds kReportInterval{10};

void Validate(const Mesh& mesh) {
    if (mesh.positions.size() > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("a mesh has more vertices than 32-bit indices reach");
    if (mesh.indices.size() % 3 != 0)
        throw std::invalid_argument("a mesh's index count is not a multiple of three");
    if (mesh.normals.size() != mesh.positions.size())
        throw std::invalid_argument("a mesh has not one normal per position");
    for (uint32_t i : mesh.indices)
        if (i >= mesh.positions.size())
            throw std::invalid_argument("a mesh's index is out of range");
    for (Vec3f p : mesh.positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            throw std::invalid_argument("a mesh has a position that is not finite");
}

// The distances at which the ray enters and leaves the box, if it meets it at t >= 0.
std::optional<std::pair<double, double>> ClipToBox(const Ray& ray, const Bounds& box) {
    double tNear = 0, tFar = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
        double inverse = 1 / ray.direction[a];
        double t1 = (box.min[a] - ray.origin[a]) * inverse;
        double t2 = (box.max[a] - ray.origin[a]) * inverse;
        tNear = std::max(tNear, std::min(t1, t2));
        tFar = std::min(tFar, std::max(t1, t2));
    }
    if (!(tNear <= tFar))
        return std::nullopt;
    return std::pair{tNear, tFar};
}

// The triangle hit again in double precision, for a point as exact as the data.
Hit RefineHit(const Mesh& mesh, std::size_t triangle, const Ray& ray, double dRoughDistance) {
    Vec3d a = mesh.WorldPosition(mesh.indices[3 * triangle]);
    Vec3d e1 = mesh.WorldPosition(mesh.indices[3 * triangle + 1]) - a;
    Vec3d e2 = mesh.WorldPosition(mesh.indices[3 * triangle + 2]) - a;
    Vec3d p = Cross(ray.direction, e2);
    double det = Dot(e1, p);
    double distance = dRoughDistance;
    if (det != 0) {
        double exact = Dot(e2, Cross(ray.origin - a, e1)) / det;
        if (std::isfinite(exact))
            distance = std::max(exact, 0.0);
    }
    Vec3d normal = Normalize(Cross(e1, e2));
    if (Dot(normal, ray.direction) > 0)
        normal = -normal;
    return {ray.At(distance), normal, distance, 0, triangle};
}

} // namespace

// Every build is stopped before the first is waited for.
Scene::~Scene() {
    for (const Entry& e : m_entries)
        e.tree.Stop();
}

std::size_t Scene::AddMesh(Mesh mesh) {
    if (mesh.normals.empty())
        SmoothNormals(mesh);
    Validate(mesh);
    Entry entry{std::move(mesh), {}, {}, Tree()};
    // In float first: rounding is monotonic, so the box of the double positions is the
    // float box moved by the origin.
    Vec3f lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    for (Vec3f p : entry.mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (!entry.mesh.positions.empty())
        entry.bounds =
            Bounds::Of(entry.mesh.origin + ToDouble(lo), entry.mesh.origin + ToDouble(hi));
    entry.sphere.center = entry.bounds.IsEmpty() ? entry.mesh.origin : entry.bounds.Center();
    Vec3f center = ToFloat(entry.sphere.center - entry.mesh.origin);
    float radius2 = 0;
    for (Vec3f p : entry.mesh.positions)
        radius2 = std::max(radius2, Dot(p - center, p - center));
    // Float rounding of the distance must not leave a vertex outside the sphere.
    entry.sphere.radius = std::sqrt(double(radius2)) * (1 + 1e-6);
    // The tree reads the mesh's arrays, which keep their place when the entry moves.
    std::span<const Vec3f> positions = entry.mesh.positions;
    std::span<const uint32_t> indices = entry.mesh.indices;
    auto control = std::make_shared<BvhBuildControl>();
    auto build = [positions, indices, control] { return Bvh(positions, indices, control.get()); };
    entry.tree.control = control;
    entry.tree.bvh =
        std::async(entry.mesh.TriangleCount() >= kBackgroundTreeFrom ? std::launch::async
                                                                     : std::launch::deferred,
                   build);
    m_entries.push_back(std::move(entry));
    return m_entries.size() - 1;
}

// The mesh's tree once built; none when there was no memory for it, so the mesh cannot
// be picked but nothing fails.
const Bvh* Scene::TreeOf(const Entry& entry) {
    try {
        return &entry.tree.bvh.get();
    } catch (const std::exception&) {
        return nullptr;
    }
}

Scene::Tree& Scene::Tree::operator=(Tree&& other) noexcept {
    Stop();
    control = std::move(other.control);
    bvh = std::move(other.bvh);
    return *this;
}

void Scene::Tree::Stop() const {
    if (control)
        control->bStop.store(true, std::memory_order_relaxed);
}

void Scene::WaitForPicking() const {
    for (const Entry& e : m_entries)
        e.tree.bvh.wait();
}

bool Scene::BuildPicking(const std::function<bool(double fraction)>& fnReport) {
    auto stop = [this] {
        for (const Entry& e : m_entries)
            e.tree.Stop();
        return false;
    };
    for (const Entry& e : m_entries) {
        // A deferred tree is built here, on this thread.
        if (e.tree.bvh.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
            e.tree.bvh.wait();
        while (e.tree.bvh.wait_for(kReportInterval) == std::future_status::timeout)
            if (!fnReport(PlacedShare()))
                return stop();
        if (!fnReport(PlacedShare()))
            return stop();
    }
    return true;
}

double Scene::PlacedShare() const {
    std::size_t placed = 0, total = 0;
    for (const Entry& e : m_entries) {
        std::size_t count = e.mesh.TriangleCount();
        placed += std::min(e.tree.control->trianglesPlaced.load(std::memory_order_relaxed), count);
        total += count;
    }
    return total > 0 ? double(placed) / double(total) : 1.0;
}

std::size_t Scene::TriangleCount() const {
    std::size_t count = 0;
    for (const Entry& e : m_entries)
        count += e.mesh.TriangleCount();
    return count;
}

std::optional<Bounds> Scene::VisibleBounds() const {
    Bounds bounds;
    for (const Entry& e : m_entries)
        if (e.mesh.visible)
            bounds.Extend(e.bounds);
    if (bounds.IsEmpty())
        return std::nullopt;
    return bounds;
}

std::optional<Sphere> Scene::VisibleSphere() const {
    std::optional<Bounds> bounds = VisibleBounds();
    if (!bounds)
        return std::nullopt;
    Sphere sphere{bounds->Center(), 0};
    for (const Entry& e : m_entries)
        if (e.mesh.visible && !e.bounds.IsEmpty())
            sphere.radius =
                std::max(sphere.radius, Length(e.sphere.center - sphere.center) + e.sphere.radius);
    return sphere;
}

std::optional<Hit> Scene::Pick(const Ray& ray) const {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || Length(ray.direction) == 0)
        return std::nullopt;
    Ray unit{ray.origin, Normalize(ray.direction)};
    std::optional<Hit> best;
    for (std::size_t m = 0; m < m_entries.size(); ++m) {
        if (!m_entries[m].mesh.visible)
            continue;
        double limit = best ? best->distance : std::numeric_limits<double>::infinity();
        if (std::optional<Hit> hit = PickMesh(m_entries[m], unit, limit)) {
            hit->mesh = m;
            best = hit;
        }
    }
    return best;
}

std::optional<Hit> Scene::PickMesh(const Entry& entry, const Ray& ray, double dMaxDistance) const {
    std::optional<std::pair<double, double>> span = ClipToBox(ray, entry.bounds);
    if (!span || span->first > dMaxDistance)
        return std::nullopt;
    // Start the float ray just before the box, so a far camera costs no precision.
    double margin = 1e-3 * Length(entry.bounds.Size()) + 1e-30;
    double shift = std::max(span->first - margin, 0.0);
    Vec3f origin = ToFloat(ray.At(shift) - entry.mesh.origin);
    double limit = std::min(dMaxDistance, span->second) - shift;
    float maxT = float(limit * (1 + 1e-5) + margin);
    const Bvh* bvh = TreeOf(entry);
    if (!bvh)
        return std::nullopt;
    std::optional<Bvh::TriangleHit> hit = bvh->Intersect(entry.mesh.positions, entry.mesh.indices,
                                                         origin, ToFloat(ray.direction), maxT);
    if (!hit)
        return std::nullopt;
    Hit refined = RefineHit(entry.mesh, hit->triangle, ray, shift + hit->t);
    if (refined.distance > dMaxDistance)
        return std::nullopt;
    return refined;
}

} // namespace gyro::host
