// Model files read in a worker process: real models come back as the viewer's own reading
// makes them, and a worker that crashes, takes all memory, never ends, sends damaged
// data or tries to reach past itself costs the caller nothing but a message.
#include "host/scene/IsolatedImport.h"
#include "TempDir.h"
#include "host/scene/Generators.h"
#include "host/scene/StlFile.h"
#include "host/scene/WorkerWire.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <thread>

using namespace gyro::host;
using gyro::test::TempDir;

namespace {

// 64-bit from the start, so products such as 8192 * kMiB (2 to the 33rd) do not overflow a 32-bit
// type.
constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
// Limits that only the worker that misbehaves so reaches.
const WorkerLimits kTestLimits{512 * kMiB, 60, 60};
// One second of processor time against 600 s on the clock: a worker that spins hits the processor
// limit first, and the message then quotes "1 s".
const WorkerLimits kShortCpu{512 * kMiB, 1, 600};
// The other way round: a worker that only waits uses next to no processor time, so just the 2 s on
// the clock can end it.
const WorkerLimits kShortWall{512 * kMiB, 600, 2};

// Replaces any earlier file of that name, which lets a test write model.obj anew for each case.
// The temporary stream is closed at the end of its statement, so the file is complete before its
// path is handed to a worker.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Every worker the test started is gone: none is left running or unreaped.
bool NoWorkerIsLeft() {
    // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that ended
    // unreaped; only -1 with ECHILD means no children at all. Asking has a side effect: an ended
    // child found here is reaped, so a second call would no longer report it.
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Compares values exactly, without tolerance: the trip through the worker must not round anything.
// The ASSERT on the count leaves only this helper, not the calling test, and keeps the loop from
// asking for a mesh that the actual scene lacks.
void ExpectSameScene(const Scene& actual, const Scene& expected) {
    ASSERT_EQ(actual.MeshCount(), expected.MeshCount());
    for (std::size_t m = 0; m < expected.MeshCount(); ++m) {
        const Mesh& a = actual.GetMesh(m);
        const Mesh& e = expected.GetMesh(m);
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.origin, e.origin);
        EXPECT_EQ(a.positions, e.positions);
        EXPECT_EQ(a.normals, e.normals);
        EXPECT_EQ(a.indices, e.indices);
        EXPECT_EQ(a.color, e.color);
        EXPECT_EQ(a.visible, e.visible);
        EXPECT_EQ(actual.MeshBounds(m).min, expected.MeshBounds(m).min);
        EXPECT_EQ(actual.MeshBounds(m).max, expected.MeshBounds(m).max);
    }
}

// The isolation settings outlive the test that makes them, so TearDown puts the defaults back
// before the next test runs. It then checks for leftover workers, which covers tests that do not
// check it themselves.
class IsolatedImportTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetImportIsolation({});
        EXPECT_TRUE(NoWorkerIsLeft());
    }

    // The worker that misbehaves as the file's first line says.
    void UseMisbehavingWorker(WorkerLimits limits = kTestLimits) {
        SetImportIsolation({GYRO_TEST_IMPORT_WORKER, limits, false});
    }

    TempDir m_dir;
};

