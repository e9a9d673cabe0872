// The component's one class and its cached class object.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

namespace gyrospect {

struct ClassEntry {
    const CLSID* clsid;
    const char* description;
    const char* progId;
    const char* versionIndependentProgId;
    unsigned registryScriptId;
};

const ClassEntry* FindClass(REFCLSID clsid);
const ClassEntry& GyrospectClass();

// The class object of the entry, created at the first request under the module's
// lock, queried for riid.
HRESULT GetClassObject(const ClassEntry& entry, REFIID riid, void** ppv);

// Drops the module's reference to the cached class object (module exit).
void ReleaseClassObjects();

} // namespace gyrospect
