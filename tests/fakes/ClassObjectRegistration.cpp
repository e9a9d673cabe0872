/*
 * Holds one class object registration by its cookie, where zero means there is none to revoke.
 */
#include "ClassObjectRegistration.h"

#include "platform/okucom/OKUComCreate.h"

#include <gtest/gtest.h>

namespace gyro::fakes {

ClassObjectRegistration::ClassObjectRegistration(REFCLSID clsid, IUnknown* pClassObject) {
    HRESULT hr = OKURegisterClassObject(clsid, pClassObject, &m_dwCookie);
    if (FAILED(hr)) {
        m_dwCookie = 0;
        ADD_FAILURE() << "registering the class object of " << GuidToString(clsid) << " failed: 0x"
                      << std::hex << static_cast<DWORD>(hr);
    }
}

void ClassObjectRegistration::Revoke() {
    // The destructor comes through here too, so a failed or already revoked registration must pass
    // quietly.
    if (m_dwCookie == 0)
        return;
    HRESULT hr = OKURevokeClassObject(m_dwCookie);
    m_dwCookie = 0;
    EXPECT_EQ(hr, S_OK) << "revoking a class object registration";
}

} // namespace gyro::fakes
