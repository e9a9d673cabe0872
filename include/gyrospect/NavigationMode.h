// The interfaces a navigation mode object implements for its host.
#pragma once

#include "HostServices.h"

// Periodic ticks from the engine services while accelerated motion runs.
struct INavTimerSink : IUnknown {
    virtual HRESULT NavTimer(FLOAT fFramerate) = 0;

protected:
    ~INavTimerSink() = default;
};
GYRO_INTERFACE_ID(INavTimerSink, "{26A5EF48-CFF6-46B4-816E-57C7A3BBA94A}");

// Attachment to a host view, activation and session data.
struct INavViewSite : IUnknown {
    virtual HRESULT SetView3DObjectInterface(IUnknown* pIView3DObjects) = 0;
    virtual HRESULT GetView3DObjectInterface(IUnknown** ppIView3DObjects) = 0;
    virtual HRESULT SetNavManagerInterface(IUnknown* pIUnknown) = 0;
    virtual HRESULT GetNavManagerInterface(IUnknown** ppIUnknown) = 0;
    virtual HRESULT SetViewHandle(ULONG hView) = 0;
    virtual HRESULT GetViewHandle(ULONG* pView) = 0;
    virtual HRESULT SetMeshwerkViewInterface(IUnknown* pIMeshwerkView) = 0;
    virtual HRESULT GetMeshwerkViewInterface(IUnknown** ppIMeshwerkView) = 0;
    // pCByteStream points at the host's CByteStream.
    virtual HRESULT AppendSessionData(BYTE* pCByteStream, INT iNextField) = 0;
    virtual HRESULT ExtractSessionData(BYTE* pCByteStream, INT iNextField) = 0;
    virtual HRESULT GetSessionDataSize(ULONG* pBufferSize) = 0;
    virtual HRESULT SetActiveStatus(LONG bEnabled) = 0;
    virtual HRESULT GetActiveStatus(LONG* pEnabled) = 0;

protected:
    ~INavViewSite() = default;
};
GYRO_INTERFACE_ID(INavViewSite, "{DC285FA2-11D8-4FE3-94C0-2036F348591A}");

// Navigation modes and rotate restrictions.
struct INavViewSite2 : INavViewSite {
    virtual HRESULT SetNavMode(UINT mode, LONG bUpdateCursor) = 0;
    virtual HRESULT GetNavMode(UINT* mode) = 0;
    virtual HRESULT ToggleNavMode(UINT togglecontext, UINT* navmode, LONG* bModewrap) = 0;
    virtual HRESULT SetRotateRestriction(LONG bAllowPitchYaw, LONG bAllowTwist) = 0;

protected:
    ~INavViewSite2() = default;
};
GYRO_INTERFACE_ID(INavViewSite2, "{269ED271-22DD-41E1-A159-79CA7F747AC6}");

// Input of the view the mode is attached to; bConsumed nonzero tells the host not to
// process the message further.
struct INavEventsSink : IUnknown {
    virtual HRESULT NavMouseEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) = 0;
    virtual HRESULT NavKeyboardEvent(LONG* bConsumed, tagMSG* msgEvent, INT iKeys) = 0;
    virtual HRESULT ClientWindowSizeEvent(LONG iClientWidth, LONG iClientHeight) = 0;

protected:
    ~INavEventsSink() = default;
};
GYRO_INTERFACE_ID(INavEventsSink, "{7E0A3D60-EC69-45C7-8A14-67924A29E281}");

struct INavEventsSink2 : INavEventsSink {
    virtual HRESULT NavSensorEvent(USHORT command, ISensorEventAccessor* pISEA, INT* consumed) = 0;

protected:
    ~INavEventsSink2() = default;
};
GYRO_INTERFACE_ID(INavEventsSink2, "{A4C010C3-7D51-4272-BAC6-066EC4C2CE01}");

// The mode's entries in the host's menus and toolbar.
struct INavManagerUIExchange : IUnknown {
    // Copies the mode's menu-item text, with its terminator, into the host's buffer.
    virtual HRESULT GetNavigationModeMenuItem(LPSTR szMenuItem) = 0;
    // pButtonIDs receives pNumButtons ids; 0 stands for a separator.
    virtual HRESULT GetToolbarData(UINT* pTBarID, UINT* pNumButtons, UINT* pButtonIDs) = 0;

protected:
    ~INavManagerUIExchange() = default;
};
GYRO_INTERFACE_ID(INavManagerUIExchange, "{3F6A38B9-5EDD-11D2-AEDB-00E02914DF89}");

// Names the command that stands for the mode itself.
struct INavModeCommand : IUnknown {
    virtual HRESULT GetModeCommandId(UINT* pCommandId) = 0;

protected:
    ~INavModeCommand() = default;
};
GYRO_INTERFACE_ID(INavModeCommand, "{ECEDCD28-9581-11D5-806B-00108379627B}");

// Command routing and the module the mode's resources come from.
struct IOrlUIExchangeDyn : IUnknown {
    virtual HRESULT GetInProcResourceHandle(ULONG* hInst) = 0;
    virtual HRESULT GetExecutablePath(LPSTR Path, ULONG Size) = 0;
    virtual HRESULT UpdateUIHandler(INT menuid, INT* UIFlags) = 0;
    virtual HRESULT UICommandHandler(UINT menuid) = 0;

protected:
    ~IOrlUIExchangeDyn() = default;
};
GYRO_INTERFACE_ID(IOrlUIExchangeDyn, "{2EF103CF-6DCC-11D2-9814-0060B0C10195}");
