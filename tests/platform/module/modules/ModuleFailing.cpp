// A module whose start-up fails.
#include "EventLog.h"
#include "platform/module/Module.h"

extern "C" BOOL GyroModuleMain(HMODULE hModule, DWORD reason) {
    ModuleEvents().push_back({"Failing", reason, hModule.value});
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
