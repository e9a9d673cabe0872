// The per-user store of the stored defaults: one binary value under a key path. The
// registry is the store; tests may put another in its place.
#pragma once

#include "platform/com/Types.h"

class IUserStore {
public:
    // Reads the value into pData (room *pcbData bytes); false when the key or the value
    // is missing or the value does not fit. *pdwType and *pcbData tell what was read.
    virtual bool ReadValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD* pdwType, BYTE* pData,
                           DWORD* pcbData) = 0;
    // Writes the value, creating the key and its parents; false when the key cannot
    // be created.
    virtual bool WriteValue(LPCSTR szKeyPath, LPCSTR szValueName, DWORD dwType, const BYTE* pData,
                            DWORD cbData) = 0;

protected:
    ~IUserStore() = default;
};

// The store in use: the current user's registry hive unless replaced.
IUserStore& CurrentUserStore();
// Replaces the store (null returns to the registry); returns the previous one.
IUserStore* SetUserStore(IUserStore* pStore);
