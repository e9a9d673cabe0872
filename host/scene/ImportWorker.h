// The import worker's side: it reads one model file and hands the meshes to the viewer
// through the descriptors of WorkerWire.h. gyroview-import is this and nothing more;
// the tests' workers use the same calls.
#pragma once

#include "Import.h"
#include "Scene.h"
#include "WorkerWire.h"

#include <string>

namespace gyro::host {

// Reads the file with ImportScene, inside the worker's sandbox, and sends the result.
// Never returns: the worker ends without waiting for the picking trees the scene builds.
[[noreturn]] void RunImportWorker(const std::string& strPath);

// Makes an allocation that fails at the memory limit say so before it throws.
void NoteMemoryLimitOnFailedAllocation();

// The whole fraction done, as the import reports it, goes out as its phase and the
// fraction of that phase.
void SendProgress(double fraction, ImportPhase phase);
void SendTable(wire::MessageKind kind, wire::SceneTable table);
// The viewer's answer to a Scene message; 0 when it closed the pipe.
char WaitForAnswer();
// Tells the viewer where the meshes are, and waits while it copies them out of this
// process, or puts them in the shared memory when it asks; false when that memory could
// not be written. The scene must stay as it is until the worker ends.
bool SendScene(const Scene& scene);
// The reason the reader gave; "cannot read <path>: " before it is left out, since the
// viewer names the file itself.
void SendFailure(const std::string& strReason, const std::string& strPath = {});

} // namespace gyro::host
