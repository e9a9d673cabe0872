/*
 * Flattens a scene into a table of mesh headers and block locations, and turns such a table back
 * into checked meshes. TableOf fills in addresses of this process, and EncodeShared replaces them
 * with offsets and hands out table and blocks in that order. DecodeScene runs one Decoder over a
 * MeshSource, first for the table and then mesh by mesh, with one byte budget for all of it; the
 * first failed check ends it with a reason and no meshes. MessageReader separately cuts a byte
 * stream into messages, and TableIn takes the table out of one.
 */
#include "WorkerWire.h"

#include "LargeMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <type_traits>

namespace gyro::host::wire {

// Positions and normals travel as raw bytes sized by count * sizeof(Vec3f), so the type must be
// three packed floats that memcpy may fill.
static_assert(std::is_trivially_copyable_v<Vec3f> && sizeof(Vec3f) == 12);

namespace {

constexpr std::size_t kAlign = 8;
constexpr char kPadding[kAlign] = {};
// Arrays are copied and checked in steps of this many bytes, while they are in cache.
constexpr std::size_t kStepBytes = std::size_t(4) << 20;

// Rounds up to a multiple of kAlign: 13 gives 20 / 8 * 8 = 16, while 16 and 0 stay as they are.
constexpr std::uint64_t Padded(std::uint64_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

// One count stands for positions and normals alike, so the mesh must have as many normals as
// positions.
MeshHeader HeaderOf(const Mesh& mesh) {
    MeshHeader h;
    h.origin[0] = mesh.origin.x;
    h.origin[1] = mesh.origin.y;
    h.origin[2] = mesh.origin.z;
    h.color[0] = mesh.color.r;
    h.color[1] = mesh.color.g;
    h.color[2] = mesh.color.b;
    h.visible = mesh.visible ? 1 : 0;
    h.nameBytes = mesh.name.size();
    h.positionCount = mesh.positions.size();
    h.indexCount = mesh.indices.size();
    return h;
}

std::uint64_t AddressOf(const void* p) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

// The blocks of one mesh in the shared memory, in order.
struct Blocks {
    const void* p;
    std::uint64_t bytes;
};

// The order must match the address list in EncodeShared. The pointers are borrowed, so the mesh
// must not change while they are in use.
std::vector<Blocks> BlocksOf(const Mesh& mesh) {
    return {{mesh.name.data(), mesh.name.size()},
            {mesh.positions.data(), mesh.positions.size() * sizeof(Vec3f)},
            {mesh.normals.data(), mesh.normals.size() * sizeof(Vec3f)},
            {mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t)}};
}

bool IsFinite(Vec3f v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The reason the header cannot be a mesh's, if any.
const char* CheckHeader(const MeshHeader& h) {
    if (h.nameBytes > kMaxNameBytes)
        return "a mesh's name is too long";
    if (h.positionCount > std::numeric_limits<std::uint32_t>::max())
        return "a mesh has more vertices than 32-bit indices reach";
    if (h.indexCount % 3 != 0)
        return "a mesh's index count is not a multiple of three";
    if (h.visible > 1)
        return "a mesh's visibility is neither on nor off";
    for (double o : h.origin)
        if (!std::isfinite(o))
            return "a mesh's origin is not finite";
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    for (float c : h.color)
        if (!(c >= 0 && c <= 1))
            return "a mesh's colour is out of range";
    return nullptr;
}

// Lives for one DecodeScene, so that the table and the meshes draw on the same budget; nothing
// spent is given back.
class Decoder {
public:
    Decoder(MeshSource& source, std::uint64_t budget) : m_source(source), m_budget(budget) {}

    // The count is charged before anything is reserved, so a huge one is refused without an
    // allocation. Entries are accepted unseen here, since Mesh checks each header.
    const char* Table(SceneTable table, std::vector<MeshRef>& refs) {
        if (!Spend(table.meshCount, sizeof(MeshRef)) ||
            !Array(refs, table.address, table.meshCount, [](const MeshRef&) { return true; }))
            return "the table of meshes is not there";
        return nullptr;
    }

    const char* Mesh(const MeshRef& ref, host::Mesh& mesh) {
        const MeshHeader& h = ref.header;
        if (const char* reason = CheckHeader(h))
            return reason;
        // CheckHeader has already capped nameBytes at kMaxNameBytes, so resizing ahead of the
        // budget check stays small.
        mesh.name.resize(std::size_t(h.nameBytes));
        if (!Spend(h.nameBytes, 1) || !Read(ref.name, mesh.name.data(), mesh.name.size()))
            return "a mesh's name is not there";
        // All spending happens before the tasks start, because m_budget has no lock. 1000 vertices
        // and 3000 indices cost 24000 + 12000 bytes.
        if (!Spend(h.positionCount, 2 * sizeof(Vec3f)) ||
            !Spend(h.indexCount, sizeof(std::uint32_t)))
            return "a mesh's arrays take more memory than the worker had";
        auto finite = [](Vec3f v) { return IsFinite(v); };
        auto inRange = [count = h.positionCount](std::uint32_t i) { return i < count; };
        // A large mesh's arrays are copied side by side.
        std::launch how =
            h.positionCount >= kSideBySideFrom ? std::launch::async : std::launch::deferred;
        // A deferred task runs on this thread inside get(), after the positions; an async one
        // reads the source at the same time as them. The tasks refer to locals and to the mesh, so
        // they must end before this method returns.
        std::future<bool> normals = std::async(
            how, [&] { return Array(mesh.normals, ref.normals, h.positionCount, finite); });
        std::future<bool> indices = std::async(
            how, [&] { return Array(mesh.indices, ref.indices, h.indexCount, inRange); });
        bool bPositions = Array(mesh.positions, ref.positions, h.positionCount, finite);
        // Both results are collected before any is judged, so no task is still running at the
        // returns below.
        bool bNormals = normals.get(), bIndices = indices.get();
        if (!bPositions)
            return "a mesh's positions are not there or not finite";
        if (!bNormals)
            return "a mesh's normals are not there or not finite";
        if (!bIndices)
            return "a mesh's indices are not there or out of range";
        mesh.origin = {h.origin[0], h.origin[1], h.origin[2]};
        mesh.color = {h.color[0], h.color[1], h.color[2]};
        mesh.visible = h.visible != 0;
        return nullptr;
    }

private:
    // Vertices from which a mesh's arrays are worth threads of their own.
    static constexpr std::uint64_t kSideBySideFrom = 1 << 18;

    // Divides instead of multiplying, so that a huge count cannot overflow. With 100 bytes left
    // and size 24, 100 / 24 = 4: four elements pass and leave 4 bytes, five are refused and leave
    // the budget as it was. The size must not be 0.
    bool Spend(std::uint64_t count, std::uint64_t size) {
        if (count > m_budget / size)
            return false;
        m_budget -= count * size;
        return true;
    }

    // An empty block succeeds without asking the source, so its address may be anything, null
    // included.
    bool Read(std::uint64_t address, void* p, std::size_t size) {
        return size == 0 || m_source.Read(address, p, size);
    }

    // Copies count elements from the address into v, a step at a time, and checks each
    // element of a step once it is here. The count was spent from the budget.
    template <class T, class Check>
    bool Array(std::vector<T>& v, std::uint64_t address, std::uint64_t count, Check check) {
        // Refuses a range that would wrap past the highest address, which keeps the address sum in
        // the loop from overflowing.
        if (count * sizeof(T) > std::numeric_limits<std::uint64_t>::max() - address)
            return false;
        ReserveLarge(v, std::size_t(count));
        // Whole elements per step: 4194304 / 12 = 349525 for Vec3f, 1048576 for indices.
        constexpr std::size_t kStep = kStepBytes / sizeof(T);
        for (std::size_t done = 0; done < count;) {
            std::size_t n = std::min<std::size_t>(kStep, std::size_t(count) - done);
            v.resize(done + n);
            if (!Read(address + done * sizeof(T), v.data() + done, n * sizeof(T)))
                return false;
            // Only the elements that just arrived are checked. On failure v stays partly filled,
            // and DecodeScene drops the mesh.
            if (!std::all_of(v.begin() + std::ptrdiff_t(done), v.end(), check))
                return false;
            done += n;
        }
        return true;
    }

    MeshSource& m_source;
    std::uint64_t m_budget;
};

} // namespace

// The table points into the scene's own storage, so it holds only while the scene lives unchanged.
std::vector<MeshRef> TableOf(const Scene& scene) {
    std::vector<MeshRef> table;
    for (std::size_t m = 0; m < scene.MeshCount(); ++m) {
        const Mesh& mesh = scene.GetMesh(m);
        table.push_back({HeaderOf(mesh), AddressOf(mesh.name.data()),
                         AddressOf(mesh.positions.data()), AddressOf(mesh.normals.data()),
                         AddressOf(mesh.indices.data())});
    }
    return table;
}

// Must add up to what EncodeShared puts. One mesh with a 5-byte name, 3 vertices and 3 indices
// takes 96 + 8 + 40 + 40 + 16 = 200 bytes.
std::size_t SharedBytes(const Scene& scene) {
    std::uint64_t bytes = Padded(scene.MeshCount() * sizeof(MeshRef));
    for (std::size_t m = 0; m < scene.MeshCount(); ++m)
        for (const Blocks& block : BlocksOf(scene.GetMesh(m)))
            bytes += Padded(block.bytes);
    return std::size_t(bytes);
}

// The table goes out first, so the offsets are worked out in a pass of their own before anything
// is put. For the mesh of 200 bytes above they are 96, 104, 144 and 184.
void EncodeShared(const Scene& scene, const std::function<void(const void*, std::size_t)>& put) {
    std::vector<MeshRef> table = TableOf(scene);
    std::uint64_t offset = Padded(table.size() * sizeof(MeshRef));
    for (std::size_t m = 0; m < table.size(); ++m) {
        MeshRef& ref = table[m];
        std::vector<Blocks> blocks = BlocksOf(scene.GetMesh(m));
        std::uint64_t* addresses[] = {&ref.name, &ref.positions, &ref.normals, &ref.indices};
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            *addresses[b] = offset;
            offset += Padded(blocks[b].bytes);
        }
    }
    auto putPadded = [&put](const void* p, std::uint64_t bytes) {
        if (bytes > 0)
            put(p, std::size_t(bytes));
        if (Padded(bytes) > bytes)
            put(kPadding, std::size_t(Padded(bytes) - bytes));
    };
    // Blocks must go out in the order in which their offsets were counted, padding included.
    putPadded(table.data(), table.size() * sizeof(MeshRef));
    for (std::size_t m = 0; m < scene.MeshCount(); ++m)
        for (const Blocks& block : BlocksOf(scene.GetMesh(m)))
            putPadded(block.p, block.bytes);
}

bool BytesSource::Read(std::uint64_t address, void* p, std::size_t size) {
    // The subtraction cannot wrap once address is known to be within m_size, whereas address +
    // size could.
    if (address > m_size || size > m_size - address)
        return false;
    std::memcpy(p, m_p + address, size);
    return true;
}

std::optional<std::vector<Mesh>> DecodeScene(MeshSource& source, SceneTable table,
                                             std::uint64_t budget, std::string& strReason) {
    Decoder decoder(source, budget);
    std::vector<MeshRef> refs;
    if (const char* reason = decoder.Table(table, refs)) {
        strReason = reason;
        return std::nullopt;
    }
    std::vector<Mesh> meshes;
    std::size_t triangles = 0;
    for (const MeshRef& ref : refs) {
        // This reference is good only until the next emplace_back, which may move the meshes.
        Mesh& mesh = meshes.emplace_back();
        if (const char* reason = decoder.Mesh(ref, mesh)) {
            strReason = reason;
            return std::nullopt;
        }
        triangles += mesh.TriangleCount();
    }
    // This also turns down an empty table, which passes every check before it.
    if (triangles == 0) {
        strReason = "the meshes hold no triangles";
        return std::nullopt;
    }
    return meshes;
}

// Once damaged, the reader stays so: without a believable length it cannot tell where the next
// message starts.
std::optional<MessageReader::Item> MessageReader::Next() {
    if (m_bDamaged || m_buffer.size() - m_offset < sizeof(Message))
        return std::nullopt;
    Message message;
    // Copied out because the offset into the buffer need not be aligned for a Message.
    std::memcpy(&message, m_buffer.data() + m_offset, sizeof(message));
    auto kind = static_cast<MessageKind>(message.kind);
    std::size_t textBytes = 0;
    bool bFits = true;
    switch (kind) {
    case MessageKind::Progress:
        bFits = message.value >= 0 && message.value <= 1 && message.textBytes == 0;
        break;
    case MessageKind::Phase:
        bFits = (message.value == 0 || message.value == 1 || message.value == 2) &&
                message.textBytes == 0;
        break;
    case MessageKind::MemoryLimit:
    case MessageKind::StartFailed:
        bFits = message.textBytes == 0;
        break;
    case MessageKind::Scene:
    case MessageKind::SharedScene:
        bFits = message.textBytes == sizeof(SceneTable);
        break;
    case MessageKind::Failure:
        bFits = message.textBytes <= kMaxReasonBytes;
        break;
    default:
        bFits = false;
    }
    // The header is judged before its text is awaited, so a wrong length fails at once instead of
    // stalling the stream.
    if (!bFits) {
        m_bDamaged = true;
        return std::nullopt;
    }
    textBytes = message.textBytes;
    // m_offset has not moved, so the next call reads the same header again.
    if (m_buffer.size() - m_offset < sizeof(Message) + textBytes)
        return std::nullopt;
    Item item{kind, message.value, m_buffer.substr(m_offset + sizeof(Message), textBytes)};
    m_offset += sizeof(Message) + textBytes;
    // Consumed bytes stay in front of m_offset until everything has been read, then go at once.
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    return item;
}

SceneTable TableIn(const MessageReader::Item& item) {
    SceneTable table;
    // Text of another size leaves the table at zero meshes, which DecodeScene refuses.
    if (item.text.size() == sizeof(table))
        std::memcpy(&table, item.text.data(), sizeof(table));
    return table;
}

} // namespace gyro::host::wire
