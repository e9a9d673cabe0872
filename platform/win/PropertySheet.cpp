// PropertySheet: the sheet's dialog procedure, which owns the sheet's state, and the
// modal loop that passes each message through PSM_ISDIALOGMESSAGE.
#include "PropertySheet.h"

#include "DialogState.h"
#include "Input.h"
#include "MessageLoop.h"
#include "PropertySheetState.h"
#include "Window.h"
#include "WindowSystem.h"

#include <memory>

using namespace gyro::win;

namespace {

// The window owns its state from WM_INITDIALOG on. A handler may destroy the sheet;
// the state goes once the outermost message of the sheet has returned.
struct SheetHolder {
    std::unique_ptr<PropertySheetState> pState;
    INT iDepth = 0;
    bool bGone = false;
};

SheetHolder* HolderOf(HWND hSheet) {
    return reinterpret_cast<SheetHolder*>(GetWindowLongPtrA(hSheet, DWLP_USER));
}

INT_PTR SheetProc(HWND hSheet, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_INITDIALOG && lParam && !HolderOf(hSheet)) {
        auto* pOwner = reinterpret_cast<std::unique_ptr<SheetHolder>*>(lParam);
        SetWindowLongPtrA(hSheet, DWLP_USER, reinterpret_cast<LONG_PTR>(pOwner->release()));
    }
    SheetHolder* pHolder = HolderOf(hSheet);
    if (!pHolder)
        return FALSE;
    ++pHolder->iDepth;
    std::optional<LRESULT> answer = pHolder->pState->OnMessage(hSheet, uMsg, wParam, lParam);
    if (uMsg == WM_NCDESTROY) {
        pHolder->bGone = true;
        SetWindowLongPtrA(hSheet, DWLP_USER, 0);
    }
    if (--pHolder->iDepth == 0 && pHolder->bGone)
        delete pHolder;
    if (!answer)
        return FALSE;
    if (uMsg == WM_INITDIALOG)
        return static_cast<INT_PTR>(*answer);
    SetWindowLongPtrA(hSheet, DWLP_MSGRESULT, *answer);
    return TRUE;
}

} // namespace

INT_PTR PropertySheetA(const PROPSHEETHEADERA* pHeader) {
    bool bModeless = pHeader && (pHeader->dwFlags & PSH_MODELESS);
    INT_PTR failed = bModeless ? 0 : -1;
    if (!pHeader || !pHeader->ppsp || pHeader->nPages == 0)
        return failed;
    auto pHolder = std::make_unique<SheetHolder>();
    pHolder->pState = std::make_unique<PropertySheetState>(*pHeader);
    if (!pHolder->pState->Loaded())
        return failed;
    DialogTemplate sheet = pHolder->pState->SheetTemplate();
    HWND hSheet =
        CreateDialogFromTemplate(pHeader->hInstance, &sheet, pHeader->hwndParent, SheetProc,
                                 reinterpret_cast<LPARAM>(&pHolder), !bModeless);
    if (!hSheet || !DialogOf(hSheet))
        return failed;
    if (!bModeless)
        return RunModalDialog(hSheet, PropSheet_IsDialogMessage);
    ShowWindow(hSheet, SW_SHOWNORMAL);
    return IsWindow(hSheet) ? static_cast<INT_PTR>(hSheet.value) : 0;
}
