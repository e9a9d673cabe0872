/*
 * Answers which loaded object a handle or an address belongs to, and where its file is. Objects
 * are compared by their link map, which the system loader keeps once per loaded object.
 */
#include "platform/module/DlSymbols.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace gyro::module {

const void* LinkMapOf(void* pDl) {
    link_map* pMap = nullptr;
    if (!pDl || dlinfo(pDl, RTLD_DI_LINKMAP, &pMap) != 0)
        return nullptr;
    return pMap;
}

const void* LinkMapOfAddress(const void* pAddress) {
    Dl_info info{};
    link_map* pMap = nullptr;
    if (!dladdr1(pAddress, &info, reinterpret_cast<void**>(&pMap), RTLD_DL_LINKMAP))
        return nullptr;
    return pMap;
}

// Null both for a missing symbol and for one that dlsym found in a dependency.
void* OwnSymbol(void* pDl, const char* pszName) {
    void* pSymbol = dlsym(pDl, pszName);
    if (!pSymbol || LinkMapOfAddress(pSymbol) != LinkMapOf(pDl))
        return nullptr;
    return pSymbol;
}

std::string FileOfAddress(const void* pAddress) {
    Dl_info info{};
    if (!dladdr(pAddress, &info) || !info.dli_fname)
        return {};
    // The loader may report a relative name, which is resolved against the current folder; if that
    // fails, the name is returned as reported.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

std::string MainProgramPath() {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace gyro::module
