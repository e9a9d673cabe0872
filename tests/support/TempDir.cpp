/*
 * Creates a uniquely named folder under GYRO_TEST_TMP, or under the system's temporary folder if
 * that is unset or empty, and deletes it on destruction.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace gyro::test {

TempDir::TempDir() {
    const char* base = std::getenv("GYRO_TEST_TMP");
    std::string pattern =
        (base && *base ? std::string(base) : std::filesystem::temp_directory_path().string()) +
        "/gyro-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

} // namespace gyro::test
