// The component file loaded the way a host loads it: by file name through the
// platform's loader, reached only through its exports and the host-facing headers.
#pragma once

#include "gyrospect/Gyrospect.h"
#include "platform/module/Module.h"

#include <string>

namespace gyro::test {

class ComponentDll {
public:
    // "Gyrospect.dll" is found beside the test program.
    explicit ComponentDll(const std::string& path = "Gyrospect.dll");
    ~ComponentDll();
    ComponentDll(const ComponentDll&) = delete;
    ComponentDll& operator=(const ComponentDll&) = delete;

    HMODULE Handle() const { return m_hModule; }
    std::string Path() const;
    void Unload();

    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) const;
    HRESULT CanUnloadNow() const;
    HRESULT Register() const;
    HRESULT Unregister() const;

    // A new navigation object through the class object.
    HRESULT Create(REFIID riid, void** ppv, IUnknown* pOuter = nullptr) const;

private:
    void* Export(const char* name) const;

    HMODULE m_hModule;
};

// The component file built beside the test program.
std::string BuiltComponentPath();

// Copies the built component file into folder, so that it loads as a module of its
// own (its own product key, its own resource module choice).
std::string CopyComponentTo(const std::string& folder);

} // namespace gyro::test
