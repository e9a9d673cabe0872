#include "ComponentLoader.h"

#include "host/engine/NavEngine.h"
#include "include/gyrospect/Gyrospect.h"
#include "platform/module/Module.h"
#include "platform/okucom/OKUComCreate.h"
#include "platform/registry/DatabaseProblem.h"

#include <cstdio>

namespace gyro::app {

namespace {

std::string HexResult(HRESULT hr) {
    char sz[16];
    std::snprintf(sz, sizeof(sz), "0x%08X", static_cast<unsigned>(hr));
    return sz;
}

// The class is not registered, or the file registered for it cannot be loaded (a build
// folder moved or removed): the file beside the program is registered instead.
bool NeedsRegistration(HRESULT hr) {
    return hr == REGDB_E_CLASSNOTREG || hr == HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
}

} // namespace

ComponentLoader::ComponentLoader() {
    ComPtr<IClassFactory> pFactory = host::CreateNavEngineClassFactory();
    if (pFactory)
        OKURegisterClassObject(CLSID_NavEngine, pFactory.Get(), &m_dwEngineCookie);
}

ComponentLoader::~ComponentLoader() {
    if (m_dwEngineCookie)
        OKURevokeClassObject(m_dwEngineCookie);
    if (m_hRegistered)
        FreeLibrary(m_hRegistered);
}

HRESULT ComponentLoader::CreateNavigationObject(ComPtr<IUnknown>* ppObject, std::string& strError) {
    // A registry database that cannot be used (damaged, locked, or one that others could
    // have written) fails every lookup; it is named as such rather than as a missing class.
    if (std::string problem = registry::DatabaseProblem(); !problem.empty()) {
        strError = "cannot create the navigation component: " + problem;
        return REGDB_E_READREGDB;
    }
    HRESULT hr = OKUCoCreateInstance(CLSID_Gyrospect, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                     ppObject->ReleaseAndGetVoidAddress());
    if (NeedsRegistration(hr)) {
        hr = RegisterBuiltComponent(strError);
        if (FAILED(hr))
            return hr;
        hr = OKUCoCreateInstance(CLSID_Gyrospect, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 ppObject->ReleaseAndGetVoidAddress());
    }
    if (FAILED(hr))
        strError = "cannot create the navigation component (" + HexResult(hr) + ")";
    return hr;
}

HRESULT ComponentLoader::RegisterBuiltComponent(std::string& strError) {
    HMODULE hModule = LoadLibraryA(kComponentFile);
    if (!hModule) {
        strError = std::string("the navigation component is not registered and ") + kComponentFile +
                   " was not found beside the program";
        return REGDB_E_CLASSNOTREG;
    }
    char szPath[1024] = {};
    GetModuleFileNameA(hModule, szPath, sizeof(szPath));
    auto pfnRegister =
        reinterpret_cast<DllRegisterServerFn>(GetProcAddress(hModule, "DllRegisterServer"));
    HRESULT hr = pfnRegister ? pfnRegister() : CLASS_E_CLASSNOTAVAILABLE;
    // Kept loaded until the loader goes: a component freed and loaded again at once
    // has been seen to lose its resource module.
    m_hRegistered = hModule;
    if (FAILED(hr)) {
        strError = std::string("cannot register ") + szPath + " (" + HexResult(hr) + ")";
        return hr;
    }
    m_strNotice = std::string("Registered the navigation component ") + szPath;
    return S_OK;
}

} // namespace gyro::app
