// 3D-sensor events: camera steps from the device's event bits, by the chosen mode,
// and the sensor speed.
#include "navigation/Gyrospect.h"

namespace {

// Each group is two neighbouring bits in the low word and the same two in the high word:
// 0x00030003 is bits 0, 1, 16 and 17. The four groups share no bit.
constexpr DWORD kGroupUp = 0x00030003;
constexpr DWORD kGroupDown = 0x000C000C;
constexpr DWORD kGroupLeft = 0x00300030;
constexpr DWORD kGroupRight = 0x00C000C0;
constexpr LONG kSpeedCategory = 0;
constexpr LONG kMotionCategory = 3;
constexpr LONG kSlowerEvent = 0x303;
constexpr LONG kFasterEvent = 0xC0C;
constexpr DWORD kStateOn = 0x2;
constexpr INT kConsumedAll = -1;

// 0.1 for one group, minus 0.1 for the opposite one.
FLOAT Axis(DWORD dwBits, DWORD dwPlus, DWORD dwMinus) {
    FLOAT f = 0.0f;
    if (dwBits & dwPlus)
        f += 0.1f;
    if (dwBits & dwMinus)
        f -= 0.1f;
    return f;
}

LONG SensorCursorIndex(SHORT nMode) {
    switch (nMode) {
    case NAV_ROTATE:
        return 3;
    case NAV_PAN:
        return 4;
    default:
        return 1;
    }
}

// A failed query counts as off.
bool EventIsOn(ISensorEventAccessor* pISEA, LONG eventName) {
    DWORD dwState = 0;
    return SUCCEEDED(pISEA->GetEventState(kSpeedCategory, eventName, &dwState)) &&
           (dwState & kStateOn);
}

} // namespace

// The pending cursor index is sent first, then a speed change is tried, and only if there was none
// does the event move the camera. The value behind consumed is written only when the event was
// used.
HRESULT Gyrospect::NavSensorEvent(USHORT command, ISensorEventAccessor* pISEA, INT* consumed) {
    if (!pISEA || !consumed)
        return E_INVALIDARG;
    if (!m_bActiveStatus || command != 1)
        return S_OK;
    if (m_bSensorCursorPending)
        SendSensorCursorIndex(pISEA);
    UINT uType = 0;
    if (FAILED(pISEA->GetDataType(&uType)) || (uType & 0xF) == 0)
        return S_OK;
    if (ChangeSensorSpeed(pISEA)) {
        *consumed = kConsumedAll;
        return S_OK;
    }
    DWORD dwBits = 0;
    if (FAILED(pISEA->GetVisEvents(kMotionCategory, &dwBits)) || dwBits == 0)
        return S_OK;
    ApplySensorMotion(dwBits);
    m_pNavEngine->UpdateView(0, 0, 0);
    *consumed = kConsumedAll;
    return S_OK;
}

void Gyrospect::SendSensorCursorIndex(ISensorEventAccessor* pISEA) {
    ComPtr<ISensorEventMgr> pMgr;
    HRESULT hr = pISEA->GetSensorEventMgr(pMgr.ReleaseAndGetAddressOf());
    if (SUCCEEDED(hr) && pMgr)
        pMgr->SetCursorIndex(SensorCursorIndex(m_nNavMode));
    // Cleared even when the manager could not be had, so each request gets one attempt.
    m_bSensorCursorPending = 0;
}

// Returns false when speed bits are set but neither event is on, so the same event can still move
// the camera. With both on, the speed is halved and doubled back, and the event still counts as
// used.
bool Gyrospect::ChangeSensorSpeed(ISensorEventAccessor* pISEA) {
    DWORD dwBits = 0;
    if (FAILED(pISEA->GetVisEvents(kSpeedCategory, &dwBits)) || (dwBits & 0xFFFF) == 0)
        return false;
    bool bChanged = false;
    if (EventIsOn(pISEA, kSlowerEvent)) {
        m_fSensorSpeed *= 0.5f;
        bChanged = true;
    }
    if (EventIsOn(pISEA, kFasterEvent)) {
        m_fSensorSpeed *= 2.0f;
        bChanged = true;
    }
    return bChanged;
}

// Falls back to 10 without a view, without a scale or with a scale of 0, so the callers' divisions
// never meet a zero divisor.
FLOAT Gyrospect::SensorDivisor() {
    if (m_pMeshwerkView) {
        SHORT nHasScale = 0;
        m_pMeshwerkView->HasSensorScale(&nHasScale);
        if (nHasScale) {
            FLOAT fScale = 0.0f;
            m_pMeshwerkView->GetSensorScale(&fScale);
            if (fScale != 0.0f)
                return fScale;
        }
    }
    return 10.0f;
}

// A right group with speed 2 and divisor 10 pans by 0.1 * 2 / 10 = 0.02. Rotation leaves the speed
// out and would turn by 0.01.
void Gyrospect::ApplySensorMotion(DWORD dwBits) {
    FLOAT d = SensorDivisor();
    FLOAT s = m_fSensorSpeed;
    FLOAT fUp = Axis(dwBits, kGroupUp, kGroupDown);
    FLOAT fRight = Axis(dwBits, kGroupRight, kGroupLeft);
    switch (m_nNavMode) {
    case NAV_ROTATE: {
        FLOAT dx = fRight / d;
        FLOAT dy = fUp / d;
        if (dx != 0.0f || dy != 0.0f)
            m_pNavEngine->Rotate(dx, dy, 0.0f);
        break;
    }
    case NAV_ZOOM: {
        // The sign is turned round: the up group gives a negative zoom value.
        FLOAT z = -fUp * s / d;
        if (z != 0.0f)
            m_pNavEngine->Zoom(z);
        break;
    }
    case NAV_PAN: {
        FLOAT dx = fRight * s / d;
        FLOAT dy = fUp * s / d;
        if (dx != 0.0f || dy != 0.0f)
            m_pNavEngine->Pan(dx, dy);
        break;
    }
    default:
        break;
    }
}
