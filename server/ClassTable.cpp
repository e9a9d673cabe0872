/*
 * Describes the component's single class and hands out one shared factory for it, created on
 * demand. g_lock guards the cached pointer while it is created, fetched or dropped.
 */
#include "ClassTable.h"

#include "ClassFactory.h"
#include "gyrospect/Ids.h"

#include <mutex>

namespace gyrospect {

namespace {

constexpr ClassEntry kGyrospect{&CLSID_Gyrospect, "Gyrospect Class", "Gyrospect.Gyrospect.1",
                                "Gyrospect.Gyrospect", 102};

std::mutex g_lock;
CGyrospectClassFactory* g_pClassObject = nullptr;

} // namespace

const ClassEntry& GyrospectClass() {
    return kGyrospect;
}

const ClassEntry* FindClass(REFCLSID clsid) {
    return clsid == *kGyrospect.clsid ? &kGyrospect : nullptr;
}

HRESULT GetClassObject(const ClassEntry& entry, REFIID riid, void** ppv) {
    CGyrospectClassFactory* pObject = nullptr;
    {
        std::lock_guard guard(g_lock);
        if (!g_pClassObject) {
            g_pClassObject = new CGyrospectClassFactory;
            // InternalAddRef bypasses the factory's module lock; a plain AddRef would count the
            // cache as a step towards locking the module.
            g_pClassObject->InternalAddRef();
        }
        pObject = g_pClassObject;
    }
    return pObject->QueryInterface(riid, ppv);
}

void ReleaseClassObjects() {
    std::lock_guard guard(g_lock);
    if (g_pClassObject)
        g_pClassObject->InternalRelease();
    // Clearing the pointer lets a later start of the same mapped module build a new factory.
    g_pClassObject = nullptr;
}

} // namespace gyrospect
