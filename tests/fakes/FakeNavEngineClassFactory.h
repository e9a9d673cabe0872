// The class object that hands out the fake engine when the component creates its
// navigation engine. Calls are logged as "engineFactory.…".
#pragma once

#include "FakeNavEngine.h"

namespace gyro::fakes {

class FakeNavEngineClassFactory final : public IClassFactory, public FakeObject {
public:
    FakeNavEngineClassFactory(FakeNavEngine& engine, CallLog& log,
                              std::string strName = "engineFactory");

    static std::span<const InterfaceEntry<FakeNavEngineClassFactory>> Interfaces();

    // To make creation fail: SetResult("CreateInstance", hr).

    GYRO_FAKE_IUNKNOWN

    // Refuses an outer object (CLASS_E_NOAGGREGATION); otherwise the engine's
    // interface riid, or the engine's scripted query failure.
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    HRESULT LockServer(BOOL fLock) override;

private:
    FakeNavEngine& m_engine;
};

} // namespace gyro::fakes
