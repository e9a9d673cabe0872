/*
 * Gathers what navigation modes register and answers commands for an inactive one. Registrations
 * are kept in the order they came, without duplicates, and ContextItems sorts and tidies a copy
 * when a menu is wanted. Commands go through InactiveMode's rules to the ViewState or to the
 * activation callback.
 */
#include "NavManager.h"

#include "InactiveMode.h"
#include "platform/win/Input.h"

#include <algorithm>
#include <array>
#include <new>

namespace gyro::host {

ComPtr<NavManager> NavManager::Create(std::shared_ptr<ViewState> pState) {
    auto* pObject = new (std::nothrow) NavManager(std::move(pState));
    return pObject ? ComPtr<NavManager>(pObject) : nullptr;
}

std::span<const InterfaceEntry<NavManager>> NavManager::Interfaces() {
    static constexpr std::array<InterfaceEntry<NavManager>, 2> kTable = {
        EntryFor<IUnknown, NavManager>(),
        EntryFor<INavManager, NavManager>(),
    };
    return kTable;
}

HRESULT NavManager::AddModeMenu(CLSID clsid, UINT menuId) {
    auto same = [&](const ModeMenuEntry& e) { return e.clsid == clsid && e.uMenuId == menuId; };
    if (std::none_of(m_modeMenus.begin(), m_modeMenus.end(), same))
        m_modeMenus.push_back({clsid, menuId});
    return S_OK;
}

HRESULT NavManager::AddViewMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) {
    return AddItem(m_viewItems, clsid, text, commandId, position);
}

HRESULT NavManager::AddObjectMenuItem(CLSID clsid, LPCSTR text, UINT commandId, INT position) {
    return AddItem(m_objectItems, clsid, text, commandId, position);
}

HRESULT NavManager::AddItem(std::vector<ContextMenuEntry>& items, CLSID clsid, LPCSTR text,
                            UINT commandId, INT position) {
    if (!text)
        return E_INVALIDARG;
    // A separator drops its text, so two that differ only in ignored text compare equal and are
    // kept once.
    ContextMenuEntry entry{clsid, commandId ? text : "", commandId, position};
    // A mode attached again registers its items again; each is kept once.
    if (std::find(items.begin(), items.end(), entry) == items.end())
        items.push_back(std::move(entry));
    return S_OK;
}

std::vector<ContextMenuEntry> NavManager::ContextItems(ContextMenuKind kind) const {
    std::vector<ContextMenuEntry> sorted =
        kind == ContextMenuKind::View ? m_viewItems : m_objectItems;
    // The sort is stable, so items with equal positions stay in registration order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.iPosition < b.iPosition; });
    std::vector<ContextMenuEntry> shown;
    for (const ContextMenuEntry& entry : sorted) {
        // A separator is kept only after a real item. Separator, A, separator, separator, B,
        // separator becomes A, separator, B, separator here, and the check after the loop removes
        // the last one.
        bool bAfterItem = !shown.empty() && !shown.back().IsSeparator();
        if (!entry.IsSeparator() || bAfterItem)
            shown.push_back(entry);
    }
    if (!shown.empty() && shown.back().IsSeparator())
        shown.pop_back();
    return shown;
}

HRESULT NavManager::RegisterEventsSink(ULONG hView, INavEventsSink* pSink) {
    if (!pSink)
        return E_INVALIDARG;
    // A view has at most one sink, so registering again replaces the earlier one.
    for (SinkEntry& entry : m_sinks) {
        if (entry.hView == hView) {
            entry.pSink = ComPtr<INavEventsSink>(pSink);
            return S_OK;
        }
    }
    m_sinks.push_back({hView, ComPtr<INavEventsSink>(pSink)});
    return S_OK;
}

// The pointer is borrowed: a caller that keeps it past a replacement or ReleaseSinks needs a
// reference of its own.
INavEventsSink* NavManager::EventsSink(ULONG hView) const {
    for (const SinkEntry& entry : m_sinks)
        if (entry.hView == hView)
            return entry.pSink.Get();
    return nullptr;
}

HRESULT NavManager::GetModifierKeys(INT* pKeys) {
    if (!pKeys)
        return E_INVALIDARG;
    INT iKeys = 0;
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    if (GetKeyState(VK_SHIFT) < 0)
        iKeys |= NAVKEY_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        iKeys |= NAVKEY_CONTROL;
    *pKeys = iKeys;
    return S_OK;
}

// pUIFlags is read as well as written, so the caller must fill it first. The view makes no
// difference to the answer.
HRESULT NavManager::UpdateUIForView(INT menuId, INT* pUIFlags, ULONG hView) {
    if (!pUIFlags)
        return E_INVALIDARG;
    *pUIFlags = InactiveUIFlags(static_cast<UINT>(menuId), *pUIFlags);
    return S_OK;
}

HRESULT NavManager::UICommandForView(UINT menuId, ULONG hView) {
    switch (InactiveCommandAction(menuId)) {
    case InactiveAction::FitAll:
        m_pState->FitAll();
        break;
    case InactiveAction::ActivateMode:
        // Without a callback the command is dropped, and the call still returns S_OK.
        if (m_fnActivate)
            m_fnActivate(menuId, hView);
        break;
    case InactiveAction::None:
        break;
    }
    return S_OK;
}

} // namespace gyro::host
