// The navigation object: one per host 3D view. It holds the navigation settings, the
// host services it was given, the chosen mode and the interaction state, and turns
// the view's input into calls on the navigation engine and the host's services.
#pragma once

#include "gyrospect/Gyrospect.h"
#include "platform/com/ComObject.h"

class Gyrospect final : public IGyrospect,
                        public INavTimerSink,
                        public INavViewSite2,
                        public INavManagerUIExchange,
                        public INavModeCommand,
                        public INavEventsSink2,
                        public IOrlUIExchangeDyn,
                        public AggregatableObject<Gyrospect> {
public:
    explicit Gyrospect(IUnknown* pUnkOuter);

    static std::span<const InterfaceEntry<Gyrospect>> Interfaces();

    // Creates the engine and its services, pushes the settings, loads the cursors and
    // the stored defaults; a failure means the object must be destroyed.
    HRESULT FinalConstruct();

    // Stored defaults: read once at construction, written by the preferences command.
    void LoadStoredDefaults();
    void SaveStoredDefaults();

    GYRO_DELEGATING_IUNKNOWN

    // IGyrospect
    HRESULT SetCameraTransitionsEnabled(LONG bEnabled) override;
    HRESULT GetCameraTransitionsEnabled(LONG* pEnabled) override;
    HRESULT SetCameraTransitionTime(FLOAT fTime) override;
    HRESULT GetCameraTransitionTime(FLOAT* pTime) override;
    HRESULT SetCrosshairsEnabled(LONG bEnabled) override;
    HRESULT GetCrosshairsEnabled(LONG* pEnabled) override;
    HRESULT SetAccelDefaultMode(LONG bDefault) override;
    HRESULT GetAccelDefaultMode(LONG* pDefault) override;
    HRESULT SetAccelMultiplier(FLOAT fMult) override;
    HRESULT GetAccelMultiplier(FLOAT* pMult) override;
    HRESULT SetCenterRotatePointEnabled(LONG bEnabled) override;
    HRESULT GetCenterRotatePointEnabled(LONG* pEnabled) override;
    HRESULT SetSeekPercentageEnabled(LONG bEnabled) override;
    HRESULT GetSeekPercentageEnabled(LONG* pEnabled) override;
    HRESULT SetSeekPercentage(FLOAT fPercentage) override;
    HRESULT GetSeekPercentage(FLOAT* pPercentage) override;
    HRESULT SetSeekAlignToFaceEnabled(LONG bEnabled) override;
    HRESULT GetSeekAlignToFaceEnabled(LONG* pEnabled) override;
    HRESULT SetCrosshairColor(ULONG dwColorRef) override;
    HRESULT GetCrosshairColor(ULONG* pColorRef) override;
    HRESULT SetCrosshairLineWidth(INT iLineWidth) override;
    HRESULT GetCrosshairLineWidth(INT* pLineWidth) override;
    HRESULT SetLockUpVectorEnabled(LONG bEnabled) override;
    HRESULT GetLockUpVectorEnabled(LONG* pEnabled) override;
    HRESULT GetUpVector(INT* pUpVector) override;
    HRESULT SetUpVector(INT iUpVector) override;
    HRESULT SetSaveAsDefault(LONG bEnabled) override;
    HRESULT GetSaveAsDefault(LONG* pEnabled) override;

    // INavTimerSink
    HRESULT NavTimer(FLOAT fFramerate) override;

    // INavViewSite
    HRESULT SetView3DObjectInterface(IUnknown* pIView3DObjects) override;
    HRESULT GetView3DObjectInterface(IUnknown** ppIView3DObjects) override;
    HRESULT SetNavManagerInterface(IUnknown* pIUnknown) override;
    HRESULT GetNavManagerInterface(IUnknown** ppIUnknown) override;
    HRESULT SetViewHandle(ULONG hView) override;
    HRESULT GetViewHandle(ULONG* pView) override;
    HRESULT SetMeshwerkViewInterface(IUnknown* pIMeshwerkView) override;
    HRESULT GetMeshwerkViewInterface(IUnknown** ppIMeshwerkView) override;
    HRESULT AppendSessionData(BYTE* pCByteStream, INT iNextField) override;
    HRESULT ExtractSessionData(BYTE* pCByteStream, INT iNextField) override;
    HRESULT GetSessionDataSize(ULONG* pBufferSize) override;
    HRESULT SetActiveStatus(LONG bEnabled) override;
    HRESULT GetActiveStatus(LONG* pEnabled) override;

    // INavViewSite2
    HRESULT SetNavMode(UINT mode, LONG bUpdateCursor) override;
    HRESULT GetNavMode(UINT* mode) override;
    HRESULT ToggleNavMode(UINT togglecontext, UINT* navmode, LONG* bModewrap) override;
    HRESULT SetRotateRestriction(LONG bAllowPitchYaw, LONG bAllowTwist) override;

    // INavManagerUIExchange
    HRESULT GetNavigationModeMenuItem(LPSTR szMenuItem) override;
    HRESULT GetToolbarData(UINT* pTBarID, UINT* pNumButtons, UINT* pButtonIDs) override;

    // INavModeCommand
    HRESULT GetModeCommandId(UINT* pCommandId) override;

    // INavEventsSink, INavEventsSink2
    HRESULT NavMouseEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) override;
    HRESULT NavKeyboardEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) override;
    HRESULT ClientWindowSizeEvent(LONG iClientWidth, LONG iClientHeight) override;
    HRESULT NavSensorEvent(USHORT command, ISensorEventAccessor* pISEA, INT* consumed) override;

    // IOrlUIExchangeDyn
    HRESULT GetInProcResourceHandle(ULONG* hInst) override;
    HRESULT GetExecutablePath(LPSTR Path, ULONG Size) override;
    HRESULT UpdateUIHandler(INT menuid, INT* UIFlags) override;
    HRESULT UICommandHandler(UINT menuid) override;

