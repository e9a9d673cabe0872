// The main function of every test program. Tests never touch the user's own files:
// unless the environment names a registry database, each test program works on a fresh
// one of its own (and the programs it starts inherit it), removed when it ends.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string folder;
    if (!std::getenv("GYRO_REGISTRY_DB")) {
        const char* base = std::getenv("GYRO_TEST_TMP");
        std::string pattern =
            (base && *base ? std::string(base) : std::filesystem::temp_directory_path().string()) +
            "/gyro-registry-XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        if (mkdtemp(pattern.data())) {
            folder = pattern;
            setenv("GYRO_REGISTRY_DB", (folder + "/registry.db").c_str(), 1);
        }
    }
    int result = RUN_ALL_TESTS();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return result;
}