// Reads each file twice, once in this process and once through a worker, and demands equal scenes.
// The whole set runs again with shared memory forced, so both ways of handing the meshes back are
// held to the same result.
TEST_F(IsolatedImportTest, RealModelsComeBackAsTheViewersOwnReadingMakesThem) {
    // The knot sits a million units out on x, so an origin lost or rounded on the way back shows
    // up in the comparison.
    ASSERT_TRUE(
        WriteBinaryStl(m_dir.File("knot.stl"), MakeTorusKnot({1e6, 2, -3}, 2, 0.5, 120, 16)));
    Write(m_dir, "parts.mtl", "newmtl red\nKd 0.8 0.1 0.2\n");
    // The colour is in a second file, so the worker has to reach parts.mtl beside the model too.
    // Vertex numbers run on through the file: the wedge's face uses 5 to 7, not 1 to 3.
    Write(m_dir, "parts.obj",
          "mtllib parts.mtl\no panel\nv 0 0 0\nv 2 0 0\nv 2 1 0\nv 0 1 5\nusemtl red\n"
          "f 1 2 3 4\no wedge\nv 5 0 0\nv 6 0 0\nv 5 1 1\nf 5 6 7\n");
    Write(m_dir, "tetra.stl",
          "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
          "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 0 0 1\n"
          "vertex 1 0 0\nendloop\nendfacet\nendsolid t\n");
    for (bool bSharedOnly : {false, true}) {
        SetImportIsolation({{}, std::nullopt, bSharedOnly});
        for (const char* name : {"knot.stl", "parts.obj", "tetra.stl"}) {
            SCOPED_TRACE(std::string(name) + (bSharedOnly ? " through shared memory" : ""));
            ImportResult inProcess = ImportScene(m_dir.File(name));
            ImportResult isolated = ImportIsolated(m_dir.File(name));
            // Both results must hold a scene before either is dereferenced.
            ASSERT_TRUE(inProcess) << inProcess.error;
            ASSERT_TRUE(isolated) << isolated.error;
            ExpectSameScene(*isolated.scene, *inProcess.scene);
        }
    }
    SetImportIsolation({});
    ImportResult parts = ImportIsolated(m_dir.File("parts.obj"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts.scene->MeshCount(), 2u);
    // The ray drops from z 10 at x 0.5, y 0.2. The panel spans x 0 to 2 and y 0 to 1, so it is hit
    // whichever way its four corners are split into triangles.
    EXPECT_TRUE(parts.scene->Pick({{0.5, 0.2, 10}, {0, 0, -1}})) << "a picking tree of its own";
}

// A missing file, an empty one and one with points but no faces are ordinary refusals. Their text
// must equal the in-process text, without the "made the reader fail" wording kept for workers that
// misbehave.
TEST_F(IsolatedImportTest, TheReadersRefusalsReadAsInProcess) {
    Write(m_dir, "empty.obj", "");
    Write(m_dir, "points.obj", "v 0 0 0\nv 1 0 0\n");
    for (const char* name : {"missing.stl", "empty.obj", "points.obj"}) {
        ImportResult inProcess = ImportScene(m_dir.File(name));
        ImportResult isolated = ImportIsolated(m_dir.File(name));
        EXPECT_FALSE(isolated);
        EXPECT_EQ(isolated.error, inProcess.error);
        EXPECT_FALSE(isolated.cancelled);
    }
}

TEST_F(IsolatedImportTest, ProgressReachesTheCallerOnItsThread) {
    ASSERT_TRUE(WriteBinaryStl(m_dir.File("field.stl"), MakeHeightField(400, 10)));
    std::vector<double> fractions;
    std::vector<ImportPhase> phases;
    std::thread::id caller = std::this_thread::get_id();
    bool bOtherThread = false;
    ImportOptions options;
    // No delay, so even an import that ends quickly reports its progress.
    options.progressDelaySeconds = 0;
    options.bBuildPicking = true;
    // Only records; the checks wait until the import is over. The thread flag stays set once a
    // single call has come from elsewhere, so a later good call cannot hide it.
    options.progress = [&](double f, ImportPhase phase) {
        fractions.push_back(f);
        phases.push_back(phase);
        bOtherThread = bOtherThread || std::this_thread::get_id() != caller;
    };
    ASSERT_TRUE(ImportIsolated(m_dir.File("field.stl"), options));
    // Also makes the front() and back() calls below valid, as both need a non-empty vector.
    ASSERT_GE(fractions.size(), 3u);
    // Equal neighbours pass, a step back does not. The worker's reading and the viewer's tree
    // building must therefore share one scale that ends at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    // Relies on the phases being declared in ImportPhase in the order in which they run.
    EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end()));
    EXPECT_EQ(phases.front(), ImportPhase::kReading);
    EXPECT_EQ(phases.back(), ImportPhase::kBuildingPicking) << "the tree, built by the viewer";
    EXPECT_EQ(fractions.back(), 1.0);
    EXPECT_FALSE(bOtherThread);
}

