#include "SmoothShading.h"

#include "LargeMemory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace gyro::host {

namespace {

// Steps are told after this many vertices or corners.
constexpr std::size_t kStepEvery = 1 << 16;
// Positions shared by more faces than this get one normal, the average of all: comparing
// every pair of them would cost the square of their number.
constexpr uint32_t kMaxFan = 64;
constexpr uint32_t kNone = UINT32_MAX;

// A vertex as the bits of its position and normal; zeros of either sign are one.
struct Key {
    std::uint64_t p[3];
    std::uint32_t n[3];

    friend bool operator==(const Key&, const Key&) = default;
};

Key KeyOf(Vec3d position, Vec3f normal) {
    Key key;
    for (int a = 0; a < 3; ++a) {
        key.p[a] = std::bit_cast<std::uint64_t>(position[a] + 0.0);
        key.n[a] = std::bit_cast<std::uint32_t>(normal[a] + 0.0f);
    }
    return key;
}

std::uint64_t Hash(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : {key.p[0], key.p[1], key.p[2],
                               std::uint64_t(key.n[0]) << 32 | key.n[1], std::uint64_t(key.n[2])}) {
        h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return h ^ (h >> 31);
}

// The distinct vertices in the order they first came, by open addressing. The table
// grows with the distinct vertices, not with all of them, so that it stays in the
// caches when most are repeats.
class VertexTable {
public:
    // The index of the vertex, added if it is new.
    uint32_t Insert(Vec3d position, Vec3f normal, Triangles& out) {
        Key key = KeyOf(position, normal);
        std::uint64_t hash = Hash(key);
        Slot& recent = m_recent[hash % kRecent];
        if (recent.index != kNone && recent.hash == uint32_t(hash >> 32) &&
            m_keys[recent.index] == key)
            return recent.index;
        recent = {Find(key, hash, position, normal, out), uint32_t(hash >> 32)};
        return recent.index;
    }

private:
    // Files name each vertex in a few faces close together, so the vertices seen last
    // find most repeats without a look into the large table.
    static constexpr std::size_t kRecent = 1 << 12;

    uint32_t Find(const Key& key, std::uint64_t hash, Vec3d position, Vec3f normal,
                  Triangles& out) {
        std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.index == kNone) {
                slot = {uint32_t(m_keys.size()), uint32_t(hash >> 32)};
                m_keys.push_back(key);
                out.positions.push_back(position);
                out.normals.push_back(normal);
                if (2 * m_keys.size() > m_slots.size())
                    Grow();
                return uint32_t(m_keys.size() - 1);
            }
            if (slot.hash == uint32_t(hash >> 32) && m_keys[slot.index] == key)
                return slot.index;
        }
    }

    // Slots are found by the upper half of the hash, which they keep: it spares most
    // comparisons of keys, and growing the table needs no hash again.
    struct Slot {
        uint32_t index = kNone;
        uint32_t hash = 0;
    };

    void Grow() {
        std::vector<Slot> slots(2 * m_slots.size());
        std::size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.index == kNone)
                continue;
            std::size_t i = slot.hash & mask;
            while (slots[i].index != kNone)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
        m_slots = std::move(slots);
    }

    std::vector<Slot> m_slots = std::vector<Slot>(1 << 12);
    std::vector<Key> m_keys;
    std::vector<Slot> m_recent = std::vector<Slot>(kRecent);
};

// Joins equal vertices, with their normals when there are any.
std::optional<Triangles> Join(const Triangles& in, const ShadingStep& fnStep, double share) {
    Triangles out;
    bool bNormals = !in.normals.empty();
    VertexTable table;
    std::vector<uint32_t> map;
    ReserveLarge(map, in.positions.size());
    map.resize(in.positions.size());
    for (std::size_t v = 0; v < in.positions.size(); ++v) {
        map[v] = table.Insert(in.positions[v], bNormals ? in.normals[v] : Vec3f{}, out);
        if (v % kStepEvery == 0 && !fnStep(share * double(v) / double(in.positions.size())))
            return std::nullopt;
    }
    ReserveLarge(out.indices, in.indices.size());
    for (uint32_t i : in.indices)
        out.indices.push_back(map[i]);
    if (!bNormals)
        out.normals.clear();
    return out;
}

// The faces about each position, as ranges of one array.
struct Fans {
    std::vector<uint32_t> begin; // one per position and one more
    std::vector<uint32_t> faces;

