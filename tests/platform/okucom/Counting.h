// Counting doubles: a class object and the objects it creates, for reference checks.
#pragma once

#include "platform/com/ComObject.h"

namespace gyro::test {

struct IProbe : IUnknown {
    virtual int Value() = 0;

protected:
    ~IProbe() = default;
};
GYRO_INTERFACE_ID(IProbe, "{7A11C0DE-0000-4000-8000-000000000001}");

class Probe final : public IProbe, public RefCountedObject<Probe> {
public:
    explicit Probe(int iValue) : m_iValue(iValue) {}
    static std::span<const InterfaceEntry<Probe>> Interfaces() {
        static constexpr InterfaceEntry<Probe> kTable[] = {
            EntryAs<IProbe, Probe>(IID_IUnknown),
            EntryFor<IProbe, Probe>(),
        };
        return kTable;
    }
    GYRO_SIMPLE_IUNKNOWN
    int Value() override { return m_iValue; }

private:
    int m_iValue;
};

// Creates Probes holding its value; records the outer object and interface it was
// asked with; refuses aggregation unless IUnknown is asked for, as a class would.
class ProbeFactory final : public IClassFactory, public RefCountedObject<ProbeFactory> {
public:
    explicit ProbeFactory(int iValue) : m_iValue(iValue) {}
    static std::span<const InterfaceEntry<ProbeFactory>> Interfaces() {
        static constexpr InterfaceEntry<ProbeFactory> kTable[] = {
            EntryAs<IClassFactory, ProbeFactory>(IID_IUnknown),
            EntryFor<IClassFactory, ProbeFactory>(),
        };
        return kTable;
    }
    GYRO_SIMPLE_IUNKNOWN

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override {
        m_pLastOuter = pUnkOuter;
        ++m_iCreated;
        if (pUnkOuter && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        Probe* p = new Probe(m_iValue);
        p->AddRef();
        HRESULT hr = p->QueryInterface(riid, ppv);
        p->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

    IUnknown* m_pLastOuter = nullptr;
    int m_iCreated = 0;

private:
    int m_iValue;
};

} // namespace gyro::test
