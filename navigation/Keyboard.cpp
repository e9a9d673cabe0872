// Keyboard and window-size events: modifier changes re-select the operation, the
// client size enables the pixel conversion.
#include "navigation/Gyrospect.h"

HRESULT Gyrospect::NavKeyboardEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) {
    if (!bConsumed || !msgEvent)
        return E_INVALIDARG;
    if (!m_bActiveStatus)
        return S_OK;
    *bConsumed = 0;
    if (msgEvent->message == WM_KEYDOWN || msgEvent->message == WM_KEYUP) {
        if (iKeys != m_iKeys) {
            m_iKeys = iKeys;
            SelectOperation(false);
        }
        m_bOperationActive = m_nOperation != NAV_NONE;
    }
    return S_OK;
}

HRESULT Gyrospect::ClientWindowSizeEvent(LONG iClientWidth, LONG iClientHeight) {
    m_iClientWidth = iClientWidth;
    m_iClientHeight = iClientHeight;
    return S_OK;
}
