// Accelerated motion: while a button is held each tick moves the camera by the
// pointer's offset from the drag anchor.
#include "navigation/Gyrospect.h"

HRESULT Gyrospect::NavTimer(FLOAT fFramerate) {
    OnNavTimerTick();
    return S_OK;
}

void Gyrospect::OnNavTimerTick() {
    if (!m_bActiveStatus)
        return;
    if (m_pNavManager) {
        INT iKeys = m_iKeys;
        m_pNavManager->GetModifierKeys(&iKeys);
        m_iKeys = iKeys;
    }
    if (!m_bAccelActive || m_iButtons == 0)
        return;
    OnDragMove();
    m_iPrevKeys = m_iKeys;
    if (m_nOperation == NAV_ZOOMAREA)
        m_ptPrev = m_ptCur;
    else if (m_ptAnchor != m_ptCur)
        m_pNavEngine->UpdateView(0, 0, 0);
}
