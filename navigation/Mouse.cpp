// Mouse input: buttons and pointer into operations, motion steps, one-click gestures,
// the zoom rectangle, crosshairs and the view history.
#include "navigation/Gyrospect.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

bool IsButtonPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
}

bool IsButtonRelease(UINT message) {
    return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP;
}

// Returns bit 0x1 for left, 0x2 for middle and 0x4 for right. The button being released is left
// out even if wParam still carries it: WM_LBUTTONUP with MK_LBUTTON and MK_RBUTTON gives 0x4.
INT ButtonsHeld(const tagMSG& msg) {
    INT iButtons = 0;
    if ((msg.wParam & MK_LBUTTON) && msg.message != WM_LBUTTONUP)
        iButtons |= 0x1;
    if ((msg.wParam & MK_MBUTTON) && msg.message != WM_MBUTTONUP)
        iButtons |= 0x2;
    if ((msg.wParam & MK_RBUTTON) && msg.message != WM_RBUTTONUP)
        iButtons |= 0x4;
    return iButtons;
}

// Pixel coordinates come from the host unchecked; their difference saturates
// instead of overflowing.
LONG PixelDifference(LONG a, LONG b) {
    constexpr std::int64_t kMin = std::numeric_limits<LONG>::min();
    constexpr std::int64_t kMax = std::numeric_limits<LONG>::max();
    // The subtraction is done in 64 bits: 2147483647 minus -1 is 2147483648, which is clamped to
    // 2147483647.
    return static_cast<LONG>(std::clamp(std::int64_t{a} - b, kMin, kMax));
}

LONG PixelDistance(LONG a, LONG b) {
    LONG d = PixelDifference(a, b);
    // The lowest LONG has no positive counterpart, so std::abs could not represent its result; the
    // largest LONG stands in for it.
    return d == std::numeric_limits<LONG>::min() ? std::numeric_limits<LONG>::max() : std::abs(d);
}

bool IsOneShotOperation(SHORT nOperation) {
    return nOperation == NAV_SEEK || nOperation == NAV_CENTER || nOperation == NAV_ZOOMAREA;
}

} // namespace

HRESULT Gyrospect::NavMouseEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) {
    if (!bConsumed || !msgEvent)
        return E_INVALIDARG;
    *bConsumed = 0;
    if (!m_bActiveStatus)
        return S_OK;
    const tagMSG& msg = *msgEvent;
    if (msg.message == WM_RBUTTONDOWN)
        m_ptCur = msg.pt;
    if (!IsButtonPress(msg.message) && !IsButtonRelease(msg.message) && msg.message != WM_MOUSEMOVE)
        return S_OK;
    if (msg.hwnd)
        m_hEventWnd = msg.hwnd;
    // OnButtonUp sets this again when no operation remains, and UpdateView below receives the
    // outcome.
    m_bInteractionEnded = 0;
    m_iButtons = ButtonsHeld(msg);
    BOOL bStep = 0;
    // A move without buttons only updates the crosshairs.
    if (m_iButtons != 0 || IsButtonRelease(msg.message)) {
        m_iKeys = iKeys;
        m_ptCur = msg.pt;
        UpdateViewCoordinates();
        bStep = DispatchMouseMessage(msg.message, bConsumed);
        // This has to follow the dispatch: ApplyMotion subtracts the previous point from the
        // current one, and copying earlier would make each plain drag step zero.
        RememberPreviousStep();
    }
    UpdateCrosshairs();
    if (*bConsumed && m_nOperation != NAV_ZOOMAREA && bStep)
        m_pNavEngine->UpdateView(m_bInteractionEnded, 0, m_bInteractionEnded);
    return S_OK;
}

BOOL Gyrospect::DispatchMouseMessage(UINT message, LONG* bConsumed) {
    if (IsButtonPress(message)) {
        *bConsumed = OnButtonDown();
        return 0;
    }
    if (IsButtonRelease(message)) {
        *bConsumed = OnButtonUp();
        return *bConsumed || m_nOperation == NAV_NONE;
    }
    // While accelerated, the ticks move the camera and a move only tracks the pointer.
    if (m_bAccelActive) {
        *bConsumed = 1;
        return 0;
    }
    BOOL bStep = OnDragMove();
    *bConsumed = m_bOperationActive;
    // A drag still within the threshold is consumed if an operation is active, but the zero step
    // flag holds back the view update.
    return bStep;
}

