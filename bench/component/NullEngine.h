// An engine that does nothing, so a benchmark measures the navigation object alone. It
// is registered as the engine class for the life of the object.
#pragma once

#include "gyrospect/Gyrospect.h"

// Keeps no state. Apart from the three IUnknown methods, each method reports S_OK, so the
// navigation object never takes an error path because of the engine.
class NullEngine final : public INavEngine, public INavEngineServices, public IViewHistory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    // The fixed counts are never zero and Release deletes nothing, so an instance has to outlive
    // its users.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT FitAll() override { return S_OK; }
    HRESULT SetCameraTransitionTime(FLOAT) override { return S_OK; }
    HRESULT SetCameraTransitionsEnabled(BOOL) override { return S_OK; }
    HRESULT ZoomArea(FLOAT, FLOAT, FLOAT, FLOAT) override { return S_OK; }
    HRESULT SetView3DObjects(IUnknown*) override { return S_OK; }
    HRESULT Seek(LONG, LONG, FLOAT, BOOL, LONG) override { return S_OK; }
    HRESULT Rotate(FLOAT, FLOAT, FLOAT) override { return S_OK; }
    HRESULT Zoom(FLOAT) override { return S_OK; }
    HRESULT Pan(FLOAT, FLOAT) override { return S_OK; }
    HRESULT SetAccelDefaultMode(BOOL) override { return S_OK; }
    HRESULT SetAccelMultiplier(FLOAT) override { return S_OK; }
    HRESULT SetEngineOptionA(LONG) override { return S_OK; }
    // Scales by a hundredth, so pixel (400, 300) becomes (4, 3) and a move of one pixel gives a
    // difference of about 0.01. A constant result would make the difference between any two
    // positions zero. Both output pointers are written unchecked and must be valid.
    HRESULT PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) override {
        *vx = px * 0.01f;
        *vy = py * 0.01f;
        return S_OK;
    }
    HRESULT SetEngineOptionB(LONG) override { return S_OK; }
    HRESULT SetRotationCenterAt(LONG, LONG, LONG) override { return S_OK; }
    HRESULT DrawZoomRectangle(HWND, LONG, LONG, LONG, LONG, LONG, LONG) override { return S_OK; }
    HRESULT EraseZoomRectangle(HWND, LONG, LONG, LONG, LONG) override { return S_OK; }
    HRESULT ShowCrosshairs(BOOL) override { return S_OK; }
    HRESULT SetCrosshairColor(COLORREF) override { return S_OK; }
    HRESULT SetCrosshairLineWidth(INT) override { return S_OK; }
    HRESULT SetCrosshairPosition(LONG, LONG) override { return S_OK; }
    HRESULT SetEngineOptionC(LONG) override { return S_OK; }
    HRESULT SetCenterRotatePointEnabled(BOOL) override { return S_OK; }
    HRESULT BeginRotation(LONG) override { return S_OK; }
    HRESULT Prepare() override { return S_OK; }
    HRESULT UpdateView(BOOL, LONG, BOOL) override { return S_OK; }
    HRESULT BeginInteraction() override { return S_OK; }

    // The sink is not kept, so no tick ever comes from this engine; a benchmark that wants ticks
    // has to call NavTimer itself.
    HRESULT AddTimerSink(INavTimerSink*) override { return S_OK; }
    HRESULT RemoveTimerSink(INavTimerSink*) override { return S_OK; }

    HRESULT SaveView() override { return S_OK; }
    // Has to agree with GetCurrentViewIndex: one view at index 0 is both the first and the last in
    // the history.
    HRESULT GetViewCount(LONG* pCount) override {
        *pCount = 1;
        return S_OK;
    }
    HRESULT GetCurrentViewIndex(LONG* pIndex) override {
        *pIndex = 0;
        return S_OK;
    }
    HRESULT PreviousView() override { return S_OK; }
    HRESULT NextView() override { return S_OK; }
};

// Registers a NullEngine as the engine class while it lives.
class NullEngineRegistration {
public:
    NullEngineRegistration();
    ~NullEngineRegistration();
    // A copy would hold the same cookie, and the registration would be revoked twice.
    NullEngineRegistration(const NullEngineRegistration&) = delete;
    NullEngineRegistration& operator=(const NullEngineRegistration&) = delete;

private:
    // Filled in by the constructor's registration call and handed back by the destructor to revoke
    // that same registration.
    DWORD m_dwCookie = 0;
};
