// The services a navigation mode asks of its host viewer and of the navigation
// engine: the host implements these, the component only calls them. Methods stand
// in the order the interfaces declare them.
#pragma once

#include "Message.h"
#include "platform/com/Unknown.h"

struct INavEventsSink;
struct INavTimerSink;
struct IView3D;
struct ICamera;
struct ISensorEventMgr;

// The host's navigation manager: menus, event routing and inactive-mode commands.
struct INavManager : IUnknown {
    virtual HRESULT AddModeMenu(CLSID clsid, UINT menuId) = 0;
    // Empty text with command id 0 adds a separator.
    virtual HRESULT AddViewMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) = 0;
    virtual HRESULT AddObjectMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) = 0;
    virtual HRESULT RegisterEventsSink(ULONG hView, INavEventsSink* pSink) = 0;
    // Bit 0 and bit 1 as in the iKeys argument of the input events.
    virtual HRESULT GetModifierKeys(INT* pKeys) = 0;
    virtual HRESULT UpdateUIForView(INT menuId, INT* pUIFlags, ULONG hView) = 0;
    virtual HRESULT UICommandForView(UINT menuId, ULONG hView) = 0;

protected:
    ~INavManager() = default;
};
GYRO_INTERFACE_ID(INavManager, "{B834991B-0470-11D2-AEB6-00E02914DF89}");

// The collection of a view's 3D objects.
struct IView3DObjects : IUnknown {
    virtual HRESULT Redraw() = 0;
    // A referenced 3D view, or null.
    virtual HRESULT Get3DView(IView3D** ppView) = 0;

protected:
    ~IView3DObjects() = default;
};
GYRO_INTERFACE_ID(IView3DObjects, "{AB35E5B0-2DE2-11D1-AD42-0060B01AEE42}");

struct IView3D : IUnknown {
    // A referenced camera.
    virtual HRESULT GetCamera(ICamera** ppCamera) = 0;
    // While set, the host keeps the camera's up direction fixed during navigation.
    virtual HRESULT SetLockUpVector(BOOL bLock) = 0;
    // The direction of view, of any nonzero length.
    virtual HRESULT GetViewVector(FLOAT* x, FLOAT* y, FLOAT* z) = 0;

protected:
    ~IView3D() = default;
};
// The component obtains the 3D view only through Get3DView; the id serves hosts.
GYRO_INTERFACE_ID(IView3D, "{F44EF8CF-1640-4845-978D-713BD2C7B11D}");

struct ICamera : IUnknown {
    virtual HRESULT GetEyePosition(FLOAT* x, FLOAT* y, FLOAT* z) = 0;
    virtual HRESULT SetLookAtPoint(FLOAT x, FLOAT y, FLOAT z) = 0;
    virtual HRESULT SetUpDirection(FLOAT x, FLOAT y, FLOAT z) = 0;

protected:
    ~ICamera() = default;
};
GYRO_INTERFACE_ID(ICamera, "{C890B63B-5513-4A2B-9BC7-E0ECF6539A77}");

// The rendering-toolkit view: sensor scale and the cursor over the view.
struct IMeshwerkView : IUnknown {
    virtual HRESULT HasSensorScale(SHORT* pHasScale) = 0;
    virtual HRESULT GetSensorScale(FLOAT* pScale) = 0;
    // bShow 1 installs the cursor over the view until it is removed with 0.
    virtual HRESULT SetViewCursor(HCURSOR hCursor, BOOL bShow) = 0;

protected:
    ~IMeshwerkView() = default;
};
GYRO_INTERFACE_ID(IMeshwerkView, "{50A98A04-2637-11D1-B6B9-0080C7D91998}");

// The host's display configuration, offered by the rendering-toolkit view.
struct I3DDisplayConfig : IUnknown {
    virtual HRESULT IsImmersiveMode(BOOL* pImmersive) = 0;
    virtual HRESULT IsLayoutMode(BOOL* pLayout) = 0;

protected:
    ~I3DDisplayConfig() = default;
};
GYRO_INTERFACE_ID(I3DDisplayConfig, "{2046AF51-E8C9-427F-B1ED-91CCBA89CD2F}");

struct ISensorEventMgr : IUnknown {
    virtual HRESULT SetCursorIndex(LONG index) = 0;

protected:
    ~ISensorEventMgr() = default;
};
GYRO_INTERFACE_ID(ISensorEventMgr, "{109F27D8-FC7A-466C-933E-7EFF3AD5CA78}");

