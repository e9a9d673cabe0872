#include "NavEngine.h"
#include "platform/com/ComObject.h"

#include <array>
#include <new>

namespace gyro::host {

namespace {

// Makes engine objects; not aggregatable. Locks do not matter in-process, where the
// host that registered the class object keeps the engine's code loaded.
class NavEngineClassFactory final : public IClassFactory,
                                    public RefCountedObject<NavEngineClassFactory> {
public:
    static std::span<const InterfaceEntry<NavEngineClassFactory>> Interfaces() {
        static constexpr std::array<InterfaceEntry<NavEngineClassFactory>, 2> kTable = {
            EntryFor<IUnknown, NavEngineClassFactory>(),
            EntryFor<IClassFactory, NavEngineClassFactory>(),
        };
        return kTable;
    }

    GYRO_SIMPLE_IUNKNOWN

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return CreateNavEngine(riid, ppvObject);
    }
    HRESULT LockServer(BOOL fLock) override { return S_OK; }
};

} // namespace

ComPtr<IClassFactory> CreateNavEngineClassFactory() {
    auto* pFactory = new (std::nothrow) NavEngineClassFactory();
    return pFactory ? ComPtr<IClassFactory>(pFactory) : nullptr;
}

} // namespace gyro::host
