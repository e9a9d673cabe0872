#include "ProductKey.h"

#include "platform/module/Module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gyro::okucom {
namespace {

constexpr std::size_t kMaxName = 1023;
constexpr std::size_t kMaxPathBuffer = 260;

std::string FirstLine(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"),
                                                         &std::fclose);
    char line[kMaxName + 2];
    if (!file || !std::fgets(line, sizeof line, file.get()))
        return {};
    std::string text(line);
    return text.substr(0, std::min(text.find_first_of("\r\n"), kMaxName));
}

} // namespace

std::string ModuleFilePath(HMODULE hModule) {
    char path[4096];
    DWORD length = GetModuleFileNameA(hModule, path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string ProductKeyName(const std::string& modulePath) {
    const char* developer = std::getenv("OKU_DEVELOPER_ENV");
    if (developer && *developer)
        return developer;
    std::size_t slash = modulePath.find_last_of('/');
    std::string file =
        (slash == std::string::npos ? std::string() : modulePath.substr(0, slash + 1)) +
        "DLLPROD.TXT";
    std::string name = file.size() < kMaxPathBuffer ? FirstLine(file) : std::string();
    return name.empty() ? "CLSID" : name;
}

} // namespace gyro::okucom