void Gyrospect::RememberPreviousStep() {
    m_iPrevKeys = m_iKeys;
    m_fPrevX = m_fCurX;
    m_fPrevY = m_fCurY;
    // An accelerated zoom rectangle's previous corner advances with the ticks instead.
    if (!(m_bAccelActive && m_nOperation == NAV_ZOOMAREA))
        m_ptPrev = m_ptCur;
}

void Gyrospect::UpdateViewCoordinates() {
    // Until the host reports a client size, the current view point repeats the previous one, so a
    // plain drag has zero view deltas while its pixel deltas still count.
    if (m_iClientWidth > 0 && m_iClientHeight > 0) {
        FLOAT x = 0.0f;
        FLOAT y = 0.0f;
        m_pNavEngine->PixelToView(static_cast<FLOAT>(m_ptCur.x), static_cast<FLOAT>(m_ptCur.y), &x,
                                  &y);
        m_fCurX = x;
        m_fCurY = y;
    } else {
        m_fCurX = m_fPrevX;
        m_fCurY = m_fPrevY;
    }
}

void Gyrospect::UpdateCrosshairs() {
    if (m_bCrosshairsEnabled && m_bOperationActive && !IsOneShotOperation(m_nOperation)) {
        m_pNavEngine->ShowCrosshairs(1);
        // The crosshairs mark the anchor, not the moving pointer.
        m_pNavEngine->SetCrosshairPosition(m_ptAnchor.x, m_ptAnchor.y);
    } else {
        m_pNavEngine->ShowCrosshairs(0);
    }
}

BOOL Gyrospect::OnButtonDown() {
    if (!m_bNavigationPrepared) {
        m_pNavEngine->Prepare();
        m_bNavigationPrepared = 1;
    }
    ReselectOperation(false);
    if (!m_bOperationActive)
        return 0;
    // The view from before the navigation, when the history holds none.
    if (SavedViewCount() == 0)
        m_pViewHistory->SaveView();
    m_pNavEngine->BeginInteraction();
    // RememberPreviousStep skips m_ptPrev in this case, so the rectangle's previous corner has to
    // start at the press point here.
    if (m_bAccelActive && m_nOperation == NAV_ZOOMAREA)
        m_ptPrev = m_ptCur;
    if (m_nOperation == NAV_SEEK || m_nOperation == NAV_CENTER) {
        if (m_nOperation == NAV_SEEK)
            m_pNavEngine->Seek(m_ptCur.x, m_ptCur.y, SeekPercentage(), m_bSeekAlignToFaceEnabled,
                               0);
        else
            m_pNavEngine->SetRotationCenterAt(m_ptCur.x, m_ptCur.y, 0);
        // Seek and centre act on the press, and the saved mode returns at once. m_nOperation is
        // not assigned here, so the release can still recognise the gesture in
        // EndOneShotOperation.
        m_nNavMode = m_nSavedNavMode;
        RemoveViewCursor();
    }
    return 1;
}

BOOL Gyrospect::OnDragMove() {
    // The test uses deviations from earlier steps, because ApplyMotion updates them below. If the
    // first move jumps 10 pixels from zero deviation, bBeyond is false for that move and true on
    // the next; the motion itself is applied both times.
    bool bBeyond = ExceedsDragThreshold(3);
    if (m_iKeys != m_iPrevKeys)
        ReselectOperation(bBeyond);
    if (m_bOperationActive) {
        // Setting m_nAppliedOperation below keeps BeginRotation from being repeated on later moves
        // of the same rotation.
        if (m_nOperation == NAV_ROTATE && m_nAppliedOperation != NAV_ROTATE && bBeyond)
            m_pNavEngine->BeginRotation(0);
        ApplyMotion();
        if (bBeyond)
            m_nAppliedOperation = m_nOperation;
    }
    if (m_nOperation != m_nCursorOperation && bBeyond)
        UpdateCursor();
    return bBeyond;
}

