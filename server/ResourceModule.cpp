#include "ResourceModule.h"

#include "ModuleState.h"
#include "navigation/ComponentModule.h"

#include <cstdlib>
#include <cstring>

namespace gyrospect {

namespace {

void SetResourceHandles(HINSTANCE hModule) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hModule;
    SetResourceModuleHandle(hModule);
}

} // namespace

void SelectResourceModule() {
    const char* folder = std::getenv("OKU_RESPATH");
    if (!folder)
        return;
    static constexpr char kFileName[] = "Gyrospect_res.dll";
    // The folder must end with a separator: the name is appended as it stands. A path
    // that does not fit the buffer is skipped rather than shortened.
    std::size_t length = std::strlen(folder);
    if (length + sizeof kFileName > kMaxResourcePath)
        return;
    char path[kMaxResourcePath];
    std::memcpy(path, folder, length);
    std::memcpy(path + length, kFileName, sizeof kFileName);
    HINSTANCE hResources = AfxLoadLibrary(path);
    if (!hResources)
        return;
    SetResourceHandles(hResources);
}

void ReleaseResourceModule() {
    HINSTANCE hResources = ResourceModuleHandle();
    HINSTANCE hComponent = ComponentModuleHandle();
    if (hResources == hComponent)
        return;
    SetResourceHandles(hComponent);
    AfxFreeLibrary(hResources);
}

} // namespace gyrospect
