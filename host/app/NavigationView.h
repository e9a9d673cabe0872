// One 3D view with its navigation object: the viewer's service objects, the component's
// object attached to them, and the calls the viewer makes on it (input, commands, UI
// state, session data).
#pragma once

#include "ComponentLoader.h"
#include "host/viewer/MeshwerkView.h"
#include "host/viewer/NavManager.h"
#include "host/viewer/SensorEvent.h"
#include "host/viewer/ViewObjects.h"
#include "include/gyrospect/Gyrospect.h"

#include <memory>
#include <string>
#include <vector>

namespace gyro::app {

class NavigationView {
public:
    // Attaches a new navigation object to the view's services (handle, manager, view
    // objects, rendering view), makes it active and chooses rotation. Null with the
    // reason in strError.
    static std::unique_ptr<NavigationView>
    Create(ComponentLoader& loader, std::shared_ptr<host::ViewState> pState, std::string& strError);
    NavigationView(const NavigationView&) = delete;
    NavigationView& operator=(const NavigationView&) = delete;
    // Drops the sinks first, which hold the navigation object, then the object, which
    // lets go of the engine and the services.
    ~NavigationView();

    host::ViewState& State() const { return *m_pState; }
    host::NavManager& Manager() const { return *m_pManager.Get(); }
    ULONG ViewHandle() const { return m_pState->Window().value; }

    // A mouse or key message of the view window in its client coordinates; true when
    // the navigation mode consumed it.
    bool ForwardMouse(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ForwardKey(UINT uMsg, WPARAM wParam, LPARAM lParam);
    void ForwardSensor(const host::SensorEventData& data);
    void Resize(SIZE size);
    // Every frame: the engine's clock tick.
    void Tick(double dNowSeconds);

    // UI_ flags of one of the mode's commands, as the host passes them in.
    INT UpdateUI(UINT uCommand) const;
    void Command(UINT uCommand);

    bool IsActive() const;
    void SetActive(bool bActive);
    UINT NavMode() const;
    void SetNavMode(UINT uMode);

    // What the mode offers the host's menus and toolbar.
    HINSTANCE ResourceModule() const;
    std::string ModeMenuText() const;
    bool ToolbarData(UINT* pToolbarId, std::vector<UINT>* pButtons) const;
    IGyrospect* Settings() const { return m_pSettings.Get(); }

    // The mode's session data as fields of a byte stream, and back.
    std::vector<BYTE> SessionStream(INT iFieldTag) const;
    void RestoreSessionStream(std::vector<BYTE> stream, INT iFieldTag);

private:
    NavigationView() = default;
    HRESULT Attach(ComponentLoader& loader, std::string& strError);

    std::shared_ptr<host::ViewState> m_pState;
    ComPtr<host::NavManager> m_pManager;
    ComPtr<host::ViewObjects> m_pViewObjects;
    ComPtr<host::MeshwerkView> m_pMeshwerk;
    ComPtr<IUnknown> m_pObject;
    ComPtr<INavViewSite2> m_pSite;
    ComPtr<IOrlUIExchangeDyn> m_pUI;
    ComPtr<INavManagerUIExchange> m_pMenus;
    ComPtr<IGyrospect> m_pSettings;
};

} // namespace gyro::app
