// A module that looks up its own handle from a static constructor, while the loader is
// still inside the load that maps it.
#include "EventLog.h"
#include "platform/module/Module.h"

namespace {

HMODULE g_hSelf;

struct SelfLookup {
    SelfLookup() { g_hSelf = GetModuleHandleFromAddress(&g_hSelf); }
} g_lookup;

} // namespace

extern "C" BOOL GyroModuleMain(HMODULE hModule, DWORD reason) {
    ModuleEvents().push_back({"SelfRegistering", reason, hModule.value});
    return TRUE;
}

extern "C" std::uint32_t SelfHandle() {
    return g_hSelf.value;
}
