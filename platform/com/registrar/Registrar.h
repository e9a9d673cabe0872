// The registration-script interpreter of in-process servers. A script is parsed whole
// (making the %NAME% replacements) before anything is written, then applied to the
// registry inside one registry transaction, so it takes effect whole or not at all.
//
// Results: S_OK; E_FAIL when the script does not parse (nothing is written, and
// LastErrorText says where and why); HRESULT_FROM_WIN32 of the registry's error when
// applying fails (everything is rolled back, including when the transaction cannot
// start because this thread already has one open); E_INVALIDARG for a null or empty
// replacement name or a null text; E_OUTOFMEMORY.
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Types.h"

#include <map>
#include <string>
#include <string_view>

class CRegistrar {
public:
    // key is the parameter's name without the % signs, compared without regard to
    // ASCII case; adding a name again replaces its text.
    HRESULT AddReplacement(LPCOLESTR key, LPCOLESTR item);
    HRESULT ClearReplacements();
    HRESULT StringRegister(std::string_view script);
    HRESULT StringUnregister(std::string_view script);
    // The script is the module's resource of type "REGISTRY" with this id (UTF-8);
    // HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND) when the module has none.
    HRESULT ResourceRegister(HMODULE hModule, UINT id);
    HRESULT ResourceUnregister(HMODULE hModule, UINT id);

    // Why the last run failed to parse; empty after a run that parsed.
    const std::string& LastErrorText() const { return m_strLastError; }

private:
    HRESULT Run(std::string_view script, bool bRegister);
    HRESULT RunResource(HMODULE hModule, UINT id, bool bRegister);

    std::map<std::string, std::string> m_mapReplacements;
    std::string m_strLastError;
};
