// The four entry points of the component file and its load and unload hook.
#include "ClassTable.h"
#include "GyrospectApp.h"
#include "ModuleState.h"
#include "Registration.h"
#include "navigation/ComponentModule.h"
#include "platform/module/Module.h"
#include "platform/okucom/OKUComCreate.h"

#include <mutex>
#include <new>

#define GYRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

AFX_MODULE_STATE g_moduleState{};
std::mutex g_startLock;
bool g_bStarted = false;

// Sets up the module once per load: its handle (also when it was loaded without the
// platform's loader), the module state, and the application object's start-up. The
// loader may keep the file mapped after its last free, so a later load of the same
// file finds this state again and must start afresh.
BOOL StartModule(HMODULE hModule) {
    std::lock_guard guard(g_startLock);
    if (g_bStarted)
        return TRUE;
    if (!hModule)
        hModule = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&StartModule));
    g_moduleState.m_hCurrentInstanceHandle = hModule;
    g_moduleState.m_hCurrentResourceHandle = hModule;
    SetComponentModuleHandle(hModule);
    SetResourceModuleHandle(hModule);
    AFX_MANAGE_STATE(&g_moduleState);
    GyrospectApp().m_hInstance = hModule;
    g_bStarted = GyrospectApp().InitInstance();
    return g_bStarted;
}

void StopModule() {
    std::lock_guard guard(g_startLock);
    if (!g_bStarted)
        return;
    AFX_MANAGE_STATE(&g_moduleState);
    GyrospectApp().ExitInstance();
    g_bStarted = false;
}

template <class Fn> HRESULT Guarded(Fn fn) {
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace

AFX_MODULE_STATE* GyrospectModuleState() {
    return &g_moduleState;
}

GYRO_EXPORT BOOL GyroModuleMain(HMODULE hModule, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH)
        return StartModule(hModule);
    if (reason == DLL_PROCESS_DETACH)
        StopModule();
    return TRUE;
}

GYRO_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    StartModule(HMODULE{});
    AFX_MANAGE_STATE(&g_moduleState);
    return Guarded([&] {
        CLSID clsid = rclsid;
        CLSID mapped;
        if (SUCCEEDED(OKUGetReferenceGUID(rclsid, &mapped)))
            clsid = mapped;
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        const gyrospect::ClassEntry* entry = gyrospect::FindClass(clsid);
        if (!entry)
            return CLASS_E_CLASSNOTAVAILABLE;
        return gyrospect::GetClassObject(*entry, riid, ppv);
    });
}

GYRO_EXPORT HRESULT DllCanUnloadNow() {
    AFX_MANAGE_STATE(&g_moduleState);
    return AfxDllCanUnloadNow() == S_OK && ModuleLockCount() == 0 ? S_OK : S_FALSE;
}

GYRO_EXPORT HRESULT DllRegisterServer() {
    StartModule(HMODULE{});
    AFX_MANAGE_STATE(&g_moduleState);
    return Guarded(gyrospect::RegisterComponent);
}

GYRO_EXPORT HRESULT DllUnregisterServer() {
    StartModule(HMODULE{});
    AFX_MANAGE_STATE(&g_moduleState);
    return Guarded(gyrospect::UnregisterComponent);
}
