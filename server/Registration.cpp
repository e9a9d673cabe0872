/*
 * Writes and removes the component's registration: the OKU class entry, the registry script and
 * the type library, which is registered both plainly and through a wrapper. Both public functions
 * first find the module's path and its product key, and give up if the key is unusable. The steps
 * then run in a fixed order, with the script's failure taking precedence over the wrapper's
 * result. Helpers load the type library afresh from the path each time, so they share no open
 * library.
 */
#include "Registration.h"

#include "ClassTable.h"
#include "ProductKey.h"
#include "navigation/ComponentModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/StringConv.h"
#include "platform/com/automation/TypeLib.h"
#include "platform/com/registrar/Registrar.h"
#include "platform/module/Module.h"
#include "platform/okucom/OKUComCreate.h"

#include <memory>
#include <string>

namespace gyrospect {

namespace {

std::string ComponentPath() {
    char path[4096];
    // A result of 0 means failure and becomes an empty path; otherwise n is the number of
    // characters to copy.
    DWORD n = GetModuleFileNameA(ComponentModuleHandle(), path, sizeof path);
    return n ? std::string(path, n) : std::string();
}

// The folder of a path, with its trailing separator.
std::string HelpDirectory(const std::string& path) {
    std::size_t end = path.find_last_of("\\/:");
    // "/opt/app/nav.so" gives "/opt/app/", and "C:nav.dll" gives "C:" because the colon counts as
    // a separator. A bare file name gives an empty string.
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

void ForEachClass(HRESULT (*fn)(REFCLSID, HMODULE)) {
    // The result of fn is dropped, so a failing OKU call does not stop or fail the registration
    // around it.
    fn(*GyrospectClass().clsid, ComponentModuleHandle());
}

// Runs the class's registry script with %MODULE% and %PRODUCT% replaced.
HRESULT RunRegistryScript(const std::string& path, const gyro::okucom::ProductKey& product,
                          bool bRegister) {
    CRegistrar registrar;
    // Both converted strings stay in locals until the script has run, so the pointers given to the
    // registrar remain valid throughout.
    std::u16string module = Utf8ToUtf16(path);
    std::u16string productName = Utf8ToUtf16(product.name);
    registrar.AddReplacement(u"MODULE", module.c_str());
    registrar.AddReplacement(u"PRODUCT", productName.c_str());
    UINT id = GyrospectClass().registryScriptId;
    return bRegister ? registrar.ResourceRegister(ComponentModuleHandle(), id)
                     : registrar.ResourceUnregister(ComponentModuleHandle(), id);
}

HRESULT LoadComponentTypeLib(const std::string& path, ComPtr<ITypeLib>* out) {
    std::u16string wide = Utf8ToUtf16(path);
    return LoadTypeLib(wide.c_str(), out->ReleaseAndGetAddressOf());
}

// The platform's own registration of the plain type library.
HRESULT RegisterPlainTypeLib(const std::string& path) {
    ComPtr<ITypeLib> typeLib;
    HRESULT hr = LoadComponentTypeLib(path, &typeLib);
    if (FAILED(hr))
        return hr;
    std::u16string wide = Utf8ToUtf16(path);
    std::u16string helpDir = Utf8ToUtf16(HelpDirectory(path));
    return RegisterTypeLib(typeLib.Get(), wide.c_str(), helpDir.c_str());
}

HRESULT UnregisterPlainTypeLib(const std::string& path) {
    ComPtr<ITypeLib> typeLib;
    HRESULT hr = LoadComponentTypeLib(path, &typeLib);
    if (FAILED(hr))
        return hr;
    TLIBATTR* attr = nullptr;
    hr = typeLib->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    // The library's own attributes supply the identity to remove. They belong to typeLib and must
    // be handed back after this call, which still reads them; hr keeps the outcome of the removal.
    hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                           attr->syskind);
    typeLib->ReleaseTLibAttr(attr);
    return hr;
}

// Registers the type library once more through the creation library's wrapper.
HRESULT RegisterWrappedTypeLib(const std::string& path) {
    ComPtr<ITypeLib> typeLib;
    HRESULT hr = LoadComponentTypeLib(path, &typeLib);
    if (FAILED(hr))
        return hr;
    // The nothrow form yields null when memory runs out, which is reported as E_FAIL instead of
    // reaching the caller as bad_alloc.
    std::unique_ptr<CTypeLibWrapper> wrapper(new (std::nothrow) CTypeLibWrapper);
    if (!wrapper)
        return E_FAIL;
    wrapper->AttachTypeLib(typeLib.Get(), ComponentModuleHandle());
    ComPtr<ITypeLib> wrapped;
    // From here the library is seen through the wrapper, so RegisterTypeLib below receives the
    // wrapper's ITypeLib and not the plain one.
    hr = wrapper->QueryInterface(IID_ITypeLib, wrapped.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    std::u16string wide = Utf8ToUtf16(path);
    std::u16string helpDir = Utf8ToUtf16(HelpDirectory(path));
    return RegisterTypeLib(wrapped.Get(), wide.c_str(), helpDir.c_str());
}

// Removes the wrapper's registration through the automation module's export.
HRESULT UnregisterWrappedTypeLib(const std::string& path) {
    ComPtr<ITypeLib> typeLib;
    HRESULT hrLoad = LoadComponentTypeLib(path, &typeLib);
    if (FAILED(hrLoad))
        return hrLoad;
    std::unique_ptr<CTypeLibWrapper> wrapper(new (std::nothrow) CTypeLibWrapper);
    if (!wrapper)
        return E_FAIL;
    // This reference is held across the whole sequence and given back by the Release near the end.
    wrapper->AddRef();
    wrapper->AttachTypeLib(typeLib.Get(), ComponentModuleHandle());
    ComPtr<ITypeLib> wrapped;
    if (SUCCEEDED(wrapper->QueryInterface(IID_ITypeLib, wrapped.ReleaseAndGetVoidAddress()))) {
        TLIBATTR* attr = nullptr;
        // The attributes are asked of the wrapper, so the removal uses the identity that the
        // wrapper presents.
        if (SUCCEEDED(wrapped->GetLibAttr(&attr))) {
            if (HMODULE hAuto = LoadLibraryA("oleaut32.dll")) {
                using UnRegisterFn = HRESULT (*)(REFGUID, WORD, WORD, LCID, SYSKIND);
                auto fn =
                    reinterpret_cast<UnRegisterFn>(GetProcAddress(hAuto, "UnRegisterTypeLib"));
                // Without the module or its export nothing is removed, and CompleteUnregister is
                // not called either.
                if (fn) {
                    fn(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                       attr->syskind);
                    // Follows the export call whatever that call returned.
                    wrapper->CompleteUnregister();
                }
                FreeLibrary(hAuto);
            }
            wrapped->ReleaseTLibAttr(attr);
        }
    }
    // The interface pointer is let go before the wrapper's last explicit reference, so the wrapper
    // still exists when its ITypeLib is released.
    wrapped = nullptr;
    wrapper->Release();
    // hrLoad is a success code by now. Only a failed load or a failed allocation is reported; the
    // steps in between pass silently.
    return hrLoad;
}

} // namespace

HRESULT RegisterComponent() {
    std::string path = ComponentPath();
    const gyro::okucom::ProductKey& product = GetProductKey(path);
    // A product name that cannot be used stops registration before anything is written.
    if (FAILED(product.hr))
        return product.hr;
    // Any OKU entry for the class is taken out before the script runs, and is put back only once
    // the script and the plain type library have both succeeded.
    ForEachClass(OKUUnregisterClass);
    HRESULT hrServer = RunRegistryScript(path, product, true);
    // hrServer holds the first failure and skips what depends on it. If the script fails, the
    // plain library and OKURegisterClass are left out, yet the wrapper step still runs and the
    // script's code is returned.
    if (SUCCEEDED(hrServer))
        hrServer = RegisterPlainTypeLib(path);
    if (SUCCEEDED(hrServer))
        ForEachClass(OKURegisterClass);
    HRESULT hrWrapper = RegisterWrappedTypeLib(path);
    // A failed server registration is reported even when the wrapper's succeeded.
    return FAILED(hrServer) ? hrServer : hrWrapper;
}

HRESULT UnregisterComponent() {
    std::string path = ComponentPath();
    const gyro::okucom::ProductKey& product = GetProductKey(path);
    if (FAILED(product.hr))
        return product.hr;
    ForEachClass(OKUUnregisterClass);
    HRESULT hrServer = RunRegistryScript(path, product, false);
    // The result is ignored on purpose, for the reason given at the return below.
    UnregisterPlainTypeLib(path);
    HRESULT hrWrapper = UnregisterWrappedTypeLib(path);
    // A registry that refused the script is reported; a type library that was not
    // registered (any more) is not an error of unregistration.
    return FAILED(hrServer) ? hrServer : hrWrapper;
}

} // namespace gyrospect