// Each mode is written as the model file, which tells the test worker how to fail. The caller must
// get a plain failure, not a cancel, with the exact reason, and no process may remain.
TEST_F(IsolatedImportTest, AWorkerThatMisbehavesGivesItsReasonAndIsGone) {
    constexpr bool kShared = true;
    struct Case {
        const char* mode;
        // The part of the message in brackets. For the time limits it quotes the limit that was
        // set, so it has to agree with the limits in the same row.
        std::string how;
        // Rows that leave this out get limits that their misbehaviour should not reach, so another
        // reason than the expected one shows as a failure.
        WorkerLimits limits = kTestLimits;
        bool bSharedOnly = false;
    } cases[] = {
        {"crash", "crashed with signal 11"},
        {"allocate", "ran out of memory"},
        {"spin", "took longer than 1 s", kShortCpu},
        {"wait", "took longer than 2 s", kShortWall},
        {"silent", "ended without a result, exit code 3"},
        {"damage index", "sent damaged data"},
        {"damage count", "sent damaged data"},
        {"damage nan", "sent damaged data"},
        {"damage colour", "sent damaged data"},
        {"damage meshes", "sent damaged data"},
        {"damage address", "sent damaged data"},
        {"damage table", "sent damaged data"},
        {"damage unasked", "sent damaged data"},
        {"damage shared", "sent damaged data", kTestLimits, kShared},
        {"message kind", "sent damaged data"},
        {"message text", "sent damaged data"},
        {"message progress", "sent damaged data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Where no memory limit is in force, nothing would stop this worker from really taking the
        // machine's memory.
        if (std::string(c.mode) == "allocate" && !IsMemoryLimitApplied())
            continue;
        SetImportIsolation({GYRO_TEST_IMPORT_WORKER, c.limits, c.bSharedOnly});
        std::string path = Write(m_dir, "model.obj", c.mode);
        ImportResult result = ImportIsolated(path);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.error,
                  "cannot read " + path + ": the file made the reader fail (" + c.how + ")");
        // Asked after every case rather than only in TearDown, so the trace names the mode that
        // left a worker behind.
        EXPECT_TRUE(NoWorkerIsLeft());
    }
}

// Cancels in two ways: for "wait" from the progress callback, on the importing thread, and for
// "spin" from a second thread while the import is blocked on the worker.
TEST_F(IsolatedImportTest, CancelKillsANeverEndingWorkerAtOnce) {
    // Only the cancel can end these workers: their limits are far off.
    UseMisbehavingWorker({512 * kMiB, 600, 600});
    for (const char* mode : {"wait", "spin"}) {
        SCOPED_TRACE(mode);
        std::string path = Write(m_dir, "model.obj", mode);
        // Atomic because the second thread may set it while the import reads it.
        std::atomic<bool> bCancel{false};
        ImportOptions options;
        options.pCancel = &bCancel;
        options.progressDelaySeconds = 0;
        std::chrono::steady_clock::time_point cancelled;
        auto cancel = [&bCancel, &cancelled] {
            // The time is stored before the flag, so once the import has seen the flag the time
            // can be read, even ahead of the join.
            cancelled = std::chrono::steady_clock::now();
            bCancel = true;
        };
        options.progress = [&cancel](double, ImportPhase) { cancel(); };
        std::thread canceller;
        if (std::string(mode) == "spin") // it never reports progress
            canceller = std::thread([&cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                cancel();
            });
        ImportResult result = ImportIsolated(path, options);
        std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - cancelled;
        // Checked at once, before anything else could reap it: the worker is gone when
        // the import returns, since it is killed and waited for, not left to die.
        EXPECT_TRUE(NoWorkerIsLeft());
        // For "wait" no thread was started, and joining an empty std::thread throws. For "spin"
        // the join must come before the flag and the lambda it uses go out of scope.
        if (canceller.joinable())
            canceller.join();
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.error, "cannot read " + path + ": the import was cancelled");
        // Recorded, not checked, so a slow machine does not fail the test. The keys are
        // wait_cancel_to_return_ms and spin_cancel_to_return_ms.
        RecordProperty(std::string(mode) + "_cancel_to_return_ms", std::to_string(took.count()));
    }
}