// One event of a 3D input device.
struct ISensorEventAccessor : IUnknown {
    // The low four bits are nonzero when the event carries usable data.
    virtual HRESULT GetDataType(UINT* pType) = 0;
    virtual HRESULT GetVisEvents(LONG category, DWORD* pEventBits) = 0;
    // Bit value 2 of the state means on.
    virtual HRESULT GetEventState(LONG category, LONG eventName, DWORD* pState) = 0;
    // A referenced manager.
    virtual HRESULT GetSensorEventMgr(ISensorEventMgr** ppMgr) = 0;

protected:
    ~ISensorEventAccessor() = default;
};
GYRO_INTERFACE_ID(ISensorEventAccessor, "{7BFB24CF-201F-42B3-911D-8DAEED789AAB}");

// The navigation engine that moves the camera and draws the overlays. "Pixel"
// coordinates are client pixels of the view; "view" coordinates come from PixelToView.
struct INavEngine : IUnknown {
    virtual HRESULT FitAll() = 0;
    virtual HRESULT SetCameraTransitionTime(FLOAT fSeconds) = 0;
    virtual HRESULT SetCameraTransitionsEnabled(BOOL bEnabled) = 0;
    // View coordinates, y before x: anchor y, anchor x, release y, release x.
    virtual HRESULT ZoomArea(FLOAT anchorY, FLOAT anchorX, FLOAT releaseY, FLOAT releaseX) = 0;
    virtual HRESULT SetView3DObjects(IUnknown* pView3DObjects) = 0;
    // fPercentage is 0 when percentage seek is off; the last argument is always 0.
    virtual HRESULT Seek(LONG x, LONG y, FLOAT fPercentage, BOOL bAlignToFace, LONG reserved) = 0;
    virtual HRESULT Rotate(FLOAT dx, FLOAT dy, FLOAT dz) = 0;
    virtual HRESULT Zoom(FLOAT step) = 0;
    virtual HRESULT Pan(FLOAT dx, FLOAT dy) = 0;
    virtual HRESULT SetAccelDefaultMode(BOOL bDefault) = 0;
    virtual HRESULT SetAccelMultiplier(FLOAT fMult) = 0;
    virtual HRESULT SetEngineOptionA(LONG value) = 0;
    virtual HRESULT PixelToView(FLOAT px, FLOAT py, FLOAT* vx, FLOAT* vy) = 0;
    virtual HRESULT SetEngineOptionB(LONG value) = 0;
    virtual HRESULT SetRotationCenterAt(LONG x, LONG y, LONG reserved) = 0;
    // Replaces the rectangle anchor..previous corner by anchor..new corner.
    virtual HRESULT DrawZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX, LONG prevY,
                                      LONG newX, LONG newY) = 0;
    virtual HRESULT EraseZoomRectangle(HWND hWnd, LONG anchorX, LONG anchorY, LONG prevX,
                                       LONG prevY) = 0;
    virtual HRESULT ShowCrosshairs(BOOL bShow) = 0;
    virtual HRESULT SetCrosshairColor(COLORREF color) = 0;
    virtual HRESULT SetCrosshairLineWidth(INT width) = 0;
    virtual HRESULT SetCrosshairPosition(LONG x, LONG y) = 0;
    virtual HRESULT SetEngineOptionC(LONG value) = 0;
    virtual HRESULT SetCenterRotatePointEnabled(BOOL bEnabled) = 0;
    virtual HRESULT BeginRotation(LONG value) = 0;
    virtual HRESULT Prepare() = 0;
    // The flags are 1 only after the release that ends an interaction.
    virtual HRESULT UpdateView(BOOL bInteractionEnded, LONG reserved, BOOL bInteractionEnded2) = 0;
    virtual HRESULT BeginInteraction() = 0;

protected:
    ~INavEngine() = default;
};
GYRO_INTERFACE_ID(INavEngine, "{F9AA0D93-09F9-11D2-AEB8-00E02914DF89}");

struct INavEngineServices : IUnknown {
    // NavTimer of the sink is then called periodically on the UI thread until removal.
    virtual HRESULT AddTimerSink(INavTimerSink* pSink) = 0;
    virtual HRESULT RemoveTimerSink(INavTimerSink* pSink) = 0;

protected:
    ~INavEngineServices() = default;
};
GYRO_INTERFACE_ID(INavEngineServices, "{FAE399F7-0A30-11D2-AEB8-00E02914DF89}");

struct IViewHistory : IUnknown {
    virtual HRESULT SaveView() = 0;
    virtual HRESULT GetViewCount(LONG* pCount) = 0;
    virtual HRESULT GetCurrentViewIndex(LONG* pIndex) = 0;
    virtual HRESULT PreviousView() = 0;
    virtual HRESULT NextView() = 0;

protected:
    ~IViewHistory() = default;
};
GYRO_INTERFACE_ID(IViewHistory, "{2D2F962D-641E-11D5-8060-00108379627B}");
