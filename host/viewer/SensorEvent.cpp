/*
 * Turns 3D-mouse readings into event bits and serves them through COM-style objects. The two
 * translating functions come first: they yield a plain SensorEventData, or nothing when the input
 * means no event. An accessor then keeps its own copy of that data and answers queries on it by
 * category. The accessor also makes the event manager on request, and both share one ViewState,
 * where the cursor index ends up.
 */
#include "SensorEvent.h"

#include <array>
#include <new>

namespace gyro::host {

namespace {

// The direction bits of one signed signal beyond the dead zone.
DWORD Direction(INT iSignal, INT iDeadZone, DWORD dwPositive, DWORD dwNegative) {
    // Both comparisons are strict, so a signal exactly at the dead zone is still at rest: with a
    // dead zone of 40, 40 and -40 give 0, while 41 gives the positive bit and -41 the negative
    // one.
    if (iSignal > iDeadZone)
        return dwPositive;
    if (iSignal < -iDeadZone)
        return dwNegative;
    return 0;
}

} // namespace

std::optional<SensorEventData> SensorEventFromMotion(const SensorMotion& m, INT iDeadZone) {
    // Each direction takes the strongest of the axes that mean it.
    auto strongest = [](std::initializer_list<INT> values) {
        INT best = 0;
        // Magnitudes are compared but the signed value is kept. On a tie the axis listed first
        // wins, so 50 and then -50 gives 50.
        for (INT v : values)
            if ((v < 0 ? -v : v) > (best < 0 ? -best : best))
                best = v;
        return best;
    };
    // tz is negated because its positive side means down: ty 30, rx -20 and tz 90 give -90, which
    // sets kSensorDown at a dead zone of 40.
    INT iVertical = strongest({m.ty, m.rx, -m.tz});
    INT iHorizontal = strongest({m.tx, m.ry});
    SensorEventData data;
    // The two signals set separate bits, so a diagonal push reports both: up and right together
    // give 0x41.
    data.dwMotionEvents = Direction(iVertical, iDeadZone, kSensorUp, kSensorDown) |
                          Direction(iHorizontal, iDeadZone, kSensorRight, kSensorLeft);
    if (!data.dwMotionEvents)
        return std::nullopt;
    return data;
}

std::optional<SensorEventData> SensorEventFromButton(INT iButton, bool bPressed) {
    if (!bPressed || iButton < 0 || iButton > 1)
        return std::nullopt;
    SensorEventData data;
    // The range check above keeps the shift to bits 0 and 1: button 0 sets 1 and the slower state,
    // button 1 sets 2 and the faster state.
    data.dwButtonEvents = 1u << iButton;
    (iButton == 0 ? data.dwSlowerState : data.dwFasterState) = kSensorStateOn;
    return data;
}

ComPtr<SensorEventAccessor> SensorEventAccessor::Create(std::shared_ptr<ViewState> pState,
                                                        const SensorEventData& data) {
    auto* pObject = new (std::nothrow) SensorEventAccessor(std::move(pState), data);
    return pObject ? ComPtr<SensorEventAccessor>(pObject) : nullptr;
}

std::span<const InterfaceEntry<SensorEventAccessor>> SensorEventAccessor::Interfaces() {
    static constexpr std::array<InterfaceEntry<SensorEventAccessor>, 2> kTable = {
        EntryFor<IUnknown, SensorEventAccessor>(),
        EntryFor<ISensorEventAccessor, SensorEventAccessor>(),
    };
    return kTable;
}

HRESULT SensorEventAccessor::GetDataType(UINT* pType) {
    if (!pType)
        return E_INVALIDARG;
    *pType = kSensorDataType;
    return S_OK;
}

HRESULT SensorEventAccessor::GetVisEvents(LONG category, DWORD* pEventBits) {
    if (!pEventBits)
        return E_INVALIDARG;
    // The category that does not apply to the event still succeeds, with 0 bits; an unknown
    // category fails and leaves the output untouched.
    if (category == kSensorButtonCategory)
        *pEventBits = m_data.dwButtonEvents;
    else if (category == kSensorMotionCategory)
        *pEventBits = m_data.dwMotionEvents;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT SensorEventAccessor::GetEventState(LONG category, LONG eventName, DWORD* pState) {
    if (!pState || category != kSensorButtonCategory)
        return E_INVALIDARG;
    if (eventName == kSensorSlowerEvent)
        *pState = m_data.dwSlowerState;
    else if (eventName == kSensorFasterEvent)
        *pState = m_data.dwFasterState;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT SensorEventAccessor::GetSensorEventMgr(ISensorEventMgr** ppMgr) {
    if (!ppMgr)
        return E_INVALIDARG;
    // Each call makes a new manager and Detach hands its reference to the caller. When the
    // allocation fails, the caller's pointer becomes null.
    ComPtr<SensorEventMgr> pMgr = SensorEventMgr::Create(m_pState);
    *ppMgr = pMgr.Detach();
    return *ppMgr ? S_OK : E_OUTOFMEMORY;
}

ComPtr<SensorEventMgr> SensorEventMgr::Create(std::shared_ptr<ViewState> pState) {
    auto* pObject = new (std::nothrow) SensorEventMgr(std::move(pState));
    return pObject ? ComPtr<SensorEventMgr>(pObject) : nullptr;
}

std::span<const InterfaceEntry<SensorEventMgr>> SensorEventMgr::Interfaces() {
    static constexpr std::array<InterfaceEntry<SensorEventMgr>, 2> kTable = {
        EntryFor<IUnknown, SensorEventMgr>(),
        EntryFor<ISensorEventMgr, SensorEventMgr>(),
    };
    return kTable;
}

HRESULT SensorEventMgr::SetCursorIndex(LONG index) {
    m_pState->SetSensorCursorIndex(index);
    return S_OK;
}

} // namespace gyro::host