// The worker tries each forbidden act and sends the outcomes back as its failure text. One exact
// string is compared, so an act that succeeds, another error code or one more open descriptor
// breaks the match.
TEST_F(IsolatedImportTest, TheWorkerHasNoMoreThanItNeeds) {
    UseMisbehavingWorker();
    std::string path = Write(m_dir, "model.obj", "sandbox");
    ImportResult result = ImportIsolated(path);
    EXPECT_EQ(result.error,
              "cannot read " + path +
                  ": socket EPERM, local socket EPERM, new file EACCES, write "
                  "model EACCES, delete model EPERM, fork EPERM, signal viewer "
                  "EPERM, run program EPERM, shared memory EPERM, trace viewer EPERM, read model "
                  "allowed, thread allowed, environment 0, descriptors 0 1 2 3 4 5");
    // Looks at the disk itself instead of relying on the worker's account: no new file appeared
    // and the model was not deleted.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("new")));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(IsolatedImportTest, AMissingOrBrokenWorkerIsNamed) {
    std::string path = Write(m_dir, "model.obj", "v 0 0 0\n");
    // Nothing exists at this path yet, which gives the "missing" message; the same path is then
    // filled for the "cannot start" one.
    std::string worker = m_dir.File("gyroview-import");
    SetImportIsolation({worker, std::nullopt, false});
    EXPECT_EQ(ImportIsolated(path).error, "cannot read " + path +
                                              ": the program that reads model files is missing (" +
                                              worker + ")");
    Write(m_dir, "gyroview-import", "not a program");
    // Without the execute right the start would fail on permissions, not on the file's format, and
    // the text below would differ.
    std::filesystem::permissions(worker, std::filesystem::perms::owner_all);
    EXPECT_EQ(ImportIsolated(path).error,
              "cannot read " + path + ": the program that reads model files cannot start (" +
                  worker + ": Exec format error)");
}

TEST_F(IsolatedImportTest, LimitsFollowTheModelsSizeBetweenAFloorAndACeiling) {
    WorkerLimits none = LimitsForModel(0);
    EXPECT_EQ(none.memoryBytes, 512 * kMiB);
    EXPECT_EQ(none.cpuSeconds, 30u);
    EXPECT_EQ(none.wallSeconds, 60);
    WorkerLimits obj = LimitsForModel(37744612); // the 1M-triangle OBJ measured
    // 64 bytes of memory per byte of model: 2,415,655,168 here, between floor and ceiling. That
    // exceeds a 32-bit int, hence the cast.
    EXPECT_EQ(obj.memoryBytes, 64 * std::uint64_t(37744612));
    // 30 s plus one for each whole MiB: 37,744,612 bytes are just under 36 MiB, so 35 are added.
    EXPECT_EQ(obj.cpuSeconds, 30u + 35u);
    WorkerLimits huge = LimitsForModel(std::uint64_t(1) << 50);
    EXPECT_LE(huge.memoryBytes, 8192 * kMiB);
    EXPECT_GE(huge.memoryBytes, 512 * kMiB);
    // A petabyte model would earn over a billion seconds at that rate; the ceiling holds it to one
    // hour.
    EXPECT_EQ(huge.cpuSeconds, 3600u);

    Write(m_dir, "scene.gltf", std::string(100, ' '));
    Write(m_dir, "scene.bin", std::string(5000, '\0'));
    Write(m_dir, "more.bin", std::string(300, '\0'));
    Write(m_dir, "other.obj", std::string(7, ' '));
    // 100 + 5000 + 300 bytes. The glTF text is only spaces and names no buffer, so the .bin files
    // beside it count without being mentioned; other.obj does not.
    EXPECT_EQ(ModelBytes(m_dir.File("scene.gltf")), 5400u) << "its buffers count";
    EXPECT_EQ(ModelBytes(m_dir.File("other.obj")), 7u);
    // A missing file counts as empty instead of failing, so the reader is left to report it.
    EXPECT_EQ(ModelBytes(m_dir.File("missing.obj")), 0u);
}

