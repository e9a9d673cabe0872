// The class objects registered in this process, by cookie.
#pragma once

#include "platform/com/ComPtr.h"

#include <mutex>
#include <vector>

namespace gyro::okucom {

class ClassObjectTable {
public:
    static ClassObjectTable& Instance();

    // Takes a reference to pObject; returns the registration's cookie.
    DWORD Register(REFCLSID rclsid, IUnknown* pObject);
    // The reference the registration held, for the caller to release outside the
    // table's lock; null when the cookie is unknown.
    ComPtr<IUnknown> Revoke(DWORD dwCookie);
    // The newest class object registered for rclsid, or null.
    ComPtr<IUnknown> Find(REFCLSID rclsid) const;

private:
    struct Entry {
        CLSID clsid;
        DWORD dwCookie;
        ComPtr<IUnknown> pObject;
    };

    ClassObjectTable() = default;
    ~ClassObjectTable();
    DWORD NextCookie();

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    DWORD m_dwLastCookie = 0;
};

} // namespace gyro::okucom
