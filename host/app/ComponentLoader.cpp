#include "ComponentLoader.h"

#include "host/engine/NavEngine.h"
#include "include/gyrospect/Gyrospect.h"
#include "platform/module/Module.h"
#include "platform/okucom/OKUComCreate.h"
#include "platform/registry/DatabaseProblem.h"

#include <cstdint>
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

// What a module file is when the loader refuses it with error; empty for an error the
// loader does not give.
std::string LoadFailure(LONG error) {
    switch (error) {
    case ERROR_MOD_NOT_FOUND:
        return "is missing";
    case ERROR_BAD_EXE_FORMAT:
        return "is no loadable module (damaged or cut short)";
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return "is built for another machine";
    case ERROR_ACCESS_DENIED:
        return "cannot be read";
    case ERROR_DLL_INIT_FAILED:
        return "failed to start";
    default:
        return {};
    }
}

// Why creation failed, in words: the file the registry names and what is wrong with it,
// or what is wrong with the registration.
std::string CreationFailure(HRESULT hr) {
    if (hr == REGDB_E_CLASSNOTREG)
        return "its class is not registered where the creation library looks for it";
    if (hr == E_OUTOFMEMORY)
        return "out of memory";
    std::string strFile = OKUGetServerPath(CLSID_Gyrospect);
    strFile = strFile.empty() ? "the component's file" : strFile;
    if (hr == CLASS_E_CLASSNOTAVAILABLE)
        return strFile + " does not provide its class";
    // The loader's errors come as HRESULT_FROM_WIN32 of the platform's error code.
    const auto bits = static_cast<std::uint32_t>(hr);
    std::string strWhat;
    if ((bits & 0xFFFF0000u) == 0x80070000u)
        strWhat = LoadFailure(static_cast<LONG>(bits & 0xFFFFu));
    return strWhat.empty() ? "the component refused to create it" : strFile + " " + strWhat;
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
        strError = "cannot create the navigation component: " + CreationFailure(hr) + " (" +
                   HexResult(hr) + ")";
    return hr;
}

HRESULT ComponentLoader::RegisterBuiltComponent(std::string& strError) {
    HMODULE hModule = LoadLibraryA(kComponentFile);
    if (!hModule) {
        const auto error = static_cast<LONG>(GetLastError());
        std::string strWhat = error == ERROR_MOD_NOT_FOUND ? "was not found" : LoadFailure(error);
        strError = std::string("the navigation component is not registered and ") + kComponentFile +
                   " " + (strWhat.empty() ? "cannot be loaded" : strWhat) + " beside the program";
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
