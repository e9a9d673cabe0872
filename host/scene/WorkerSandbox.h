// What the import worker gives up before it reads a file: a system-call filter keeps a
// reader that a hostile file took over from reaching past its own process.
#pragma once

namespace gyro::host {

// Installs the filter for the rest of the process's life, threads included. After it
// the process can still read files, map memory and start threads, but it cannot
// create, write, rename or delete files or change their attributes; open sockets;
// start or trace processes; signal any process but itself; make shared memory of its
// own; or mount, load modules or change the machine. Those calls fail with an error,
// as they would without permission. False where the system has no such filters; the
// worker's limits and descriptors hold all the same.
bool EnterWorkerSandbox();

} // namespace gyro::host
