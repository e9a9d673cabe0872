// One model file of the format GYRO_FUZZ_FORMAT (its extension) through the whole
// in-process import: the project's guards, its own readers and the importer library
// behind them. Findings inside the library are expected (that is why gyroview reads
// models in a child process); findings in the project's code are faults.
#include "host/scene/Import.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath() {
    static const std::string s_strPath =
        "/dev/shm/gyro-import-fuzz-" + std::to_string(getpid()) + "." GYRO_FUZZ_FORMAT;
    return s_strPath;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t cbData) {
    std::FILE* pFile = std::fopen(ScratchPath().c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    std::fwrite(pData, 1, cbData, pFile);
    std::fclose(pFile);
    gyro::host::ImportOptions options;
    options.progressDelaySeconds = 0;
    gyro::host::ImportResult result = gyro::host::ImportScene(ScratchPath(), options);
    (void)result;
    return 0;
}