    Fans(std::size_t positions, const std::vector<uint32_t>& indices) : begin(positions + 1, 0) {
        for (uint32_t i : indices)
            ++begin[i + 1];
        for (std::size_t p = 0; p < positions; ++p)
            begin[p + 1] += begin[p];
        ReserveLarge(faces, indices.size());
        faces.resize(indices.size());
        std::vector<uint32_t> next(begin.begin(), begin.end() - 1);
        for (std::size_t c = 0; c < indices.size(); ++c)
            faces[next[indices[c]]++] = uint32_t(c / 3);
    }
};

Vec3f UnitFloat(Vec3d v) {
    return ToFloat(Normalize(v));
}

// Splits the welded positions into one vertex per distinct corner normal.
class Shader {
public:
    Shader(const Triangles& welded, float fMaxAngleDegrees)
        : m_in(welded), m_fans(welded.positions.size(), welded.indices),
          m_cosMax(std::cos(double(fMaxAngleDegrees) * std::numbers::pi / 180)),
          m_corners(welded.indices.size(), kNone) {
        std::size_t count = welded.indices.size() / 3;
        ReserveLarge(m_area, count);
        ReserveLarge(m_unit, count);
        ReserveLarge(m_out.positions, welded.positions.size());
        ReserveLarge(m_out.normals, welded.positions.size());
        m_area.resize(count);
        m_unit.resize(count);
        for (std::size_t t = 0; t < count; ++t) {
            const uint32_t* c = &welded.indices[3 * t];
            Vec3d p0 = welded.positions[c[0]];
            m_area[t] = Cross(welded.positions[c[1]] - p0, welded.positions[c[2]] - p0);
            m_unit[t] = Normalize(m_area[t]);
        }
    }

    std::optional<Triangles> Shade(const ShadingStep& fnStep, double begin) {
        std::size_t positions = m_in.positions.size();
        for (std::size_t p = 0; p < positions; ++p) {
            ShadePosition(uint32_t(p));
            if (p % kStepEvery == 0 && !fnStep(begin + (1 - begin) * double(p) / double(positions)))
                return std::nullopt;
        }
        m_out.indices = std::move(m_corners);
        return std::move(m_out);
    }

private:
    void ShadePosition(uint32_t p) {
        std::size_t first = m_out.positions.size();
        uint32_t fanBegin = m_fans.begin[p], fanEnd = m_fans.begin[p + 1];
        bool bWide = fanEnd - fanBegin > kMaxFan;
        for (uint32_t i = fanBegin; i < fanEnd; ++i) {
            uint32_t face = m_fans.faces[i];
            Vec3f normal = UnitFloat(Sum(face, fanBegin, fanEnd, bWide));
            uint32_t vertex = Find(first, normal);
            if (vertex == kNone) {
                vertex = uint32_t(m_out.positions.size());
                m_out.positions.push_back(m_in.positions[p]);
                m_out.normals.push_back(normal);
            }
            for (int k = 0; k < 3; ++k)
                if (m_in.indices[3 * face + k] == p)
                    m_corners[3 * face + k] = vertex;
        }
    }

    // The faces about the position that the face's corner there is smoothed over.
    Vec3d Sum(uint32_t face, uint32_t fanBegin, uint32_t fanEnd, bool bAll) const {
        Vec3d sum{};
        Vec3d unit = m_unit[face];
        bool bFlat = unit == Vec3d{};
        for (uint32_t i = fanBegin; i < fanEnd; ++i) {
            uint32_t other = m_fans.faces[i];
            if (bAll || bFlat || Dot(unit, m_unit[other]) >= m_cosMax)
                sum += m_area[other];
        }
        return sum;
    }

    uint32_t Find(std::size_t first, Vec3f normal) const {
        for (std::size_t v = first; v < m_out.normals.size(); ++v)
            if (m_out.normals[v] == normal)
                return uint32_t(v);
        return kNone;
    }

    const Triangles& m_in;
    Fans m_fans;
    double m_cosMax;
    std::vector<Vec3d> m_area; // face normals as long as twice their faces' area
    std::vector<Vec3d> m_unit;
    std::vector<uint32_t> m_corners; // the vertex of each corner
    Triangles m_out;
};

} // namespace

std::optional<Triangles> ShadeAndJoin(Triangles triangles, float fMaxAngleDegrees,
                                      const ShadingStep& fnStep) {
    bool bNormals = !triangles.normals.empty();
    // Joining is most of the work where normals are given, half of it otherwise.
    double joinShare = bNormals ? 1.0 : 0.5;
    std::optional<Triangles> joined = Join(triangles, fnStep, joinShare);
    if (!joined || bNormals)
        return joined;
    triangles = {};
    return Shader(*joined, fMaxAngleDegrees).Shade(fnStep, joinShare);
}

} // namespace gyro::host