void Gyrospect::ApplyMotion() {
    // Accelerated motion measures from the anchor, like a joystick; a plain drag from
    // the previous point.
    FLOAT fFromX = m_bAccelActive ? m_fAnchorX : m_fPrevX;
    FLOAT fFromY = m_bAccelActive ? m_fAnchorY : m_fPrevY;
    const POINT& ptFrom = m_bAccelActive ? m_ptAnchor : m_ptPrev;
    m_fDeltaX = m_fCurX - fFromX;
    m_fDeltaY = m_fCurY - fFromY;
    // With the anchor at x 100, the previous point at 110 and the pointer at 115, a plain drag
    // yields 5 and accelerated motion 15.
    m_iPixDeltaX = PixelDifference(m_ptCur.x, ptFrom.x);
    m_iPixDeltaY = PixelDifference(m_ptCur.y, ptFrom.y);
    // These are maxima, so returning towards the anchor does not undo a drag: moving from 100 to
    // 110 and back to 102 keeps 10.
    m_iMaxDevX = std::max(m_iMaxDevX, PixelDistance(m_ptCur.x, m_ptAnchor.x));
    m_iMaxDevY = std::max(m_iMaxDevY, PixelDistance(m_ptCur.y, m_ptAnchor.y));
    switch (m_nOperation) {
    case NAV_ROTATE:
        if (m_bAllowPitchYaw)
            m_pNavEngine->Rotate(m_fDeltaX, m_fDeltaY, 0.0f);
        break;
    case NAV_ZOOM:
        m_pNavEngine->Zoom(m_fDeltaY);
        break;
    case NAV_PAN:
        m_pNavEngine->Pan(m_fDeltaX, m_fDeltaY);
        break;
    case NAV_ZOOMAREA:
        m_pNavEngine->DrawZoomRectangle(m_hEventWnd, m_ptAnchor.x, m_ptAnchor.y, m_ptPrev.x,
                                        m_ptPrev.y, m_ptCur.x, m_ptCur.y);
        break;
    default:
        break;
    }
}

bool Gyrospect::HasPixelDelta(LONG n) const {
    return PixelDistance(m_iPixDeltaX, 0) > n || PixelDistance(m_iPixDeltaY, 0) > n;
}

bool Gyrospect::EndOneShotOperation(bool bMoved) {
    switch (m_nOperation) {
    case NAV_SEEK:
        m_nAppliedOperation = NAV_NONE;
        return true;
    case NAV_CENTER:
        return true;
    case NAV_ZOOMAREA:
        if (bMoved) {
            // m_ptPrev still holds the preceding step's corner, because RememberPreviousStep runs
            // after the dispatch. The rectangle is erased before ZoomArea changes the view.
            m_pNavEngine->EraseZoomRectangle(m_hEventWnd, m_ptAnchor.x, m_ptAnchor.y, m_ptPrev.x,
                                             m_ptPrev.y);
            // Each corner is passed with Y before X.
            m_pNavEngine->ZoomArea(m_fAnchorY, m_fAnchorX, m_fCurY, m_fCurX);
        }
        m_nNavMode = m_nSavedNavMode;
        m_nAppliedOperation = NAV_NONE;
        return true;
    default:
        return false;
    }
}

BOOL Gyrospect::OnButtonUp() {
    // The pixel delta and the operation describe the gesture just ending, so both are used before
    // ReselectOperation chooses again.
    bool bMoved = HasPixelDelta(0);
    bool bHandled = EndOneShotOperation(bMoved);
    // A nonzero last delta counts as movement only if the drag also went more than 3 pixels from
    // its anchor on either axis.
    if (bMoved)
        bMoved = ExceedsDragThreshold(3);
    // The released button is no longer in m_iButtons.
    ReselectOperation(true);
    BOOL bResult = 0;
    // A plain click that ends no one-shot operation and leaves none active saves no view and
    // returns 0.
    if (m_bOperationActive || bHandled || bMoved) {
        m_pViewHistory->SaveView();
        bResult = 1;
    }
    // If another held button still gives an operation, the interaction and its timer continue.
    if (!m_bOperationActive) {
        m_bInteractionEnded = 1;
        StopNavTimer();
    }
    return bResult;
}
