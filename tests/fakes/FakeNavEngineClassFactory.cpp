/*
 * Logs each class-object call and answers a creation request with the one engine passed to the
 * constructor instead of building a new object, so repeated creations share that engine's state
 * and reference count. The engine is kept by reference and must outlive the factory.
 */
#include "FakeNavEngineClassFactory.h"

namespace gyro::fakes {

namespace {

constexpr std::string_view kMethods[] = {"CreateInstance", "LockServer"};

} // namespace

FakeNavEngineClassFactory::FakeNavEngineClassFactory(FakeNavEngine& engine, CallLog& log,
                                                     std::string strName)
    : FakeObject(log, std::move(strName), kMethods), m_engine(engine) {
    NameInLog(static_cast<IClassFactory*>(this), Name());
}

std::span<const InterfaceEntry<FakeNavEngineClassFactory>> FakeNavEngineClassFactory::Interfaces() {
    static constexpr InterfaceEntry<FakeNavEngineClassFactory> kTable[] = {
        EntryAs<IClassFactory, FakeNavEngineClassFactory>(IID_IUnknown),
        EntryFor<IClassFactory, FakeNavEngineClassFactory>(),
    };
    return kTable;
}

HRESULT FakeNavEngineClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                  void** ppvObject) {
    HRESULT hr = Record("CreateInstance", {Arg::Pointer(pUnkOuter), Arg::Iid(riid)});
    // Checked after the call is logged but before the scripted result, so a null out pointer gives
    // E_POINTER even when a failure is scripted.
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (FAILED(hr))
        return hr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    return m_engine.HandOutAs(riid, ppvObject);
}

HRESULT FakeNavEngineClassFactory::LockServer(BOOL fLock) {
    return Record("LockServer", {fLock});
}

} // namespace gyro::fakes
