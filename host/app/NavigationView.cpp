/*
 * Connects one view to a navigation object from the component loader and carries calls between
 * them. Create builds the service objects on a shared ViewState, then Attach fetches the object's
 * interfaces, hands it the services and activates it. Input and size changes go to the events sink
 * the manager holds for this view's handle, and are not forwarded while there is none. Commands,
 * mode and session data go straight to the object's interfaces, which are all set once Create has
 * succeeded.
 */
#include "NavigationView.h"

#include "platform/win/MessageLoop.h"

namespace gyro::app {

std::unique_ptr<NavigationView> NavigationView::Create(ComponentLoader& loader,
                                                       std::shared_ptr<host::ViewState> pState,
                                                       std::string& strError) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<NavigationView> pView(new NavigationView());
    pView->m_pState = std::move(pState);
    pView->m_pManager = host::NavManager::Create(pView->m_pState);
    pView->m_pViewObjects = host::ViewObjects::Create(pView->m_pState);
    pView->m_pMeshwerk = host::MeshwerkView::Create(pView->m_pState);
    if (!pView->m_pManager || !pView->m_pViewObjects || !pView->m_pMeshwerk) {
        strError = "out of memory";
        return nullptr;
    }
    // On failure the destructor runs on the partly attached view and undoes what was done so far.
    if (FAILED(pView->Attach(loader, strError)))
        return nullptr;
    return pView;
}

HRESULT NavigationView::Attach(ComponentLoader& loader, std::string& strError) {
    HRESULT hr = loader.CreateNavigationObject(&m_pObject, strError);
    if (FAILED(hr))
        return hr;
    // The interfaces are required together, because the other methods use these pointers without
    // checking them.
    bool bComplete = SUCCEEDED(m_pObject.As(&m_pSite)) && SUCCEEDED(m_pObject.As(&m_pUI)) &&
                     SUCCEEDED(m_pObject.As(&m_pMenus)) && SUCCEEDED(m_pObject.As(&m_pSettings));
    if (!bComplete) {
        strError = "the navigation component lacks an interface the viewer needs";
        return E_NOINTERFACE;
    }
    // The handle, manager, view objects and rendering view are all in place before the object is
    // activated and given a mode.
    m_pSite->SetViewHandle(ViewHandle());
    m_pSite->SetNavManagerInterface(static_cast<INavManager*>(m_pManager.Get()));
    hr = m_pSite->SetView3DObjectInterface(static_cast<IView3DObjects*>(m_pViewObjects.Get()));
    if (FAILED(hr)) {
        strError = "the navigation component refused the view";
        return hr;
    }
    m_pSite->SetMeshwerkViewInterface(static_cast<IMeshwerkView*>(m_pMeshwerk.Get()));
    SIZE size = m_pState->ViewportPixels();
    ComPtr<INavEventsSink> pSink;
    // The size is told through the object itself, so this does not depend on a sink being
    // registered with the manager. An object without this interface is still accepted.
    if (SUCCEEDED(m_pObject.As(&pSink)))
        pSink->ClientWindowSizeEvent(size.cx, size.cy);
    m_pSite->SetActiveStatus(TRUE);
    m_pSite->SetNavMode(NAV_ROTATE, TRUE);
    return S_OK;
}

NavigationView::~NavigationView() {
    // The manager is null when Create gave up before making it.
    if (m_pManager)
        m_pManager->ReleaseSinks();
    // These five pointers refer to one object, which can go away when the last of them is dropped.
    // The services and the state are members, destroyed after this body, so they are still there
    // if the object calls them while letting go.
    m_pSettings = nullptr;
    m_pMenus = nullptr;
    m_pUI = nullptr;
    m_pSite = nullptr;
    m_pObject = nullptr;
}

bool NavigationView::ForwardMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    INavEventsSink* pSink = m_pManager->EventsSink(ViewHandle());
    if (!pSink)
        return false;
    // The coordinates are read as signed values: a drag with the mouse captured can leave the
    // view, and a low word of 0xFFFB then means x = -5, not 65531.
    MSG msg{m_pState->Window(),
            uMsg,
            wParam,
            lParam,
            static_cast<DWORD>(GetMessageTime()),
            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
    INT iKeys = 0;
    m_pManager->GetModifierKeys(&iKeys);
    // Starts at 0, so a sink that leaves it alone counts as not having consumed the message.
    LONG bConsumed = 0;
    pSink->NavMouseEvent(&bConsumed, &msg, iKeys);
    return bConsumed != 0;
}