// The shared memory a worker fills for the scene.
std::vector<std::byte> Shared(const Scene& scene) {
    std::vector<std::byte> bytes;
    // Pieces are appended in the order they are written, so a position in this vector equals the
    // offset in the shared memory.
    wire::EncodeShared(scene, [&bytes](const void* p, std::size_t size) {
        const std::byte* b = static_cast<const std::byte*>(p);
        bytes.insert(bytes.end(), b, b + size);
    });
    return bytes;
}

// Takes the size apart from the bytes, so a test can pretend that the memory was cut short without
// copying it. The mesh table is read from offset 0, and the count and budget may disagree with the
// contents on purpose.
std::optional<std::vector<Mesh>> Decoded(const std::vector<std::byte>& bytes, std::size_t size,
                                         std::uint64_t meshCount, std::uint64_t budget) {
    wire::BytesSource source(bytes.data(), size);
    std::string strReason;
    return wire::DecodeScene(source, {0, meshCount}, budget, strReason);
}

TEST(WorkerWireTest, EveryCutOrChangeOfTheMeshesIsRefusedOrStillFits) {
    Scene scene;
    scene.AddMesh(MakeBox({1, 2, 3}, {1, 1, 1}));
    scene.AddMesh(MakeMesh("tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
    std::vector<std::byte> bytes = Shared(scene);
    // The size worked out beforehand must equal what is actually written.
    ASSERT_EQ(bytes.size(), wire::SharedBytes(scene));
    // Shows that the untouched bytes decode, so the refusals below come from the cut, the budget
    // or the count alone.
    std::optional<std::vector<Mesh>> whole = Decoded(bytes, bytes.size(), 2, bytes.size());
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), 2u);
    EXPECT_EQ((*whole)[1].name, "tri");
    EXPECT_EQ((*whole)[0].indices, scene.GetMesh(0).indices);
    EXPECT_EQ((*whole)[0].normals, scene.GetMesh(0).normals);
    // Every cut, every smaller budget, more meshes than the table holds.
    for (std::size_t size = 0; size + 4 < bytes.size(); ++size)
        EXPECT_FALSE(Decoded(bytes, size, 2, bytes.size())) << size;
    EXPECT_FALSE(Decoded(bytes, bytes.size(), 2, bytes.size() / 2));
    // A third entry would have to be read from whatever follows the two real ones.
    EXPECT_FALSE(Decoded(bytes, bytes.size(), 3, bytes.size()));
    EXPECT_FALSE(Decoded(bytes, bytes.size(), 0, bytes.size())) << "no triangles";
    // Every byte turned to 0xff: the meshes that still come out can be added to a scene.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::byte> changed = bytes;
        changed[at] = std::byte{0xff};
        Scene check;
        // A refusal becomes an empty list and the loop does nothing. A changed byte may also leave
        // a valid mesh, so decoding is not an error here; the demand is that AddMesh accepts
        // whatever comes out.
        for (Mesh& mesh :
             Decoded(changed, changed.size(), 2, changed.size()).value_or(std::vector<Mesh>{})) {
            EXPECT_NO_THROW(check.AddMesh(std::move(mesh))) << at;
        }
    }
}

