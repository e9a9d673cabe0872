/*
 * Builds a small modal box from a template in memory and reduces its outcome to one button id. The
 * caller's bYesNo decides which buttons exist, and PromptProc works out the kind of box from them,
 * so no state is passed to it.
 */
#include "FileDialogPrompt.h"

#include "ControlDefs.h"
#include "Dialog.h"
#include "FileDialog.h"
#include "Window.h"

namespace gyro::win {

namespace {

INT_PTR PromptProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) {
    if (uMsg == WM_INITDIALOG)
        return TRUE;
    if (uMsg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    INT iId = LOWORD(wParam);
    bool bYesNo = GetDlgItem(hDlg, IDYES) != HWND();
    // Escape and closing arrive as IDCANCEL, which neither kind of box has as a button, so it is
    // mapped to the answer that agrees to nothing.
    if (iId == IDCANCEL)
        iId = bYesNo ? IDNO : IDOK;
    if (iId == IDOK || iId == IDYES || iId == IDNO)
        EndDialog(hDlg, iId);
    return TRUE;
}

DialogItemTemplate Button(const char* pszText, INT iId, DWORD dwKind, SHORT x) {
    return DialogItemTemplate{
        WC_BUTTON, pszText, iId, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwKind, 0, x, 52, 50, 14};
}

} // namespace

INT FileDialogPrompt(HWND hOwner, const std::string& strTitle, const std::string& strText,
                     bool bYesNo) {
    DialogTemplate dlg;
    dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER;
    dlg.cx = 240;
    dlg.cy = 74;
    dlg.caption = strTitle;
    // SS_NOPREFIX keeps an '&' in a file name visible instead of turning it into an underline.
    dlg.items.push_back(DialogItemTemplate{WC_STATIC, strText, kFileDialogPromptText,
                                           WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 10, 10,
                                           220, 36});
    if (bYesNo) {
        // Yes spans 122 to 172 and No 180 to 230, leaving 10 units to the box's edge at 240.
        dlg.items.push_back(Button("&Yes", IDYES, BS_DEFPUSHBUTTON | WS_GROUP, 122));
        dlg.items.push_back(Button("&No", IDNO, BS_PUSHBUTTON, 180));
    } else {
        dlg.items.push_back(Button("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 180));
    }
    INT_PTR iResult = DialogBoxIndirectParamA(HINSTANCE(), &dlg, hOwner, PromptProc, 0);
    if (iResult == IDYES || iResult == IDNO || iResult == IDOK)
        return static_cast<INT>(iResult);
    // Reached when the box could not be run; a question then counts as No, so no file is replaced
    // unasked.
    return bYesNo ? IDNO : IDOK;
}

} // namespace gyro::win
