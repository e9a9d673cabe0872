/*
 * Answers questions about one sensor event from values a test stores beforehand. The scalar
 * getters log the call, look up the stored answer and let Answered settle the result, while the
 * event manager is handed out as an interface with its own reference. Lookups leave the scripts in
 * place, so a repeated question gets the same answer.
 */
#include "FakeSensor.h"

namespace gyro::fakes {

namespace {

constexpr std::string_view kMgrMethods[] = {"SetCursorIndex"};
constexpr std::string_view kAccessorMethods[] = {"GetDataType", "GetVisEvents", "GetEventState",
                                                 "GetSensorEventMgr"};

} // namespace

FakeSensorEventMgr::FakeSensorEventMgr(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kMgrMethods) {
    NameInLog(static_cast<ISensorEventMgr*>(this), Name());
}

std::span<const InterfaceEntry<FakeSensorEventMgr>> FakeSensorEventMgr::Interfaces() {
    static constexpr InterfaceEntry<FakeSensorEventMgr> kTable[] = {
        EntryAs<ISensorEventMgr, FakeSensorEventMgr>(IID_IUnknown),
        EntryFor<ISensorEventMgr, FakeSensorEventMgr>(),
    };
    return kTable;
}

HRESULT FakeSensorEventMgr::SetCursorIndex(LONG index) {
    return Record("SetCursorIndex", {index});
}

FakeSensorEventAccessor::FakeSensorEventAccessor(CallLog& log, std::string strName)
    : FakeObject(log, std::move(strName), kAccessorMethods) {
    // The log knows pointers by address, and the interface part of this object can lie at another
    // address than its FakeObject part, hence the cast.
    NameInLog(static_cast<ISensorEventAccessor*>(this), Name());
}

std::span<const InterfaceEntry<FakeSensorEventAccessor>> FakeSensorEventAccessor::Interfaces() {
    static constexpr InterfaceEntry<FakeSensorEventAccessor> kTable[] = {
        EntryAs<ISensorEventAccessor, FakeSensorEventAccessor>(IID_IUnknown),
        EntryFor<ISensorEventAccessor, FakeSensorEventAccessor>(),
    };
    return kTable;
}

HRESULT FakeSensorEventAccessor::Answered(HRESULT hr, const Answer& answer, DWORD* pOut) {
    // A failure set with SetResult wins; otherwise the stored answer's code replaces hr, even a
    // scripted success code. With 5 and S_FALSE stored, the caller gets both; with E_FAIL stored,
    // the out value stays untouched.
    if (SUCCEEDED(hr))
        hr = answer.hr;
    if (FAILED(hr))
        return hr;
    if (!pOut)
        return E_POINTER;
    *pOut = answer.value;
    return hr;
}

HRESULT FakeSensorEventAccessor::GetDataType(UINT* pType) {
    return Answered(Record("GetDataType", {}), Answer{m_type, S_OK}, pType);
}

HRESULT FakeSensorEventAccessor::GetVisEvents(LONG category, DWORD* pEventBits) {
    HRESULT hr = Record("GetVisEvents", {category});
    auto found = m_visEvents.find(category);
    return Answered(hr, found == m_visEvents.end() ? Answer{} : found->second, pEventBits);
}

HRESULT FakeSensorEventAccessor::GetEventState(LONG category, LONG eventName, DWORD* pState) {
    HRESULT hr = Record("GetEventState", {category, eventName});
    auto found = m_eventStates.find({category, eventName});
    return Answered(hr, found == m_eventStates.end() ? Answer{} : found->second, pState);
}

HRESULT FakeSensorEventAccessor::GetSensorEventMgr(ISensorEventMgr** ppMgr) {
    HRESULT hr = Record("GetSensorEventMgr", {});
    if (!ppMgr)
        return E_POINTER;
    // Unlike the scalar getters this also writes on failure, leaving null. A successful call
    // yields null too when no manager was set, so success alone does not promise an object.
    HandOut(SUCCEEDED(hr) ? m_pMgr : nullptr, ppMgr);
    return hr;
}

} // namespace gyro::fakes