void NavigationView::ForwardKey(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    INavEventsSink* pSink = m_pManager->EventsSink(ViewHandle());
    if (!pSink)
        return;
    MSG msg{m_pState->Window(), uMsg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    INT iKeys = 0;
    m_pManager->GetModifierKeys(&iKeys);
    // The sink's answer is dropped here; callers are not told whether a key was used.
    LONG bConsumed = 0;
    pSink->NavKeyboardEvent(&bConsumed, &msg, iKeys);
}

void NavigationView::ForwardSensor(const host::SensorEventData& data) {
    ComPtr<INavEventsSink2> pSink2;
    INavEventsSink* pSink = m_pManager->EventsSink(ViewHandle());
    // Sensor events need the second sink interface; a mode whose sink lacks it gets none.
    if (!pSink ||
        FAILED(pSink->QueryInterface(IID_INavEventsSink2, pSink2.ReleaseAndGetVoidAddress())))
        return;
    ComPtr<host::SensorEventAccessor> pEvent = host::SensorEventAccessor::Create(m_pState, data);
    INT iConsumed = 0;
    if (pEvent)
        pSink2->NavSensorEvent(host::kSensorCommand, pEvent.Get(), &iConsumed);
}

void NavigationView::Resize(SIZE size) {
    // The state changes first, so a mode that looks up the viewport while handling the event finds
    // the new size.
    m_pState->SetViewportSize(size);
    if (INavEventsSink* pSink = m_pManager->EventsSink(ViewHandle()))
        pSink->ClientWindowSizeEvent(size.cx, size.cy);
    m_pState->RequestRedraw();
}

void NavigationView::Tick(double dNowSeconds) {
    // The state may have no engine, and then there is no clock to advance.
    if (host::NavEngine* pEngine = m_pState->Engine())
        pEngine->Tick(dNowSeconds);
}

INT NavigationView::UpdateUI(UINT uCommand) const {
    // Stays 0, no flags, if the handler does not fill it in.
    INT iFlags = 0;
    m_pUI->UpdateUIHandler(static_cast<INT>(uCommand), &iFlags);
    return iFlags;
}

void NavigationView::Command(UINT uCommand) {
    m_pUI->UICommandHandler(uCommand);
}

bool NavigationView::IsActive() const {
    LONG bActive = 0;
    m_pSite->GetActiveStatus(&bActive);
    return bActive != 0;
}

void NavigationView::SetActive(bool bActive) {
    m_pSite->SetActiveStatus(bActive ? TRUE : FALSE);
}

UINT NavigationView::NavMode() const {
    UINT uMode = 0;
    m_pSite->GetNavMode(&uMode);
    return uMode;
}

void NavigationView::SetNavMode(UINT uMode) {
    m_pSite->SetNavMode(uMode, TRUE);
}

HINSTANCE NavigationView::ResourceModule() const {
    ULONG hInst = 0;
    m_pUI->GetInProcResourceHandle(&hInst);
    return HINSTANCE(hInst);
}

std::string NavigationView::ModeMenuText() const {
    // The mode writes without a length; the buffer is far larger than any menu text.
    char szText[1024] = {};
    m_pMenus->GetNavigationModeMenuItem(szText);
    szText[sizeof(szText) - 1] = 0;
    return szText;
}

bool NavigationView::ToolbarData(UINT* pToolbarId, std::vector<UINT>* pButtons) const {
    UINT rgButtons[64] = {};
    UINT uCount = 0;
    if (FAILED(m_pMenus->GetToolbarData(pToolbarId, &uCount, rgButtons)) || uCount > 64)
        return false;
    // The caller's list is replaced on success alone; after false it still holds what it had,
    // though the toolbar id may have been written.
    pButtons->assign(rgButtons, rgButtons + uCount);
    return true;
}

std::vector<BYTE> NavigationView::SessionStream(INT iFieldTag) const {
    ULONG ulSize = 0;
    m_pSite->GetSessionDataSize(&ulSize);
    std::vector<BYTE> buffer(ulSize);
    // The stream covers the buffer, with its end first and its cursor at the start. The component
    // receives this structure through a BYTE pointer, not the bytes themselves.
    CByteStream stream{
        buffer.data() + buffer.size(), nullptr, nullptr, nullptr, buffer.data(), buffer.data()};
    m_pSite->AppendSessionData(reinterpret_cast<BYTE*>(&stream), iFieldTag);
    // The cursor tells how much was really written: with 120 bytes announced and the cursor at
    // 100, the result is 100 bytes long. A cursor past the end does not make the result longer
    // than the announced size.
    std::size_t written = static_cast<std::size_t>(stream.m_pCursor - buffer.data());
    buffer.resize(std::min(written, buffer.size()));
    return buffer;
}

void NavigationView::RestoreSessionStream(std::vector<BYTE> bytes, INT iFieldTag) {
    // The bytes were taken by value, so the stream points into a copy of this call's own, which
    // lives until the extraction returns.
    CByteStream stream{
        bytes.data() + bytes.size(), nullptr, nullptr, nullptr, bytes.data(), bytes.data()};
    m_pSite->ExtractSessionData(reinterpret_cast<BYTE*>(&stream), iFieldTag);
}

} // namespace gyro::app
