// Test module A: resources of every kind and an entry point that logs its calls.
#include "EventLog.h"
#include "platform/module/Module.h"

extern "C" BOOL GyroModuleMain(HMODULE hModule, DWORD reason) {
    ModuleEvents().push_back({"A", reason, hModule.value});
    return TRUE;
}

extern "C" const char* TestModuleName() {
    return "A";
}
