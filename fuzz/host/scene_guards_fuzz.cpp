// Feeds arbitrary bytes to the checks in front of the PLY and OFF readers, as a file named
// .ply and as one named .off (a name that makes headers without a keyword OFF), and
// checks that a refusal is given in words.
#include "host/scene/DeclaredCounts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string FileNamed(const char* pExtension) {
    return "/tmp/scene_guards_fuzz-" + std::to_string(getpid()) + pExtension;
}

void Check(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        std::abort();
    bool bWritten = std::fwrite(data, 1, size, pFile) == size;
    if (std::fclose(pFile) != 0 || !bWritten)
        std::abort();
    std::optional<std::string> refusal = gyro::host::CheckDeclaredCounts(path, size);
    if (refusal && refusal->rfind("the file ", 0) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string ply = FileNamed(".ply");
    static const std::string off = FileNamed(".off");
    Check(ply, data, size);
    Check(off, data, size);
    return 0;
}
