// What the import worker and the viewer exchange: short messages over pipes, and the
// meshes, which the viewer copies out of the worker's memory (or, where the system does
// not let it, out of shared memory the worker fills). The viewer trusts none of it:
// every message, count, address, index and value is checked, on the viewer's own copy,
// before a mesh is made of it.
#pragma once

#include "Mesh.h"
#include "Scene.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gyro::host::wire {

// The worker's descriptors: its messages go out on the first; the second is shared
// memory for the meshes; on the third the viewer answers a Scene message.
inline constexpr int kMessageFd = 3;
inline constexpr int kSharedFd = 4;
inline constexpr int kControlFd = 5;

enum class MessageKind : std::uint32_t {
    Progress = 1,    // value: the fraction of its phase done, 0 to 1
    MemoryLimit = 2, // an allocation failed at the memory limit
    Scene = 3,       // the meshes are ready in the worker's memory; a SceneTable follows
    Failure = 4,     // the reader refused the file; textBytes of its reason follow
    StartFailed = 5, // the worker program could not be started; value: the errno
    SharedScene = 6, // the meshes are in the shared memory; a SceneTable of offsets follows
    Phase = 7,       // value: the phase the following progress is of (ImportPhase)
};

struct Message {
    std::uint32_t kind = 0;
    std::uint32_t textBytes = 0;
    double value = 0;
};
static_assert(sizeof(Message) == 16);

// A message with its text is written at once, so it stays whole in the pipe.
inline constexpr std::size_t kMaxReasonBytes = 1024;
inline constexpr std::size_t kMaxNameBytes = 4096;

// The viewer's answer to Scene when it cannot read the worker's memory: put the meshes
// in the shared memory. Any other answer, or none, ends the worker.
inline constexpr char kSendShared = 'S';

// Where the table of meshes is: an address in the worker, or an offset in the shared
// memory, where the arrays follow the table.
struct SceneTable {
    std::uint64_t address = 0;
    std::uint64_t meshCount = 0;
};

struct MeshHeader {
    double origin[3] = {};
    float color[3] = {};
    std::uint32_t visible = 1;
    std::uint64_t nameBytes = 0;
    std::uint64_t positionCount = 0; // and as many normals
    std::uint64_t indexCount = 0;
};

// One mesh of the table: its header and where its arrays are.
struct MeshRef {
    MeshHeader header;
    std::uint64_t name = 0;
    std::uint64_t positions = 0;
    std::uint64_t normals = 0;
    std::uint64_t indices = 0;
};
static_assert(sizeof(MeshHeader) == 64 && sizeof(MeshRef) == 96);

// The table of the scene's meshes at their addresses in this process.
std::vector<MeshRef> TableOf(const Scene& scene);

// The shared memory's form: the table at offset 0, then each mesh's arrays, 8-byte
// aligned. SharedBytes in all are handed to put, block by block.
std::size_t SharedBytes(const Scene& scene);
void EncodeShared(const Scene& scene, const std::function<void(const void*, std::size_t)>& put);

// Reads the worker's bytes at an address of its table.
class MeshSource {
public:
    virtual ~MeshSource() = default;
    // Exactly size bytes into p; false when they are not there. Called from several
    // threads at once.
    virtual bool Read(std::uint64_t address, void* p, std::size_t size) = 0;
};

// Reads from bytes in this process, the address an offset into them.
class BytesSource : public MeshSource {
public:
    BytesSource(const void* p, std::size_t size) : m_p(static_cast<const char*>(p)), m_size(size) {}
    bool Read(std::uint64_t address, void* p, std::size_t size) override;

private:
    const char* m_p;
    std::size_t m_size;
};

// The meshes of the table; none, with the reason, when anything does not fit or the
// arrays take more than budget bytes in all. The arrays are copied in steps, and each
// step is checked once it is in this process's memory, so bytes that change meanwhile
// cannot slip through, and the memory taken grows only as real data arrives.
std::optional<std::vector<Mesh>> DecodeScene(MeshSource& source, SceneTable table,
                                             std::uint64_t budget, std::string& strReason);

// Reads messages out of a stream of bytes that arrive in pieces.
class MessageReader {
public:
    struct Item {
        MessageKind kind;
        double value;
        std::string text; // a Failure's reason, or a Scene's table
    };

    void Append(const char* pData, std::size_t size) { m_buffer.append(pData, size); }
    // The next whole message; none while it has not all arrived, or when the bytes are
    // not a message (then IsDamaged).
    std::optional<Item> Next();
    bool IsDamaged() const { return m_bDamaged; }

private:
    std::string m_buffer;
    std::size_t m_offset = 0;
    bool m_bDamaged = false;
};

// The table a Scene or SharedScene message carries.
SceneTable TableIn(const MessageReader::Item& item);

} // namespace gyro::host::wire
