// The mode's entries in the host's menus, its toolbar and its command id.
#include "navigation/ComponentModule.h"
#include "navigation/Gyrospect.h"
#include "platform/module/Module.h"
#include "ui/Commands.h"

#include <algorithm>

namespace {

// The buffer is zeroed before the constructor body runs, so a failed load leaves an empty text. A
// longer string is cut to 255 characters and a terminator.
struct ResourceString {
    explicit ResourceString(UINT uId) { LoadStringA(ResourceModuleHandle(), uId, szText, kSize); }
    static constexpr INT kSize = 256;
    char szText[kSize] = {};
};

} // namespace

void Gyrospect::RegisterMenus() {
    ResourceString fitAll(IDS_FIT_ALL_ITEM);
    ResourceString seek(IDS_SEEK_ITEM);
    m_pNavManager->AddModeMenu(CLSID_Gyrospect, IDR_NAVIGATION_MENU);
    m_pNavManager->AddViewMenuItem(CLSID_Gyrospect, fitAll.szText, ID_FIT_ALL, 0);
    m_pNavManager->AddViewMenuItem(CLSID_Gyrospect, "", 0, 1);
    m_pNavManager->AddObjectMenuItem(CLSID_Gyrospect, fitAll.szText, ID_FIT_ALL, 2);
    m_pNavManager->AddObjectMenuItem(CLSID_Gyrospect, "", 0, 3);
    // Uses ID_SEEK_CONTEXT, which seeks at once to the stored point, whereas the toolbar's ID_SEEK
    // switches the seek mode on or off.
    m_pNavManager->AddObjectMenuItem(CLSID_Gyrospect, seek.szText, ID_SEEK_CONTEXT, 9);
}

// The caller's buffer must have room for 64 characters; a longer text is cut to 63 and the
// terminator.
HRESULT Gyrospect::GetNavigationModeMenuItem(LPSTR szMenuItem) {
    if (!szMenuItem)
        return E_INVALIDARG;
    LoadStringA(ResourceModuleHandle(), IDS_MODE_MENU_ITEM, szMenuItem, kMenuItemTextLimit);
    return S_OK;
}

// The separator's 0 counts as an entry, so the count is 6 and pButtonIDs must have room for six
// ids. Nothing is written unless all three pointers are given.
HRESULT Gyrospect::GetToolbarData(UINT* pTBarID, UINT* pNumButtons, UINT* pButtonIDs) {
    if (!pTBarID || !pNumButtons || !pButtonIDs)
        return E_INVALIDARG;
    *pTBarID = IDR_NAVIGATION_TOOLBAR;
    *pNumButtons = static_cast<UINT>(std::size(kToolbarButtons));
    std::copy(std::begin(kToolbarButtons), std::end(kToolbarButtons), pButtonIDs);
    return S_OK;
}

HRESULT Gyrospect::GetModeCommandId(UINT* pCommandId) {
    if (!pCommandId)
        return E_INVALIDARG;
    *pCommandId = ID_EXAMINE_MODE;
    return S_OK;
}

HRESULT Gyrospect::GetInProcResourceHandle(ULONG* hInst) {
    if (!hInst)
        return E_INVALIDARG;
    *hInst = ResourceModuleHandle().value;
    return S_OK;
}

HRESULT Gyrospect::GetExecutablePath(LPSTR Path, ULONG Size) {
    return S_OK;
}
