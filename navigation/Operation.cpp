// The operations the event handlers share: choosing the operation, its cursor, the
// timer registration and pushing the settings to the engine.
#include "navigation/Gyrospect.h"

// Does nothing until both the manager and the view handle are there.
void Gyrospect::RegisterWithNavManager() {
    if (m_pNavManager && m_bViewHandleSet)
        m_pNavManager->RegisterEventsSink(m_hView, EventsSink());
}

LONG Gyrospect::SavedViewCount() {
    LONG count = 0;
    if (m_pViewHistory)
        m_pViewHistory->GetViewCount(&count);
    return count;
}

// The flag m_bTimerSinkAdded makes repeated calls harmless: SelectOperation calls this or
// StopNavTimer each time it runs, yet the sink is added once and removed once.
void Gyrospect::StartNavTimer() {
    if (m_pNavServices && !m_bTimerSinkAdded) {
        m_pNavServices->AddTimerSink(TimerSink());
        m_bTimerSinkAdded = 1;
    }
}

void Gyrospect::StopNavTimer() {
    if (m_pNavServices && m_bTimerSinkAdded) {
        m_pNavServices->RemoveTimerSink(TimerSink());
        m_bTimerSinkAdded = 0;
    }
}

void Gyrospect::SelectOperation(bool bUpdateCursor) {
    SHORT nOld = m_nOperation;
    // The right button alone selects nothing.
    bool bDragButton = m_iButtons & 0x3;
    m_nOperation = bDragButton ? OperationOfButtons() : NAV_NONE;
    // The distance dragged so far belongs to the old operation; without a new anchor the new one
    // would start with a jump.
    if (bDragButton && m_nOperation != nOld)
        RestartDragAtCurrentPoint();
    // The largest distances survive a change of operation within one drag.
    if (m_nOperation == NAV_NONE)
        ClearDragDistances();
    // The timer follows acceleration alone, not the buttons: a tick with no button held returns
    // before it moves the camera.
    if (m_bAccelActive)
        StartNavTimer();
    else
        StopNavTimer();
    if (bUpdateCursor)
        UpdateCursor();
}

void Gyrospect::ReselectOperation(bool bUpdateCursor) {
    SelectOperation(bUpdateCursor);
    m_bOperationActive = m_nOperation != NAV_NONE;
}

// Modifier keys win over buttons, and pairs are tested before single bits. Keys 0x3 rotate; if the
// test for 0x2 came first, they would zoom. All three buttons pan, because middle with right is
// tested before left with middle. The left button alone gives the chosen mode, the middle one
// alone rotates.
SHORT Gyrospect::OperationOfButtons() const {
    bool bLeft = m_iButtons & 0x1;
    bool bMiddle = m_iButtons & 0x2;
    bool bRight = m_iButtons & 0x4;
    if ((m_iKeys & 0x3) == 0x3)
        return NAV_ROTATE;
    if (m_iKeys & 0x2)
        return NAV_ZOOM;
    if (m_iKeys & 0x1)
        return NAV_PAN;
    if (bMiddle && bRight)
        return NAV_PAN;
    if (bLeft && bMiddle)
        return NAV_ZOOM;
    return bLeft ? m_nNavMode : NAV_ROTATE;
}

// Leaves the pixel distances as they are; SelectOperation clears those only when no operation is
// left.
void Gyrospect::RestartDragAtCurrentPoint() {
    m_fAnchorX = m_fCurX;
    m_fAnchorY = m_fCurY;
    m_fDeltaX = 0.0f;
    m_fDeltaY = 0.0f;
    m_ptAnchor = m_ptCur;
}

void Gyrospect::ClearDragDistances() {
    m_iPixDeltaX = 0;
    m_iPixDeltaY = 0;
    m_iMaxDevX = 0;
    m_iMaxDevY = 0;
}

HCURSOR Gyrospect::CursorOf(SHORT nOperation) const {
    switch (nOperation) {
    case NAV_ROTATE:
        return m_hRotateCursor;
    case NAV_ZOOM:
        return m_hZoomCursor;
    case NAV_PAN:
        return m_hPanCursor;
    case NAV_SEEK:
        return m_hSeekCursor;
    case NAV_CENTER:
        return m_hCenterCursor;
    case NAV_ZOOMAREA:
        return m_hZoomAreaCursor;
    default:
        return nullptr;
    }
}

void Gyrospect::UpdateCursor() {
    // The old cursor goes first, while m_hViewCursor still holds the handle that SetViewCursor
    // needs to take it off.
    RemoveViewCursor();
    m_hViewCursor = CursorOf(m_nOperation);
    if (m_pMeshwerkView && m_hViewCursor)
        m_pMeshwerkView->SetViewCursor(m_hViewCursor, 1);
    m_nCursorOperation = m_nOperation;
}

void Gyrospect::RemoveViewCursor() {
    if (m_pMeshwerkView && m_hViewCursor) {
        m_pMeshwerkView->SetViewCursor(m_hViewCursor, 0);
        m_hViewCursor = nullptr;
    }
}

void Gyrospect::ApplySettingsToEngine() {
    if (m_pNavEngine) {
        m_pNavEngine->SetCameraTransitionsEnabled(m_bCameraTransitionsEnabled);
        m_pNavEngine->SetCameraTransitionTime(m_fCameraTransitionTime);
        m_pNavEngine->SetAccelDefaultMode(m_bAccelDefaultMode);
        m_pNavEngine->SetAccelMultiplier(m_fAccelMultiplier);
        m_pNavEngine->SetEngineOptionA(1);
        m_pNavEngine->SetEngineOptionB(0);
        m_pNavEngine->SetCrosshairColor(m_dwCrosshairColor);
        m_pNavEngine->SetCrosshairLineWidth(m_iCrosshairLineWidth);
        m_pNavEngine->SetCenterRotatePointEnabled(m_bCenterRotatePointEnabled);
        m_pNavEngine->SetEngineOptionC(1);
    }
    // Acceleration falls back to its default even without an engine. The timer is not touched
    // here; the next SelectOperation starts or stops it to match.
    m_bAccelActive = m_bAccelDefaultMode;
    SetUpVector(m_iUpVector);
    // Comes after the up vector is set, since turning the camera upright reads m_iUpVector.
    if (m_pView3D)
        SetLockUpVectorEnabled(m_bLockUpVectorEnabled);
}
