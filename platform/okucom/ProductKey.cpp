#include "ProductKey.h"

#include "platform/module/Module.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gyro::okucom {
namespace {

constexpr std::size_t kMaxName = 1023;

std::string FirstLine(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"),
                                                         &std::fclose);
    char line[kMaxName + 1];
    if (!file || !std::fgets(line, sizeof line, file.get()))
        return {};
    return line;
}

} // namespace

std::string ModuleFilePath(HMODULE hModule) {
    char path[4096];
    DWORD length = GetModuleFileNameA(hModule, path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string ProductKeyName(const std::string& modulePath) {
    if (const char* developer = std::getenv("OKU_DEVELOPER_ENV"))
        return std::string(developer).substr(0, kMaxName);
    std::size_t slash = modulePath.find_last_of("/\\");
    std::string folder =
        slash == std::string::npos ? std::string() : modulePath.substr(0, slash + 1);
    std::string name = FirstLine(folder + "DLLPROD.TXT");
    return name.empty() ? "CLSID" : name;
}

} // namespace gyro::okucom
