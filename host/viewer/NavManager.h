// The view's navigation manager: it collects the menus and context-menu items that a
// navigation mode registers, keeps the mode's events sink, reports the modifier keys,
// and answers for the mode's commands while the mode is inactive.
#pragma once

#include "LiveObjects.h"
#include "ViewState.h"
#include "include/gyrospect/NavigationMode.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gyro::host {

struct ModeMenuEntry {
    CLSID clsid;
    UINT uMenuId = 0;
};

// A separator has empty text and command id 0.
struct ContextMenuEntry {
    CLSID clsid;
    std::string strText;
    UINT uCommandId = 0;
    INT iPosition = 0;

    bool IsSeparator() const { return uCommandId == 0; }
    friend bool operator==(const ContextMenuEntry&, const ContextMenuEntry&) = default;
};

// The view menu opens over empty space, the object menu over the model.
enum class ContextMenuKind : BYTE { View, Object };

class NavManager final : public INavManager, public RefCountedObject<NavManager> {
public:
    // Called when an inactive mode's command asks for the mode to be made active and
    // then given the command; the program should do so after the current call returns.
    using ActivateRequest = std::function<void(UINT uCommandId, ULONG hView)>;

    static ComPtr<NavManager> Create(std::shared_ptr<ViewState> pState);
    static std::span<const InterfaceEntry<NavManager>> Interfaces();

    GYRO_SIMPLE_IUNKNOWN

    HRESULT AddModeMenu(CLSID clsid, UINT menuId) override;
    HRESULT AddViewMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) override;
    HRESULT AddObjectMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) override;
    // Holds one reference to the sink until another replaces it or ReleaseSinks.
    HRESULT RegisterEventsSink(ULONG hView, INavEventsSink* pSink) override;
    HRESULT GetModifierKeys(INT* pKeys) override;
    HRESULT UpdateUIForView(INT menuId, INT* pUIFlags, ULONG hView) override;
    HRESULT UICommandForView(UINT menuId, ULONG hView) override;

    void SetActivateRequest(ActivateRequest fnRequest) { m_fnActivate = std::move(fnRequest); }
    // In registration order, each menu once.
    const std::vector<ModeMenuEntry>& ModeMenus() const { return m_modeMenus; }
    // In position order, with no separator first, last or next to another.
    std::vector<ContextMenuEntry> ContextItems(ContextMenuKind kind) const;
    // The sink registered for the view, without a reference; null when none is.
    INavEventsSink* EventsSink(ULONG hView) const;
    // The sinks hold the manager in turn: the program drops them when it lets go of
    // the view.
    void ReleaseSinks() { m_sinks.clear(); }

private:
    explicit NavManager(std::shared_ptr<ViewState> pState) : m_pState(std::move(pState)) {}
    HRESULT AddItem(std::vector<ContextMenuEntry>& items, CLSID clsid, LPCSTR text, UINT commandId,
                    INT position);

    struct SinkEntry {
        ULONG hView = 0;
        ComPtr<INavEventsSink> pSink;
    };

    LiveObjectToken m_token;
    std::shared_ptr<ViewState> m_pState;
    std::vector<ModeMenuEntry> m_modeMenus;
    std::vector<ContextMenuEntry> m_viewItems;
    std::vector<ContextMenuEntry> m_objectItems;
    std::vector<SinkEntry> m_sinks;
    ActivateRequest m_fnActivate;
};

} // namespace gyro::host
