// The settings interface: each setter stores its value unchanged and, where the
// engine keeps a copy, passes it on at once.
#include "navigation/Gyrospect.h"

namespace {

// T is deduced from both arguments, so a getter compiles only if its member and out-parameter have
// the same type. A null pointer gives E_INVALIDARG.
template <class T> HRESULT CopyOut(T value, T* pOut) {
    if (!pOut)
        return E_INVALIDARG;
    *pOut = value;
    return S_OK;
}

} // namespace

HRESULT Gyrospect::SetCameraTransitionsEnabled(LONG bEnabled) {
    // Flags are kept as the caller's LONG and not reduced to 0 or 1, so a stored 5 is read back as
    // 5.
    m_bCameraTransitionsEnabled = bEnabled;
    if (m_pNavEngine)
        m_pNavEngine->SetCameraTransitionsEnabled(bEnabled);
    return S_OK;
}

HRESULT Gyrospect::GetCameraTransitionsEnabled(LONG* pEnabled) {
    // Getters answer from the member, not from the engine, so they work before an engine exists.
    return CopyOut(m_bCameraTransitionsEnabled, pEnabled);
}

HRESULT Gyrospect::SetCameraTransitionTime(FLOAT fTime) {
    // No range is enforced: zero, negative and non-finite times are stored and forwarded as given.
    m_fCameraTransitionTime = fTime;
    if (m_pNavEngine)
        m_pNavEngine->SetCameraTransitionTime(fTime);
    return S_OK;
}

HRESULT Gyrospect::GetCameraTransitionTime(FLOAT* pTime) {
    return CopyOut(m_fCameraTransitionTime, pTime);
}

HRESULT Gyrospect::SetCrosshairsEnabled(LONG bEnabled) {
    // Stays in this object; unlike the colour and line width, the flag is not sent to the engine
    // from here.
    m_bCrosshairsEnabled = bEnabled;
    return S_OK;
}

HRESULT Gyrospect::GetCrosshairsEnabled(LONG* pEnabled) {
    return CopyOut(m_bCrosshairsEnabled, pEnabled);
}

HRESULT Gyrospect::SetAccelDefaultMode(LONG bDefault) {
    m_bAccelDefaultMode = bDefault;
    // The default also becomes the active mode at once, replacing whatever state m_bAccelActive
    // had.
    m_bAccelActive = bDefault;
    if (m_pNavEngine)
        m_pNavEngine->SetAccelDefaultMode(bDefault);
    return S_OK;
}

HRESULT Gyrospect::GetAccelDefaultMode(LONG* pDefault) {
    return CopyOut(m_bAccelDefaultMode, pDefault);
}

HRESULT Gyrospect::SetAccelMultiplier(FLOAT fMult) {
    // Kept even without an engine, as the stored value is what the getter and the session data
    // use.
    m_fAccelMultiplier = fMult;
    if (m_pNavEngine)
        m_pNavEngine->SetAccelMultiplier(fMult);
    return S_OK;
}

HRESULT Gyrospect::GetAccelMultiplier(FLOAT* pMult) {
    return CopyOut(m_fAccelMultiplier, pMult);
}

HRESULT Gyrospect::SetCenterRotatePointEnabled(LONG bEnabled) {
    // The applied operation is reset on every call, even when the flag keeps its value or no
    // engine is present.
    m_nAppliedOperation = NAV_NONE;
    m_bCenterRotatePointEnabled = bEnabled;
    if (m_pNavEngine)
        m_pNavEngine->SetCenterRotatePointEnabled(bEnabled);
    return S_OK;
}

HRESULT Gyrospect::GetCenterRotatePointEnabled(LONG* pEnabled) {
    return CopyOut(m_bCenterRotatePointEnabled, pEnabled);
}

HRESULT Gyrospect::SetSeekPercentageEnabled(LONG bEnabled) {
    // The three seek settings are only stored here; their setters make no engine call.
    m_bSeekPercentageEnabled = bEnabled;
    return S_OK;
}

HRESULT Gyrospect::GetSeekPercentageEnabled(LONG* pEnabled) {
    return CopyOut(m_bSeekPercentageEnabled, pEnabled);
}

HRESULT Gyrospect::SetSeekPercentage(FLOAT fPercentage) {
    // The number is not clamped, so 150 is stored and returned as 150.
    m_fSeekPercentage = fPercentage;
    return S_OK;
}

HRESULT Gyrospect::GetSeekPercentage(FLOAT* pPercentage) {
    return CopyOut(m_fSeekPercentage, pPercentage);
}

HRESULT Gyrospect::SetSeekAlignToFaceEnabled(LONG bEnabled) {
    m_bSeekAlignToFaceEnabled = bEnabled;
    return S_OK;
}

HRESULT Gyrospect::GetSeekAlignToFaceEnabled(LONG* pEnabled) {
    return CopyOut(m_bSeekAlignToFaceEnabled, pEnabled);
}

HRESULT Gyrospect::SetCrosshairColor(ULONG dwColorRef) {
    // All 32 bits are kept, and the session data stores the same word without conversion.
    m_dwCrosshairColor = dwColorRef;
    if (m_pNavEngine)
        m_pNavEngine->SetCrosshairColor(dwColorRef);
    return S_OK;
}

HRESULT Gyrospect::GetCrosshairColor(ULONG* pColorRef) {
    return CopyOut(m_dwCrosshairColor, pColorRef);
}

HRESULT Gyrospect::SetCrosshairLineWidth(INT iLineWidth) {
    // A zero or negative width is accepted and reaches the engine unaltered.
    m_iCrosshairLineWidth = iLineWidth;
    if (m_pNavEngine)
        m_pNavEngine->SetCrosshairLineWidth(iLineWidth);
    return S_OK;
}

HRESULT Gyrospect::GetCrosshairLineWidth(INT* pLineWidth) {
    return CopyOut(m_iCrosshairLineWidth, pLineWidth);
}

HRESULT Gyrospect::SetSaveAsDefault(LONG bEnabled) {
    // Only records the wish: this call saves nothing and does not involve the engine.
    m_bSaveAsDefault = bEnabled;
    return S_OK;
}

HRESULT Gyrospect::GetSaveAsDefault(LONG* pEnabled) {
    return CopyOut(m_bSaveAsDefault, pEnabled);
}