// Damages one field at a time in an otherwise good mesh, so each range check has to catch its own
// case.
TEST(WorkerWireTest, EachValueOutOfItsRangeIsRefused) {
    Scene scene;
    scene.AddMesh(MakeBox({1, 2, 3}, {1, 1, 1}));
    const std::vector<std::byte> bytes = Shared(scene);
    wire::MeshRef ref;
    // The first table entry gives the offsets of this mesh's arrays. Copying it out avoids reading
    // a struct through a byte pointer.
    std::memcpy(&ref, bytes.data(), sizeof(ref));
    // Writes as many bytes as the value's type has, so the type must match the field: this is why
    // the cases spell out double(NAN), 2.0f, 7u and 5000ull.
    auto put = [](std::vector<std::byte>& b, std::uint64_t at, auto value) {
        std::memcpy(b.data() + at, &value, sizeof(value));
    };
    const std::uint64_t header = offsetof(wire::MeshRef, header);
    // Some values lie just past the edge: an index equal to the vertex count is the first invalid
    // one, and 35 indices do not divide into triangles. The address close to 2 to the 64th would
    // wrap round to a small number when a length is added.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::byte>&)> damage;
    } cases[] = {
        {"index",
         [&](auto& b) { put(b, ref.indices + 4, std::uint32_t(ref.header.positionCount)); }},
        {"position", [&](auto& b) { put(b, ref.positions + 16, NAN); }},
        {"normal", [&](auto& b) { put(b, ref.normals, INFINITY); }},
        {"origin",
         [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, origin), double(NAN)); }},
        {"colour", [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, color), 2.0f); }},
        {"visible", [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, visible), 7u); }},
        {"name", [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, nameBytes), 5000ull); }},
        {"indices",
         [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, indexCount), 35ull); }},
        {"vertices",
         [&](auto& b) { put(b, header + offsetof(wire::MeshHeader, positionCount), 1ull << 33); }},
        {"address", [&](auto& b) { put(b, offsetof(wire::MeshRef, normals), ~0ull - 8); }},
    };
    for (const Case& c : cases) {
        std::vector<std::byte> damaged = bytes;
        c.damage(damaged);
        EXPECT_FALSE(Decoded(damaged, damaged.size(), 1, damaged.size())) << c.what;
    }
    // The same call with undamaged bytes succeeds, so the arguments themselves are not what gets
    // refused above.
    EXPECT_TRUE(Decoded(bytes, bytes.size(), 1, bytes.size()));
}

TEST(WorkerWireTest, MessagesArriveInPiecesAndAnythingElseIsDamage) {
    wire::Message progress{std::uint32_t(wire::MessageKind::Progress), 0, 0.25};
    // The second field is the length of the text that follows the fixed part: 3 for "bad".
    wire::Message failure{std::uint32_t(wire::MessageKind::Failure), 3, 0};
    std::string stream(reinterpret_cast<const char*>(&progress), sizeof(progress));
    stream.append(reinterpret_cast<const char*>(&failure), sizeof(failure));
    stream += "bad";
    wire::MessageReader reader;
    std::vector<wire::MessageReader::Item> items;
    // One byte at a time splits the fixed part as well as the text. Next must give nothing until a
    // message is whole, and the inner loop takes out each one as soon as it is.
    for (char c : stream) {
        reader.Append(&c, 1);
        while (std::optional<wire::MessageReader::Item> item = reader.Next())
            items.push_back(*item);
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].value, 0.25);
    EXPECT_EQ(items[1].text, "bad");
    EXPECT_FALSE(reader.IsDamaged());

    // Two unknown kinds, a fraction above 1, a progress message that claims text, and a text
    // length of 1025.
    const wire::Message damaged[] = {
        {0, 0, 0},
        {99, 0, 0},
        {std::uint32_t(wire::MessageKind::Progress), 0, 1.5},
        {std::uint32_t(wire::MessageKind::Progress), 4, 0.5},
        {std::uint32_t(wire::MessageKind::Failure), 1025, 0},
    };
    for (const wire::Message& m : damaged) {
        wire::MessageReader bad;
        // Only the fixed part is sent, so the overlong text must be refused by its stated length,
        // without waiting for the text.
        bad.Append(reinterpret_cast<const char*>(&m), sizeof(m));
        EXPECT_FALSE(bad.Next());
        // An empty Next could also mean that more bytes are needed; this tells the two apart.
        EXPECT_TRUE(bad.IsDamaged()) << m.kind;
    }
}

} // namespace
