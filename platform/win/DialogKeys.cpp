// IsDialogMessage: the keyboard of a dialog - Tab, arrows, Enter, Escape, mnemonics.
#include "DialogState.h"

#include "Input.h"
#include "MessageLoop.h"
#include "Window.h"

#include <cctype>
#include <string>

using namespace gyro::win;

namespace {

bool IsKeyMessage(UINT uMsg) {
    return uMsg == WM_KEYDOWN || uMsg == WM_CHAR || uMsg == WM_SYSCHAR;
}

// The receiving window gets the message itself in lParam, so its answer can depend on the key.
LRESULT DialogCode(const MSG& msg) {
    return SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                        reinterpret_cast<LPARAM>(const_cast<MSG*>(&msg)));
}

bool IsShiftDown() {
    return GetKeyState(static_cast<INT>(VK_SHIFT)) < 0;
}

// WM_COMMAND to the dialog for the button of that id, unless the button is disabled.
void PressButton(HWND hDlg, INT iId) {
    HWND hButton = GetDlgItem(hDlg, iId);
    // A missing button still sends the command, with lParam 0, so Escape reaches a dialog that has
    // no Cancel button.
    if (hButton && !IsWindowEnabled(hButton))
        return;
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED), static_cast<LPARAM>(hButton.value));
}

// Enter: the focused push button, else the default one, else IDOK.
void OnEnter(HWND hDlg, HWND hFocus, LRESULT code) {
    // A focused push button takes Enter even when disabled: nothing is clicked then, and the
    // default button is not tried.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        if (IsWindowEnabled(hFocus))
            SendMessageA(hFocus, BM_CLICK, 0, 0);
        return;
    }
    LRESULT def = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
    PressButton(hDlg, HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

void MoveInGroup(HWND hDlg, HWND hFocus, bool bPrevious) {
    HWND hNext = GetNextDlgGroupItem(hDlg, hFocus, bPrevious);
    if (!hNext || hNext == hFocus)
        return;
    SetDialogFocus(hNext);
    // Arrow keys select a radio button as they reach it; other controls just take the focus.
    if (SendMessageA(hNext, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        SendMessageA(hNext, BM_CLICK, 0, 0);
}

// True means the key is used up: IsDialogMessageA then skips TranslateMessage, so no WM_CHAR
// follows from it. False leaves the key to the control. Tab and the arrows are used up even when
// there is nowhere to move.
bool OnKeyDown(HWND hDlg, const MSG& msg, LRESULT code) {
    HWND hFocus = GetFocus();
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        if (HWND hNext = GetNextDlgTabItem(hDlg, hFocus, IsShiftDown()))
            SetDialogFocus(hNext);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        MoveInGroup(hDlg, hFocus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            return false;
        OnEnter(hDlg, hFocus, code);
        return true;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS)
            return false;
        PressButton(hDlg, IDCANCEL);
        return true;
    default:
        return false;
    }
}

// The character after the single '&' of the text (lower case), 0 for none.
char MnemonicOf(const std::string& strText) {
    for (std::size_t i = 0; i + 1 < strText.size(); ++i) {
        if (strText[i] != '&')
            continue;
        // A doubled '&' is a literal one and the pair is skipped: "Save && E&xit" gives 'x'. A '&'
        // at the very end names no character.
        if (strText[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(strText[i + 1])));
        ++i;
    }
    return 0;
}

bool HasMnemonic(HWND hCtl, char c) {
    if (!IsWindowVisible(hCtl) || !IsWindowEnabled(hCtl))
        return false;
    LRESULT code = SendMessageA(hCtl, WM_GETDLGCODE, 0, 0);
    bool bLabel = (code & DLGC_STATIC) || (code & DLGC_BUTTON);
    auto dwStyle = static_cast<DWORD>(GetWindowLongPtrA(hCtl, GWL_STYLE));
    // SS_NOPREFIX is a static style, so the bit counts only for a control that is not also a
    // button; such a label shows its '&' literally and has no mnemonic.
    if (!bLabel || ((code & DLGC_STATIC) && (dwStyle & SS_NOPREFIX) && !(code & DLGC_BUTTON)))
        return false;
    INT cch = GetWindowTextLengthA(hCtl);
    // The extra character is room for the terminator and is cut off again before the search.
    std::string strText(static_cast<std::size_t>(cch) + 1, '\0');
    GetWindowTextA(hCtl, strText.data(), cch + 1);
    strText.resize(static_cast<std::size_t>(cch));
    return MnemonicOf(strText) == c;
}

// A label (a static or group box) hands the focus on to the next control that can take
// it; a button is clicked (a check box or radio button also takes the focus).
void ActOnMnemonic(HWND hDlg, HWND hCtl) {
    LRESULT code = SendMessageA(hCtl, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
        for (HWND h = GetWindow(hCtl, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT)) {
            bool bLabel = SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC;
            if (!bLabel && IsWindowVisible(h) && IsWindowEnabled(h)) {
                SetDialogFocus(h);
                return;
            }
        }
        (void)hDlg;
        return;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        SetDialogFocus(hCtl);
    // The focus change can run other handlers, which may destroy the control before the click.
    if (IsWindow(hCtl))
        SendMessageA(hCtl, BM_CLICK, 0, 0);
}

// Searches the controls (a sheet's page's too) after the focus, wrapping, so a repeated
// mnemonic visits each.
bool OnMnemonic(HWND hDlg, char c) {
    std::vector<HWND> controls = DialogControls(hDlg);
    std::size_t n = controls.size();
    std::size_t start = n;
    HWND hFocus = GetFocus();
    for (std::size_t i = 0; i < n; ++i)
        if (controls[i] == hFocus || (hFocus && IsChild(controls[i], hFocus)))
            start = i;
    for (std::size_t k = 1; k <= n; ++k) {
        // With 5 controls and the focus at index 3 the order is 4, 0, 1, 2, 3, so the focused
        // control is tried last.
        HWND hCtl = controls[(start + k) % (n ? n : 1)];
        if (HasMnemonic(hCtl, c)) {
            ActOnMnemonic(hDlg, hCtl);
            return true;
        }
    }
    return false;
}

bool OnCharacter(HWND hDlg, const MSG& msg, LRESULT code) {
    // Plain characters go to a control that wants them; WM_SYSCHAR skips this test, so Alt with a
    // mnemonic works from an edit control too.
    if (msg.message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))
        return false;
    // Tab, Enter and Escape act on key-down, so their WM_CHAR is swallowed here; other characters
    // outside the printable ASCII range go on to the control.
    if (msg.wParam < 0x20 || msg.wParam > 0x7E)
        return msg.message == WM_CHAR &&
               (msg.wParam == '\t' || msg.wParam == '\r' || msg.wParam == 0x1B);
    char c = static_cast<char>(std::tolower(static_cast<int>(msg.wParam)));
    return OnMnemonic(hDlg, c);
}

} // namespace

BOOL IsDialogMessageA(HWND hDlg, MSG* lpMsg) {
    if (!lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
        return FALSE;
    MSG msg = *lpMsg;
    bool bHandled = false;
    if (IsKeyMessage(msg.message)) {
        LRESULT code = DialogCode(msg);
        bHandled =
            msg.message == WM_KEYDOWN ? OnKeyDown(hDlg, msg, code) : OnCharacter(hDlg, msg, code);
    }
    // Messages not used up are sent on from here, and TRUE is returned either way, so the caller
    // must not dispatch the message again.
    if (!bHandled) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}
