// gyroview-import MODEL: reads one model file for gyroview, in a process of its own, so
// a file that makes the reader crash, hang or take all memory costs the viewer nothing.
// gyroview starts it with the descriptors and limits it needs (WorkerProcess.h).
#include "ImportWorker.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gyroview-import MODEL (gyroview runs it)\n");
        return 2;
    }
    gyro::host::RunImportWorker(argv[1]);
}
