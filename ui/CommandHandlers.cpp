// Enable and check flags of the mode's commands and what each command does; an
// inactive mode hands both to the navigation manager.
#include "navigation/Gyrospect.h"
#include "ui/PreferencesSheet.h"

namespace {

// Only ever clears the bit, so UIF_ENABLED must already be set, as UpdateUIHandler does before
// asking for a command's flags.
void EnableIf(INT* UIFlags, bool bEnabled) {
    if (!bEnabled)
        *UIFlags &= ~UIF_ENABLED;
}

// The flags the host passes in have the check bit clear; it is only ever set.
void CheckIf(INT* UIFlags, bool bChecked) {
    if (bChecked)
        *UIFlags |= UIF_CHECKED;
}

} // namespace

// Without a view history the index stays 0. An inactive mode leaves the flags alone if there is no
// navigation manager, and still returns S_OK.
HRESULT Gyrospect::UpdateUIHandler(INT menuid, INT* UIFlags) {
    if (!UIFlags)
        return E_INVALIDARG;
    LONG count = SavedViewCount();
    LONG index = 0;
    if (m_pViewHistory)
        m_pViewHistory->GetCurrentViewIndex(&index);
    if (!m_bActiveStatus) {
        if (m_pNavManager)
            m_pNavManager->UpdateUIForView(menuid, UIFlags, m_hView);
        return S_OK;
    }
    *UIFlags |= UIF_ENABLED;
    UpdateCommandFlags(menuid, UIFlags, count, index);
    return S_OK;
}

// True while the view is in layout or immersive mode. No view, or a view without the display
// configuration interface, counts as an ordinary display.
bool Gyrospect::IsSpecialDisplayMode() {
    if (!m_pMeshwerkView)
        return false;
    ComPtr<I3DDisplayConfig> pConfig;
    if (FAILED(m_pMeshwerkView.As(&pConfig)) || !pConfig)
        return false;
    BOOL bLayout = 0;
    pConfig->IsLayoutMode(&bLayout);
    if (bLayout)
        return true;
    BOOL bImmersive = 0;
    pConfig->IsImmersiveMode(&bImmersive);
    return bImmersive != 0;
}

void Gyrospect::UpdateCommandFlags(INT menuid, INT* UIFlags, LONG count, LONG index) {
    bool bSpecial = IsSpecialDisplayMode();
    switch (static_cast<UINT>(menuid)) {
    case ID_VIEW_PREVIOUS:
        // With three saved views, index 0 disables Previous and index 2 disables Next; with none,
        // both are disabled.
        EnableIf(UIFlags, count != 0 && index != 0);
        break;
    case ID_VIEW_NEXT:
        // Widened to 64 bits so that subtracting 1 cannot overflow a LONG.
        EnableIf(UIFlags, count != 0 && std::int64_t{index} != std::int64_t{count} - 1);
        break;
    case ID_ZOOM_AREA:
        UpdateOneShotFlags(NAV_ZOOMAREA, bSpecial, UIFlags);
        break;
    case ID_SEEK:
        UpdateOneShotFlags(NAV_SEEK, bSpecial, UIFlags);
        break;
    case ID_ROTATE:
        CheckIf(UIFlags, m_nNavMode == NAV_ROTATE);
        break;
    case ID_PAN:
        CheckIf(UIFlags, m_nNavMode == NAV_PAN);
        break;
    case ID_ZOOM:
        CheckIf(UIFlags, m_nNavMode == NAV_ZOOM);
        break;
    default:
        break;
    }
}

// The one-shot modes are unavailable in a special display mode, and an object left in
// one returns to its saved mode.
void Gyrospect::UpdateOneShotFlags(SHORT nMode, bool bSpecial, INT* UIFlags) {
    if (!bSpecial) {
        CheckIf(UIFlags, m_nNavMode == nMode);
        return;
    }
    // Merely asking for the flags can therefore change the navigation mode and the cursor.
    if (m_nNavMode == nMode)
        LeaveOneShotMode();
    EnableIf(UIFlags, false);
}

// Returns to the mode that ToggleOneShotMode saved. The cursor is updated last, once mode and
// operation have their new values.
void Gyrospect::LeaveOneShotMode() {
    m_nNavMode = m_nSavedNavMode;
    m_nOperation = NAV_NONE;
    UpdateCursor();
}

