// A server module for the registry path of creation: one class whose objects report
// 42, a module lock count behind DllCanUnloadNow, and the number of objects created
// since the module was loaded.
#include "Counting.h"

#include "platform/com/ComPtr.h"

#include <atomic>

namespace {

constexpr CLSID kServerClass = MakeGuid("{7A11C0DE-0000-4000-8000-0000000000D1}");

// Counts live probes, live factories and LockServer locks together. The module may be unloaded
// only when all three are gone.
std::atomic<int> g_iLocks{0};
// Only goes up. It returns to 0 when the module is unloaded and loaded again, which is how a test
// can see that an unload happened.
int g_iCreated = 0;

class ServerProbe final : public gyro::test::IProbe, public RefCountedObject<ServerProbe> {
public:
    // Constructor and destructor keep the object counted for exactly its lifetime, however its
    // last reference is dropped.
    ServerProbe() { ++g_iLocks; }
    ~ServerProbe() { --g_iLocks; }
    static std::span<const InterfaceEntry<ServerProbe>> Interfaces() {
        static constexpr InterfaceEntry<ServerProbe> kTable[] = {
            EntryAs<gyro::test::IProbe, ServerProbe>(IID_IUnknown),
            EntryFor<gyro::test::IProbe, ServerProbe>(),
        };
        return kTable;
    }
    GYRO_SIMPLE_IUNKNOWN
    int Value() override { return 42; }
};

class ServerFactory final : public IClassFactory, public RefCountedObject<ServerFactory> {
public:
    ServerFactory() { ++g_iLocks; }
    ~ServerFactory() { --g_iLocks; }
    static std::span<const InterfaceEntry<ServerFactory>> Interfaces() {
        static constexpr InterfaceEntry<ServerFactory> kTable[] = {
            EntryAs<IClassFactory, ServerFactory>(IID_IUnknown),
            EntryFor<IClassFactory, ServerFactory>(),
        };
        return kTable;
    }
    GYRO_SIMPLE_IUNKNOWN
    HRESULT LockServer(BOOL fLock) override {
        g_iLocks += fLock ? 1 : -1;
        return S_OK;
    }
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
        // Refuses any outer object, even when IUnknown is asked for, unlike ProbeFactory.
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        ++g_iCreated;
        // The pointer holds a reference across the query. If the interface is refused, the probe
        // is destroyed on return, though g_iCreated has already counted it.
        ComPtr<ServerProbe> probe(new ServerProbe);
        return probe->QueryInterface(riid, ppv);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    *ppv = nullptr;
    // The out pointer is cleared before this check, so an unknown class leaves null behind.
    if (rclsid != kServerClass)
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory raises the lock count too, so a caller that keeps it also keeps the module
    // loaded.
    ComPtr<IClassFactory> factory(new ServerFactory);
    return factory->QueryInterface(riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return g_iLocks == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) int OkuTestServerCreated() {
    return g_iCreated;
}
