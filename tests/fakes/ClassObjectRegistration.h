// Registers a class object with the creation library for this process while the
// registration lives, so that creating the class yields the test's object.
#pragma once

#include "platform/com/Unknown.h"

namespace gyro::fakes {

class ClassObjectRegistration {
public:
    // A failed registration fails the test.
    ClassObjectRegistration(REFCLSID clsid, IUnknown* pClassObject);
    ~ClassObjectRegistration() { Revoke(); }
    ClassObjectRegistration(const ClassObjectRegistration&) = delete;
    ClassObjectRegistration& operator=(const ClassObjectRegistration&) = delete;

    bool IsRegistered() const { return m_dwCookie != 0; }
    // Ends the registration early; the library releases the class object.
    void Revoke();

private:
    DWORD m_dwCookie = 0;
};

} // namespace gyro::fakes
