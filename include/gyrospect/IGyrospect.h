// The settings interface of the navigation object, the default interface of its class.
#pragma once

#include "platform/com/Unknown.h"

// Carries navigation settings between a host and one navigation object: setters take the value
// itself, getters write through the caller's pointer, and both report by HRESULT. Callers bind to
// vtable slots, so reordering or inserting methods breaks binaries already built against this id.
struct IGyrospect : IUnknown {
    virtual HRESULT SetCameraTransitionsEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetCameraTransitionsEnabled(LONG* pEnabled) = 0;
    virtual HRESULT SetCameraTransitionTime(FLOAT fTime) = 0;
    virtual HRESULT GetCameraTransitionTime(FLOAT* pTime) = 0;
    virtual HRESULT SetCrosshairsEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetCrosshairsEnabled(LONG* pEnabled) = 0;
    virtual HRESULT SetAccelDefaultMode(LONG bDefault) = 0;
    virtual HRESULT GetAccelDefaultMode(LONG* pDefault) = 0;
    virtual HRESULT SetAccelMultiplier(FLOAT fMult) = 0;
    virtual HRESULT GetAccelMultiplier(FLOAT* pMult) = 0;
    virtual HRESULT SetCenterRotatePointEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetCenterRotatePointEnabled(LONG* pEnabled) = 0;
    virtual HRESULT SetSeekPercentageEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetSeekPercentageEnabled(LONG* pEnabled) = 0;
    // Kept apart from the switch: with 0.4 stored and the switch off, the object's
    // SeekPercentage() yields 0.
    virtual HRESULT SetSeekPercentage(FLOAT fPercentage) = 0;
    virtual HRESULT GetSeekPercentage(FLOAT* pPercentage) = 0;
    virtual HRESULT SetSeekAlignToFaceEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetSeekAlignToFaceEnabled(LONG* pEnabled) = 0;
    // A COLORREF, laid out 0x00BBGGRR, so pure red is 0x000000FF.
    virtual HRESULT SetCrosshairColor(ULONG dwColorRef) = 0;
    virtual HRESULT GetCrosshairColor(ULONG* pColorRef) = 0;
    virtual HRESULT SetCrosshairLineWidth(INT iLineWidth) = 0;
    virtual HRESULT GetCrosshairLineWidth(INT* pLineWidth) = 0;
    virtual HRESULT SetLockUpVectorEnabled(LONG bEnabled) = 0;
    virtual HRESULT GetLockUpVectorEnabled(LONG* pEnabled) = 0;
    // Getter precedes setter here, unlike the other pairs; counting IUnknown's three from zero,
    // they hold slots 27 and 28.
    virtual HRESULT GetUpVector(INT* pUpVector) = 0;
    virtual HRESULT SetUpVector(INT iUpVector) = 0;
    virtual HRESULT SetSaveAsDefault(LONG bEnabled) = 0;
    virtual HRESULT GetSaveAsDefault(LONG* pEnabled) = 0;

protected:
    // Protected, so deleting through this interface won't compile; clients call Release instead.
    ~IGyrospect() = default;
};
GYRO_INTERFACE_ID(IGyrospect, "{02871490-5ED0-11D2-AEDB-00E02914DF89}");
