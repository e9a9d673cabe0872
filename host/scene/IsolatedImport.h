// Model files read in a worker process of their own (gyroview-import), so a file that
// makes a reader crash, hang or take all memory costs the viewer nothing but a message.
// The viewer copies the meshes straight out of the worker's memory into the scene's
// arrays: one copy, about 20 ms for a million triangles, where filling shared memory and
// copying out of it took 80 ms (its pages come 4 KiB at a time). Where the system does
// not let one process read another's memory, the worker fills shared memory all the
// same. Everything is checked on the viewer's copy before the scene is made of it.
#pragma once

#include "Import.h"
#include "WorkerProcess.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace gyro::host {

// The limits a worker reads a model of this many bytes under. Measured peaks of the
// address space: a 37.7 MB OBJ of 1M triangles takes 1.3 GB (34 times its size) and 10 s
// of processor time through assimp, binary and indexed formats take less per byte, the
// own STL reader 3 times the file. So: 64 times the file, at least 512 MiB (the
// program alone maps 100 MiB), at most 8 GiB or half the machine's memory; processor
// time 30 s and 1 s per MiB, at most an hour; and twice that on the clock, for a
// reader that waits without working.
WorkerLimits LimitsForModel(std::uint64_t modelBytes);

// The bytes the reader reads for the model: the file's, and for a .gltf those of the
// .bin buffers beside it too. 0 when the file cannot be seen; the reader says why.
std::uint64_t ModelBytes(const std::filesystem::path& path);

// gyroview-import in the running program's folder.
std::filesystem::path DefaultImportWorker();

// The worker program and its limits. The defaults suit the viewer; tests put workers
// that misbehave on purpose in its place, with short limits.
struct ImportIsolation {
    std::filesystem::path worker;       // empty: DefaultImportWorker()
    std::optional<WorkerLimits> limits; // none: LimitsForModel(ModelBytes(the model))
    // The meshes come through shared memory, as where the system does not let the
    // viewer read the worker's memory.
    bool bSharedOnly = false;
};
// For every later ImportIsolated of the process.
void SetImportIsolation(ImportIsolation isolation);

// ImportScene, run in a worker. Progress comes over a pipe and reaches options.progress
// on the calling thread; a cancel kills the worker at once, and the worker is gone when
// this returns. A worker that crashes, runs out of memory or time, or sends anything
// that does not fit gives "cannot read <file>: the file made the reader fail (<how>)".
// Never throws.
ImportResult ImportIsolated(const std::filesystem::path& path, const ImportOptions& options = {});

} // namespace gyro::host