HRESULT Gyrospect::UICommandHandler(UINT menuid) {
    // Taken before the command runs, so FitAll and SeekAtContextPoint can tell whether the history
    // was empty beforehand.
    LONG count = SavedViewCount();
    // A pending one-shot mode has its operation reselected before any command is dispatched, even
    // when the mode is inactive and the command goes to the navigation manager.
    if (m_nNavMode == NAV_ZOOMAREA || m_nNavMode == NAV_SEEK) {
        m_nAppliedOperation = NAV_NONE;
        SelectOperation(true);
    }
    if (!m_bActiveStatus) {
        if (m_pNavManager)
            m_pNavManager->UICommandForView(menuid, m_hView);
    } else {
        RunCommand(menuid, count);
    }
    m_bSensorCursorPending = 1;
    return S_OK;
}

void Gyrospect::RunCommand(UINT menuid, LONG count) {
    switch (menuid) {
    case ID_VIEW_PREVIOUS:
        if (m_pViewHistory)
            m_pViewHistory->PreviousView();
        break;
    case ID_VIEW_NEXT:
        if (m_pViewHistory)
            m_pViewHistory->NextView();
        break;
    case ID_FIT_ALL:
        FitAll(count);
        break;
    case ID_ZOOM_AREA:
        ToggleOneShotMode(NAV_ZOOMAREA, m_hZoomAreaCursor);
        break;
    case ID_SEEK:
        ToggleOneShotMode(NAV_SEEK, m_hSeekCursor);
        break;
    case ID_ROTATE:
    case ID_ZOOM:
    case ID_PAN:
        // Replaces a one-shot mode directly; the saved mode is not restored first.
        m_nNavMode = menuid == ID_ROTATE ? NAV_ROTATE : menuid == ID_ZOOM ? NAV_ZOOM : NAV_PAN;
        RemoveViewCursor();
        break;
    case ID_PREFERENCES:
        RunPreferencesCommand();
        break;
    case ID_SEEK_CONTEXT:
        SeekAtContextPoint(count);
        break;
    default:
        break;
    }
}

// Choosing the current mode again leaves it. From Rotate, Zoom Area saves Rotate, Seek then keeps
// that saved mode, and a second Seek returns to Rotate.
void Gyrospect::ToggleOneShotMode(SHORT nMode, HCURSOR hCursor) {
    if (m_nNavMode == nMode) {
        LeaveOneShotMode();
        return;
    }
    // Switching between the two one-shot modes keeps the mode saved before the first.
    if (m_nNavMode != NAV_SEEK && m_nNavMode != NAV_ZOOMAREA)
        m_nSavedNavMode = m_nNavMode;
    m_nNavMode = nMode;
    if (m_pMeshwerkView) {
        m_hViewCursor = hCursor;
        m_pMeshwerkView->SetViewCursor(hCursor, 1);
    }
}

// With an empty history the view before the fit is saved too, so that Previous View has somewhere
// to return to. The fitted view is saved last, after the engine has moved.
void Gyrospect::FitAll(LONG count) {
    if (count == 0)
        m_pViewHistory->SaveView();
    m_pNavEngine->FitAll();
    if (m_pView3DObjects)
        m_pView3DObjects->Redraw();
    m_pNavEngine->Prepare();
    RemoveViewCursor();
    m_pViewHistory->SaveView();
}

// Seeks at once to the point in m_ptCur without entering the seek mode. The history is filled as
// in FitAll: the starting view if there was none, then the result.
void Gyrospect::SeekAtContextPoint(LONG count) {
    if (count == 0)
        m_pViewHistory->SaveView();
    m_pNavEngine->Seek(m_ptCur.x, m_ptCur.y, SeekPercentage(), m_bSeekAlignToFaceEnabled, 0);
    m_pViewHistory->SaveView();
}

void Gyrospect::RunPreferencesCommand() {
    ComPtr<IGyrospect> pSettings;
    // Asks the controlling unknown, so in an aggregate the outer object answers. The ComPtr holds
    // the reference until the sheet has returned.
    HRESULT hr =
        ControllingUnknown()->QueryInterface(IID_IGyrospect, pSettings.ReleaseAndGetVoidAddress());
    if (FAILED(hr) || !pSettings)
        return;
    RunPreferencesSheet(pSettings.Get());
    // Read only after the sheet returns, and cleared once the defaults are stored so that the next
    // run does not store them again.
    if (m_bSaveAsDefault) {
        SaveStoredDefaults();
        m_bSaveAsDefault = 0;
    }
}