private:
    friend class AggregatableObject<Gyrospect>;
    ~Gyrospect();

    INavEventsSink* EventsSink() { return static_cast<INavEventsSink2*>(this); }
    INavTimerSink* TimerSink() { return this; }

    // Shared operations of the event handlers.
    void RegisterWithNavManager();
    void RegisterMenus();
    // The number of views in the history; 0 without one.
    LONG SavedViewCount();
    void StartNavTimer();
    void StopNavTimer();
    void SelectOperation(bool bUpdateCursor);
    // SelectOperation, then whether an operation is in progress after this input.
    void ReselectOperation(bool bUpdateCursor);
    // The operation of the held buttons and modifier flags, the left or middle one held.
    SHORT OperationOfButtons() const;
    void RestartDragAtCurrentPoint();
    void ClearDragDistances();
    void UpdateCursor();
    void RemoveViewCursor();
    void ApplySettingsToEngine();
    void LoadCursors();
    void DestroyCursors();
    HCURSOR CursorOf(SHORT nOperation) const;

    // Mouse and timer.
    BOOL OnButtonDown();
    BOOL OnDragMove();
    BOOL OnButtonUp();
    // The handler of a press, release or move with buttons; returns the step flag that
    // allows the view update.
    BOOL DispatchMouseMessage(UINT message, LONG* bConsumed);
    void RememberPreviousStep();
    // The release's part of a seek, centre pick or zoom area; true when one ended.
    bool EndOneShotOperation(bool bMoved);
    void ApplyMotion();
    void UpdateViewCoordinates();
    void UpdateCrosshairs();
    void OnNavTimerTick();
    bool ExceedsDragThreshold(LONG n) const { return m_iMaxDevX > n || m_iMaxDevY > n; }
    bool HasPixelDelta(LONG n) const;
    FLOAT SeekPercentage() const { return m_bSeekPercentageEnabled ? m_fSeekPercentage : 0.0f; }

    // Sensor.
    void SendSensorCursorIndex(ISensorEventAccessor* pISEA);
    bool ChangeSensorSpeed(ISensorEventAccessor* pISEA);
    FLOAT SensorDivisor();
    void ApplySensorMotion(DWORD dwEventBits);

    // Up-vector lock.
    HRESULT TurnCameraUpright();

    // Session data.
    void WriteSettings(CByteStream& stream) const;
    void ReadSettings(CByteStream& stream);

    // Commands.
    bool IsSpecialDisplayMode();
    void UpdateCommandFlags(INT menuid, INT* UIFlags, LONG count, LONG index);
    void UpdateOneShotFlags(SHORT nMode, bool bSpecial, INT* UIFlags);
    void LeaveOneShotMode();
    void ToggleOneShotMode(SHORT nMode, HCURSOR hCursor);
    void RunCommand(UINT menuid, LONG count);
    void FitAll(LONG count);
    void SeekAtContextPoint(LONG count);
    void RunPreferencesCommand();

    // Settings record.
    BOOL m_bCameraTransitionsEnabled = 0;
    FLOAT m_fCameraTransitionTime = 0.5f;
    FLOAT m_fAccelMultiplier = 2.0f;
    BOOL m_bAccelDefaultMode = 0;
    BOOL m_bCrosshairsEnabled = 0;
    COLORREF m_dwCrosshairColor = 0x00FFFFFF;
    INT m_iCrosshairLineWidth = 2;
    BOOL m_bCenterRotatePointEnabled = 0;
    BOOL m_bSeekPercentageEnabled = 0;
    FLOAT m_fSeekPercentage = 0.4f;
    BOOL m_bSeekAlignToFaceEnabled = 0;
    BOOL m_bLockUpVectorEnabled = 0;
    INT m_iUpVector = 0;
    BOOL m_bSaveAsDefault = 0;

    // Attachment.
    ULONG m_hView = 0;
    BOOL m_bViewHandleSet = 0;
    ComPtr<INavManager> m_pNavManager;
    ComPtr<IView3DObjects> m_pView3DObjects;
    ComPtr<IView3D> m_pView3D;
    ComPtr<IMeshwerkView> m_pMeshwerkView;
    ComPtr<INavEngine> m_pNavEngine;
    ComPtr<INavEngineServices> m_pNavServices;
    ComPtr<IViewHistory> m_pViewHistory;

    // Mode and interaction state.
    BOOL m_bActiveStatus = 0;
    SHORT m_nNavMode = NAV_NONE;
    SHORT m_nSavedNavMode = NAV_NONE;
    SHORT m_nOperation = NAV_NONE;
    SHORT m_nAppliedOperation = NAV_NONE;
    SHORT m_nCursorOperation = NAV_NONE;
    BOOL m_bOperationActive = 0;
    BOOL m_bAccelActive = 0;
    BOOL m_bTimerSinkAdded = 0;
    BOOL m_bSensorCursorPending = 0;
    BOOL m_bAllowPitchYaw = 1;
    BOOL m_bAllowTwist = 1;
    BOOL m_bNavigationPrepared = 0;
    BOOL m_bInteractionEnded = 1;
    HCURSOR m_hViewCursor;
    HCURSOR m_hRotateCursor;
    HCURSOR m_hZoomCursor;
    HCURSOR m_hPanCursor;
    HCURSOR m_hSeekCursor;
    HCURSOR m_hCenterCursor;
    HCURSOR m_hZoomAreaCursor;

    // Pointer and input tracking.
    LONG m_iClientWidth = 0;
    LONG m_iClientHeight = 0;
    HWND m_hEventWnd;
    INT m_iKeys = 0;
    INT m_iPrevKeys = 0;
    INT m_iButtons = 0;
    POINT m_ptCur;
    POINT m_ptPrev;
    POINT m_ptAnchor;
    LONG m_iPixDeltaX = 0;
    LONG m_iPixDeltaY = 0;
    LONG m_iMaxDevX = 0;
    LONG m_iMaxDevY = 0;
    FLOAT m_fCurX = 0.0f;
    FLOAT m_fCurY = 0.0f;
    FLOAT m_fPrevX = 0.0f;
    FLOAT m_fPrevY = 0.0f;
    FLOAT m_fAnchorX = 0.0f;
    FLOAT m_fAnchorY = 0.0f;
    FLOAT m_fDeltaX = 0.0f;
    FLOAT m_fDeltaY = 0.0f;
    FLOAT m_fSensorSpeed = 1.0f;
};

// What the server's class object does after its argument checks: a new object
// (aggregated in pUnkOuter when given), final construction, the query for riid; the
// object is destroyed when either fails.
HRESULT CreateGyrospect(IUnknown* pUnkOuter, REFIID riid, void** ppv);
