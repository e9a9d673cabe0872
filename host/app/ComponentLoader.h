// Loads the navigation component the way any host does: through the registry and the
// creation library. The engine's class object is registered in this process first,
// and a component whose class is not registered yet, or whose registered file is gone,
// is registered from the file built beside the program.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Types.h"

#include <string>

namespace gyro::app {

class ComponentLoader {
public:
    ComponentLoader();
    ~ComponentLoader();
    ComponentLoader(const ComponentLoader&) = delete;
    ComponentLoader& operator=(const ComponentLoader&) = delete;

    // One navigation object (its controlling unknown). On failure strError says why.
    HRESULT CreateNavigationObject(ComPtr<IUnknown>* ppObject, std::string& strError);
    // The line that says the component was registered by this process; empty else.
    const std::string& RegistrationNotice() const { return m_strNotice; }

    static constexpr const char* kComponentFile = "Gyrospect.dll";

private:
    HRESULT RegisterBuiltComponent(std::string& strError);

    DWORD m_dwEngineCookie = 0;
    HMODULE m_hRegistered;
    std::string m_strNotice;
};

} // namespace gyro::app
