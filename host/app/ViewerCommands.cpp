// The viewer's menus, toolbar, keyboard shortcuts and commands.
#include "AppCommands.h"
#include "Shortcuts.h"
#include "Viewer.h"
#include "platform/module/Resources.h"

namespace gyro::app {

namespace {

struct MenuItem {
    UINT uId; // 0: separator
    LPCSTR pszText;
    LPCSTR pszPrompt;
};

constexpr MenuItem kFileMenu[] = {
    {ID_APP_OPEN, "&Open...", "Open a model file"},
    {0, nullptr, nullptr},
    {ID_APP_SAVE_SESSION, "Save &Session...", "Save the camera and the navigation settings"},
    {ID_APP_RESTORE_SESSION, "&Restore Session...", "Restore a saved session"},
    {0, nullptr, nullptr},
    {ID_APP_SCREENSHOT, "Save Scree&nshot...", "Save the 3D view as a PNG image"},
    {0, nullptr, nullptr},
    {ID_APP_EXIT, "E&xit", "Close the viewer"},
};

constexpr MenuItem kViewMenu[] = {
    {ID_FIT_ALL, "Fit &All", nullptr},
    {ID_APP_PICK_CENTER, "Pick Rotation &Center", "Click the point to rotate about"},
    {0, nullptr, nullptr},
    {ID_APP_EDGES, "&Edges", "Draw the edges of the triangles"},
    {0, nullptr, nullptr},
    {ID_APP_LAYOUT_MODE, "&Layout Mode",
     "Show the view as in a layout (Zoom Area and Seek are off)"},
    {ID_APP_IMMERSIVE_MODE, "&Immersive Mode",
     "Show the view immersively (Zoom Area and Seek are off)"},
    {0, nullptr, nullptr},
    {ID_APP_KEEP_CAMERA, "&Keep Camera on Open", "Open models without moving the camera"},
};

// The mode's string for the id of its context-menu Seek is no prompt (it has no tooltip
// part), so the viewer says what the item does itself.
constexpr MenuItem kContextMenu[] = {
    {ID_SEEK_CONTEXT, nullptr, "Seek to the clicked point"},
};

// The commands that wait for a click or a drag in the view (the navigation mode's Seek
// and Zoom Area, the viewer's centre pick) and what that click or drag will do.
struct Wait {
    UINT uNavMode;
    UINT uCommand;
    LPCSTR pszPrompt;
};

constexpr Wait kWaits[] = {
    {NAV_SEEK, ID_SEEK, "Click a point of the model to seek to it"},
    {NAV_ZOOMAREA, ID_ZOOM_AREA, "Drag a rectangle to zoom into"},
    {NAV_CENTER, ID_APP_PICK_CENTER, "Click a point of the model to rotate about it"},
};

HMENU MakePopup(std::span<const MenuItem> items) {
    HMENU hMenu = CreatePopupMenu();
    for (const MenuItem& item : items)
        AppendMenuA(hMenu, item.uId ? MF_STRING : MF_SEPARATOR, item.uId,
                    item.uId ? MenuTextWithShortcut(item.pszText, item.uId).c_str() : nullptr);
    return hMenu;
}

// The mode's menu resource names no keys: the viewer adds the ones it gives the items.
void AddShortcutTexts(HMENU hMenu) {
    for (INT i = 0; i < GetMenuItemCount(hMenu); ++i) {
        UINT uId = GetMenuItemID(hMenu, i);
        auto uPosition = static_cast<UINT>(i);
        char szText[256] = {};
        GetMenuStringA(hMenu, uPosition, szText, sizeof(szText), MF_BYPOSITION);
        std::string strText = MenuTextWithShortcut(szText, uId);
        if (strText == szText)
            continue;
        UINT uFlags =
            GetMenuState(hMenu, uPosition, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        DeleteMenu(hMenu, uPosition, MF_BYPOSITION);
        InsertMenuA(hMenu, uPosition, MF_BYPOSITION | MF_STRING | uFlags, uId, strText.c_str());
    }
}

LPCSTR PromptIn(std::span<const MenuItem> menu, UINT uId) {
    for (const MenuItem& item : menu)
        if (item.uId == uId && item.pszPrompt)
            return item.pszPrompt;
    return nullptr;
}

LPCSTR AppPrompt(UINT uId) {
    LPCSTR pszPrompt = PromptIn(kFileMenu, uId);
    return pszPrompt ? pszPrompt : PromptIn(kViewMenu, uId);
}

const Wait* WaitOf(const NavigationView& nav) {
    if (!nav.IsActive())
        return nullptr;
    for (const Wait& wait : kWaits)
        if (wait.uNavMode == nav.NavMode())
            return &wait;
    return nullptr;
}

} // namespace

void Viewer::BuildMenus() {
    HMENU hBar = CreateMenu();
    AppendMenuA(hBar, MF_POPUP, MakePopup(kFileMenu).value, "&File");
    AppendMenuA(hBar, MF_POPUP, MakePopup(kViewMenu).value, "&View");
    // The mode's own menu, from its resource module, with the mode itself on top.
    HINSTANCE hResources = m_pNav->ResourceModule();
    for (const host::ModeMenuEntry& entry : m_pNav->Manager().ModeMenus()) {
        HMENU hLoaded = LoadMenuA(hResources, entry.uMenuId);
        if (!hLoaded)
            continue;
        for (INT i = GetMenuItemCount(hLoaded) - 1; i >= 0; --i) {
            HMENU hPopup = GetSubMenu(hLoaded, i);
            char szText[256] = {};
            GetMenuStringA(hLoaded, static_cast<UINT>(i), szText, sizeof(szText), MF_BYPOSITION);
            if (!hPopup)
                continue;
            RemoveMenu(hLoaded, static_cast<UINT>(i), MF_BYPOSITION);
            InsertMenuA(hPopup, 0, MF_BYPOSITION | MF_STRING, ID_EXAMINE_MODE,
                        m_pNav->ModeMenuText().c_str());
            AddShortcutTexts(hPopup);
            InsertMenuA(hBar, 2, MF_BYPOSITION | MF_POPUP, hPopup.value, szText);
        }
        DestroyMenu(hLoaded);
    }
    SetMenu(Frame(), hBar);
    DrawMenuBar(Frame());
}

void Viewer::BuildToolbar() {
    UINT uToolbarId = 0;
    std::vector<UINT> buttons;
    if (!m_pNav->ToolbarData(&uToolbarId, &buttons) ||
        !ToolbarAddButtons(Toolbar(), m_pNav->ResourceModule(), uToolbarId))
        Say("The navigation mode's toolbar could not be loaded (error " +
            std::to_string(GetLastError()) + ")");
    m_pWindow->Layout();
    UpdateToolbar();
}

void Viewer::UpdateToolbar() {
    ToolbarUpdateButtons(Toolbar());
}

Viewer::ItemState Viewer::StateOf(UINT uId) const {
    switch (uId) {
    case ID_APP_EDGES:
        return {true, m_bEdges};
    case ID_APP_LAYOUT_MODE:
        return {true, m_pState->IsLayoutMode()};
    case ID_APP_IMMERSIVE_MODE:
        return {true, m_pState->IsImmersiveMode()};
    case ID_APP_KEEP_CAMERA:
        return {true, m_bKeepCamera};
    case ID_APP_PICK_CENTER:
        return {m_pNav->IsActive(), m_pNav->NavMode() == NAV_CENTER};
    case ID_EXAMINE_MODE:
        return {true, m_pNav->IsActive()};
    default:
        break;
    }
    if (IsAppCommand(uId))
        return {};
    INT iFlags = m_pNav->UpdateUI(uId);
    return {(iFlags & UIF_ENABLED) != 0, (iFlags & UIF_CHECKED) != 0};
}

void Viewer::OnInitMenuPopup(HMENU hMenu) {
    for (INT i = 0; i < GetMenuItemCount(hMenu); ++i) {
        UINT uId = GetMenuItemID(hMenu, i);
        if (uId == 0 || uId == 0xFFFFFFFFu)
            continue;
        ItemState state = StateOf(uId);
        EnableMenuItem(hMenu, uId, MF_BYCOMMAND | (state.bEnabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(hMenu, uId, MF_BYCOMMAND | (state.bChecked ? MF_CHECKED : MF_UNCHECKED));
    }
}

UINT Viewer::ToolbarButtonState(UINT uId, UINT uState) {
    if (!m_pNav)
        return uState;
    ItemState state = StateOf(uId);
    uState &= ~(TBSTATE_ENABLED | TBSTATE_CHECKED);
    return uState | (state.bEnabled ? TBSTATE_ENABLED : 0) | (state.bChecked ? TBSTATE_CHECKED : 0);
}

// The mode's string of a command is its prompt only in the form "prompt\ntooltip"; under
// some ids the mode keeps other text (a caption, a menu text).
std::string Viewer::PromptOf(UINT uId) const {
    if (LPCSTR pszPrompt = AppPrompt(uId))
        return pszPrompt;
    std::string strText;
    std::size_t uBreak = std::string::npos;
    if (LoadStringResource(m_pNav->ResourceModule(), uId, &strText))
        uBreak = strText.find('\n');
    if (uBreak != std::string::npos)
        return strText.substr(0, uBreak);
    LPCSTR pszPrompt = PromptIn(kContextMenu, uId);
    return pszPrompt ? pszPrompt : "";
}

void Viewer::OnMenuSelect(UINT uId, UINT uFlags) {
    if (uFlags == 0xFFFF || uId == 0 || (uFlags & MF_POPUP)) {
        StatusBarSetPrompt(StatusBar(), nullptr);
        return;
    }
    std::string strPrompt = PromptOf(uId);
    StatusBarSetPrompt(StatusBar(), strPrompt.empty() ? nullptr : strPrompt.c_str());
}

void Viewer::OnCommand(UINT uId) {
    if (!m_pNav)
        return;
    ForgetOldError();
    if (IsAppCommand(uId))
        RunAppCommand(uId);
    else if (uId == ID_EXAMINE_MODE)
        ToggleExamine();
    else
        m_pNav->Command(uId);
    ForgetCenterPickIfModeChanged();
    UpdateToolbar();
    ShowWait();
}

void Viewer::RunAppCommand(UINT uId) {
    switch (uId) {
    case ID_APP_OPEN:
        return AskAndOpen();
    case ID_APP_SAVE_SESSION:
        return AskAndSaveSession();
    case ID_APP_RESTORE_SESSION:
        return AskAndRestoreSession();
    case ID_APP_SCREENSHOT:
        return AskAndSaveScreenshot();
    case ID_APP_EXIT:
        return OnClose();
    case ID_APP_EDGES:
        m_bEdges = !m_bEdges;
        return RequestFrame();
    case ID_APP_LAYOUT_MODE:
        return m_pState->SetLayoutMode(!m_pState->IsLayoutMode());
    case ID_APP_IMMERSIVE_MODE:
        return m_pState->SetImmersiveMode(!m_pState->IsImmersiveMode());
    case ID_APP_KEEP_CAMERA:
        m_bKeepCamera = !m_bKeepCamera;
        return;
    case ID_APP_PICK_CENTER:
        return PickRotationCenter();
    default:
        return;
    }
}

void Viewer::ToggleExamine() {
    m_pNav->SetActive(!m_pNav->IsActive());
    m_pWindow->SetStatusText(m_pNav->IsActive() ? m_pNav->ModeMenuText() + " navigation"
                                                : "No navigation mode");
}

// The mode has no command of its own for the centre pick: the viewer sets the mode and
// puts the previous one back once the click has been made. Given again while the pick
// waits, it ends the wait, as the mode's Seek and Zoom Area do; it ends their waits too,
// so that the click is followed by the mode from before them.
void Viewer::PickRotationCenter() {
    if (!m_pNav->IsActive())
        return;
    if (m_pNav->NavMode() == NAV_CENTER) {
        m_pNav->SetNavMode(m_modeBeforeCenterPick.value_or(NAV_ROTATE));
        m_modeBeforeCenterPick.reset();
        return;
    }
    if (UINT uWaiting = WaitingCommand())
        m_pNav->Command(uWaiting);
    m_modeBeforeCenterPick = m_pNav->NavMode();
    m_pNav->SetNavMode(NAV_CENTER);
}

void Viewer::RestoreModeAfterCenterPick() {
    if (!m_modeBeforeCenterPick || m_pNav->NavMode() == NAV_CENTER)
        return;
    UINT uMode = *m_modeBeforeCenterPick;
    m_modeBeforeCenterPick.reset();
    m_pNav->SetNavMode(uMode);
}

// A mode chosen while the pick waits replaces it, and the mode from before it.
void Viewer::ForgetCenterPickIfModeChanged() {
    if (m_pNav->NavMode() != NAV_CENTER)
        m_modeBeforeCenterPick.reset();
}

// A command of the inactive mode the viewer cannot do itself: the mode becomes active
// and does it.
void Viewer::RunInactiveCommand(UINT uId) {
    if (!m_pNav->IsActive())
        ToggleExamine();
    if (uId != ID_EXAMINE_MODE)
        m_pNav->Command(uId);
    ForgetCenterPickIfModeChanged();
    UpdateToolbar();
    ShowWait();
}

// The command that waits for a click or a drag in the view, 0 when none does.
UINT Viewer::WaitingCommand() const {
    const Wait* pWait = WaitOf(*m_pNav);
    return pWait ? pWait->uCommand : 0;
}

// The status bar says what the click or drag will do while a command waits for it, and
// stops saying so when the wait ends; a message that came after it is left alone.
void Viewer::ShowWait() {
    const Wait* pWait = WaitOf(*m_pNav);
    std::string strWait = pWait ? pWait->pszPrompt : "";
    std::string strShown = StatusText();
    bool bIdle = strShown == kReady || strShown == m_strWaitShown;
    if (!strWait.empty() && strShown != strWait && (strWait != m_strWaitShown || bIdle))
        m_pWindow->SetStatusText(strWait);
    else if (strWait.empty() && !m_strWaitShown.empty() && strShown == m_strWaitShown)
        m_pWindow->SetStatusText(kReady);
    m_strWaitShown = strWait;
}

// Escape ends a wait for a click as the menu would, by giving its command again.
bool Viewer::HandleShortcut(WPARAM wVirtualKey) {
    UINT uCommand = ShortcutCommand(static_cast<UINT>(wVirtualKey), GetKeyState(VK_SHIFT) < 0,
                                    GetKeyState(VK_CONTROL) < 0);
    if (!uCommand && wVirtualKey == VK_ESCAPE)
        uCommand = WaitingCommand();
    if (!uCommand || !StateOf(uCommand).bEnabled)
        return false;
    // Through the frame's queue, as a menu choice would come.
    PostMessageA(Frame(), WM_COMMAND, MAKEWPARAM(static_cast<INT>(uCommand), 0), 0);
    return true;
}

} // namespace gyro::app
