// One 3D-sensor event as the host hands it to the component, and the sensor event
// manager it leads to.
#pragma once

#include "FakeObject.h"
#include "gyrospect/HostServices.h"

#include <map>
#include <utility>

namespace gyro::fakes {

class FakeSensorEventMgr final : public ISensorEventMgr, public FakeObject {
public:
    explicit FakeSensorEventMgr(CallLog& log, std::string strName = "sensorMgr");

    static std::span<const InterfaceEntry<FakeSensorEventMgr>> Interfaces();

    GYRO_FAKE_IUNKNOWN

    HRESULT SetCursorIndex(LONG index) override;
};

class FakeSensorEventAccessor final : public ISensorEventAccessor, public FakeObject {
public:
    explicit FakeSensorEventAccessor(CallLog& log, std::string strName = "sensor");

    static std::span<const InterfaceEntry<FakeSensorEventAccessor>> Interfaces();

    // GetDataType's answer; the default 1 carries usable data.
    void SetDataType(UINT type) { m_type = type; }
    // GetVisEvents(category) answers bits with hr; unscripted categories give 0, S_OK.
    void SetVisEvents(LONG category, DWORD bits, HRESULT hr = S_OK) {
        m_visEvents[category] = {bits, hr};
    }
    // GetEventState(category, name) likewise.
    void SetEventState(LONG category, LONG eventName, DWORD state, HRESULT hr = S_OK) {
        m_eventStates[{category, eventName}] = {state, hr};
    }
    // What GetSensorEventMgr hands out (null: none).
    void SetSensorEventMgr(ISensorEventMgr* pMgr) { m_pMgr = pMgr; }

    GYRO_FAKE_IUNKNOWN

    HRESULT GetDataType(UINT* pType) override;
    HRESULT GetVisEvents(LONG category, DWORD* pEventBits) override;
    HRESULT GetEventState(LONG category, LONG eventName, DWORD* pState) override;
    HRESULT GetSensorEventMgr(ISensorEventMgr** ppMgr) override;

private:
    struct Answer {
        DWORD value = 0;
        HRESULT hr = S_OK;
    };

    HRESULT Answered(HRESULT hr, const Answer& answer, DWORD* pOut);

    UINT m_type = 1;
    std::map<LONG, Answer> m_visEvents;
    std::map<std::pair<LONG, LONG>, Answer> m_eventStates;
    ISensorEventMgr* m_pMgr = nullptr;
};

} // namespace gyro::fakes
