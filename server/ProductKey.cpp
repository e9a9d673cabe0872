#include "ProductKey.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace gyrospect {

namespace {

ProductKey Refused() {
    return {HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), {}};
}

// Reads the first line of the file; nullopt when it does not open.
ProductKey ReadProductFile(const std::string& componentPath) {
    std::size_t slash = componentPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : componentPath.substr(0, slash + 1);
    std::string path = folder + "DLLPROD.TXT";
    if (path.size() + 1 > kMaxPathBuffer)
        return {};
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return {};
    char line[kMaxProductKeyLength + 2];
    ProductKey key;
    if (std::fgets(line, sizeof line, file)) {
        std::size_t n = std::strcspn(line, "\r\n");
        bool complete = line[n] != '\0' || std::feof(file);
        if (!complete && n > kMaxProductKeyLength)
            key = Refused();
        else if (n > 0)
            key.name.assign(line, n);
    }
    std::fclose(file);
    return key;
}

} // namespace

ProductKey ComputeProductKey(const char* developerEnv, const std::string& componentPath) {
    if (developerEnv && *developerEnv) {
        if (std::strlen(developerEnv) > kMaxProductKeyLength)
            return Refused();
        return {S_OK, developerEnv};
    }
    return ReadProductFile(componentPath);
}

const ProductKey& GetProductKey(const std::string& componentPath) {
    static std::once_flag once;
    static ProductKey key;
    std::call_once(
        once, [&] { key = ComputeProductKey(std::getenv("OKU_DEVELOPER_ENV"), componentPath); });
    return key;
}

} // namespace gyrospect
