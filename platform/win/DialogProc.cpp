// The dialog class and its default procedure, the placeholder of a missing control
// class, EndDialog and the modal loop of a dialog.
#include "DialogState.h"

#include "Input.h"
#include "MessageLoop.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SysColor.h"

#include <string>

namespace gyro::win {

namespace {

// Messages whose answer is the dialog procedure's own value, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT uMsg) {
    // The WM_CTLCOLOR messages have consecutive numbers, so a range test covers them; their answer
    // is a brush, which must reach the sender as it is.
    return uMsg == WM_INITDIALOG || uMsg == WM_GETDLGCODE ||
           (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC);
}

bool IsInside(HWND hDlg, HWND hWnd) {
    return hWnd && (hWnd == hDlg || IsChild(hDlg, hWnd));
}

bool IsPushButton(HWND hCtl) {
    // The control is asked for its kind, so that SetDefaultId sends BM_SETSTYLE to push buttons
    // alone and leaves the style of other controls untouched.
    LRESULT code = SendMessageA(hCtl, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetDefaultId(HWND hDlg, DialogState& state, INT iId) {
    HWND hOld = state.iDefId ? GetDlgItem(hDlg, state.iDefId) : HWND();
    HWND hNew = GetDlgItem(hDlg, iId);
    // The id is recorded even when no control has it or the control is no push button; only the
    // restyling below depends on that.
    state.iDefId = iId;
    if (hOld && hOld != hNew && IsPushButton(hOld))
        SendMessageA(hOld, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (hNew && IsPushButton(hNew))
        SendMessageA(hNew, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Activation gives the focus back to the control that had it, or to the first tab
// stop; deactivation remembers it. A SetFocus on its way into the dialog is left alone.
void OnDialogActivate(HWND hDlg, DialogState& state, WPARAM wParam) {
    HWND hFocus = GetFocus();
    // Only the low word tells the kind of activation; in Win32 the high word holds the minimized
    // state.
    if (LOWORD(wParam) == WA_INACTIVE) {
        // Focus on the dialog itself or outside it is not worth remembering, so an earlier saved
        // control stays saved.
        if (IsInside(hDlg, hFocus) && hFocus != hDlg)
            state.hFocusSaved = hFocus;
        return;
    }
    HWND hPending = Sys().input.hFocusPending;
    if ((hPending && IsInside(hDlg, hPending)) || (IsInside(hDlg, hFocus) && hFocus != hDlg))
        return;
    HWND hTarget = state.hFocusSaved;
    // The saved control may have been destroyed or moved to another parent since, hence both
    // checks before it is used.
    if (!IsWindow(hTarget) || !IsChild(hDlg, hTarget))
        hTarget = GetNextDlgTabItem(hDlg, HWND(), FALSE);
    // Without any tab stop the dialog takes the focus itself.
    if (hTarget)
        SetDialogFocus(hTarget);
    else if (hFocus != hDlg)
        SetFocus(hDlg);
}

void OnNextControl(HWND hDlg, WPARAM wParam, LPARAM lParam) {
    // A nonzero low word of lParam means wParam is the handle of the target. Otherwise wParam is a
    // direction, nonzero for the previous tab stop, counted from the present focus.
    HWND hTarget = LOWORD(lParam) ? HWND(static_cast<std::uint32_t>(wParam))
                                  : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
    if (hTarget && IsChild(hDlg, hTarget))
        SetDialogFocus(hTarget);
}

LRESULT DefaultDialogHandling(HWND hDlg, DialogState& state, UINT uMsg, WPARAM wParam,
                              LPARAM lParam) {
    switch (uMsg) {
    case WM_SETFONT:
        state.hFont = HFONT(HGDIOBJ(static_cast<std::uint32_t>(wParam)));
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(HGDIOBJ(state.hFont).value);
    case DM_GETDEFID:
        // DC_HASDEFID in the high word tells a real id from the plain 0 that means no default
        // button.
        return state.iDefId ? MAKELRESULT(state.iDefId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        SetDefaultId(hDlg, state, static_cast<INT>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL:
        OnNextControl(hDlg, wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        OnDialogActivate(hDlg, state, wParam);
        return 0;
    case WM_SETFOCUS:
        // A dialog that gets the focus passes it on to the saved control if that is still its
        // child, else to the first tab stop. With no tab stop it keeps the focus.
        if (HWND hTarget = GetNextDlgTabItem(hDlg, HWND(), FALSE))
            SetDialogFocus(IsWindow(state.hFocusSaved) && IsChild(hDlg, state.hFocusSaved)
                               ? state.hFocusSaved
                               : hTarget);
        return 0;
    // Closing becomes a click on Cancel, posted so that it runs after this message; nothing is
    // destroyed here. A disabled Cancel button blocks closing, while a dialog without one still
    // gets the command.
    case WM_CLOSE: {
        HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
        if (!hCancel || IsWindowEnabled(hCancel))
            PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         static_cast<LPARAM>(hCancel.value));
        return 0;
    }
    // The font goes with the dialog's last message, and only if the dialog owns it. Clearing the
    // flag keeps it from being deleted twice.
    case WM_NCDESTROY:
        if (state.bOwnsFont)
            DeleteObject(HGDIOBJ(state.hFont));
        state.bOwnsFont = false;
        return DefWindowProcA(hDlg, uMsg, wParam, lParam);
    default:
        return DefWindowProcA(hDlg, uMsg, wParam, lParam);
    }
}

LRESULT DialogClassProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The state is attached before the message goes on, so DefDlgProcA finds it from WM_NCCREATE
    // onwards. An object already attached is kept.
    if (uMsg == WM_NCCREATE && lParam) {
        Window* pWindow = Sys().Find(hDlg);
        if (pWindow && !pWindow->pControl)
            pWindow->pControl = std::make_unique<DialogState>(
                hDlg, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    }
    return DefDlgProcA(hDlg, uMsg, wParam, lParam);
}

// Stands in for a control whose class is not registered.
class Placeholder : public Control {
public:
    // The creation parameter is read as a C string naming the wanted class and copied, so the
    // caller's buffer need not outlive the creation.
    Placeholder(HWND hWnd, const CREATESTRUCTA& cs)
        : Control(hWnd),
          m_strClass(cs.lpCreateParams ? static_cast<const char*>(cs.lpCreateParams) : "?") {}

protected:
    void OnPaint(HDC hdc) override {
        RECT rc = ClientRect();
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        RECT rcInner = gfx::DrawEdgeLook(hdc, rc, gfx::Edge::ThinSunken);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(hdc, m_strClass.c_str(), -1, &rcInner,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    LRESULT OnGetDlgCode() override { return DLGC_STATIC; }

private:
    std::string m_strClass;
};

} // namespace

DialogState* DialogOf(HWND hWnd) {
    // The cast gives null for a window with no control object as well as for one whose object is
    // another kind of control.
    return dynamic_cast<DialogState*>(ControlObjectOf(hWnd));
}

void SetDialogFocus(HWND hCtl) {
    // Only a control that reports DLGC_HASSETSEL is sent EM_SETSEL; 0 and -1 select the whole
    // text.
    if (SendMessageA(hCtl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(hCtl, EM_SETSEL, 0, -1);
    SetFocus(hCtl);
}

WNDCLASSA DialogWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = DialogClassProc;
    // Room for the DWLP_ slots that DefDlgProcA reads and writes, the dialog procedure and its
    // message result.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    // A class background given as a system colour is its index plus one, which keeps index 0 apart
    // from no brush.
    wc.hbrBackground = COLOR_BTNFACE + 1;
    wc.lpszClassName = WC_DIALOG;
    return wc;
}

WNDCLASSA PlaceholderWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<Placeholder>;
    wc.lpszClassName = WC_CONTROL_PLACEHOLDER;
    return wc;
}

} // namespace gyro::win

using namespace gyro::win;

LRESULT DefDlgProcA(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto pfnProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    if (pfnProc) {
        // Cleared before each call, so a procedure that handles a message without setting a result
        // does not return one left from an earlier message.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        INT_PTR result = pfnProc(hDlg, uMsg, wParam, lParam);
        if (result)
            return AnswersDirectly(uMsg) ? result : GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
        // FALSE is a full answer to WM_INITDIALOG, by Win32 custom that the procedure has placed
        // the focus itself, so it must not fall through to the default handling.
        if (uMsg == WM_INITDIALOG)
            return FALSE;
    } else if (uMsg == WM_INITDIALOG) {
        return TRUE;
    }
    // Looked up only after the procedure has run, since that may have destroyed the dialog.
    DialogState* pState = DialogOf(hDlg);
    if (!pState)
        return DefWindowProcA(hDlg, uMsg, wParam, lParam);
    return DefaultDialogHandling(hDlg, *pState, uMsg, wParam, lParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
    DialogState* pState = DialogOf(hDlg);
    if (!pState)
        return FALSE;
    // Ending only leaves a mark and the result; RunDialogLoop sees it after the message being
    // handled, and RunModalDialog destroys the window. Called again before that, the later result
    // wins.
    pState->bEnded = true;
    pState->iResult = nResult;
    return TRUE;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, const DialogTemplate* pTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HWND hDlg =
        CreateDialogFromTemplate(hInstance, pTemplate, hWndParent, lpDialogFunc, dwInitParam, true);
    return hDlg ? RunModalDialog(hDlg, IsDialogMessageA) : -1;
}

// Runs messages, each offered to the filter first, until this dialog has ended or gone.
static void RunDialogLoop(HWND hDlg, BOOL (*pfnFilter)(HWND, MSG*)) {
    for (;;) {
        // The state is fetched anew on each turn, because any dispatched message may have
        // destroyed the dialog and its state.
        DialogState* pState = DialogOf(hDlg);
        if (!pState || pState->bEnded)
            return;
        MSG msg;
        if (!GetMessageA(&msg, HWND(), 0, 0)) {
            // A WM_QUIT taken here is posted again with its exit code, so that the loops further
            // out end too. The dialog has not ended then, and RunModalDialog returns -1.
            if (!Sys().bBackendStarved)
                PostQuitMessage(static_cast<INT>(msg.wParam));
            return;
        }
        if (!pfnFilter(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

INT_PTR gyro::win::RunModalDialog(HWND hDlg, BOOL (*pfnFilter)(HWND, MSG*)) {
    HWND hOwner = GetParent(hDlg);
    // Remembers whether this call disabled the owner, so an owner that was disabled before stays
    // disabled afterwards.
    bool bDisabledOwner = hOwner && IsWindowEnabled(hOwner);
    if (bDisabledOwner)
        EnableWindow(hOwner, FALSE);
    // EndDialog may have been called already during WM_INITDIALOG; such a dialog is never shown
    // and its result is returned at once.
    if (!DialogOf(hDlg)->bEnded) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        RunDialogLoop(hDlg, pfnFilter);
    }
    DialogState* pState = DialogOf(hDlg);
    INT_PTR result = pState && pState->bEnded ? pState->iResult : -1;
    // The owner is enabled before the dialog is destroyed, as a disabled window could not take
    // over the activation.
    if (bDisabledOwner)
        EnableWindow(hOwner, TRUE);
    // Activation is handed back only while the dialog still has it, so another window activated
    // meanwhile keeps it.
    if (hOwner && IsWindow(hOwner) && GetActiveWindow() == hDlg)
        SetActiveWindow(hOwner);
    DestroyWindow(hDlg);
    return result;
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, UINT uTemplateId, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogTemplate dlg;
    if (!LoadDialogTemplate(HMODULE(hInstance), uTemplateId, &dlg))
        return -1;
    return DialogBoxIndirectParamA(hInstance, &dlg, hWndParent, lpDialogFunc, dwInitParam);
}

LRESULT SendDlgItemMessageA(HWND hDlg, INT nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    return hCtl ? SendMessageA(hCtl, Msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, INT nIDDlgItem, LPCSTR lpString) {
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    return hCtl ? SetWindowTextA(hCtl, lpString) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, INT nIDDlgItem, LPSTR lpString, INT cchMax) {
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    if (!hCtl) {
        // A missing control leaves an empty string in the buffer, so a caller that ignores the
        // count does not read old contents.
        if (lpString && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(hCtl, lpString, cchMax));
}
