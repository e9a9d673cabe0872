/*
 * Shows an error box or a modal progress dialog and gives the focus back afterwards. ShowProgress
 * bundles pointers to the caller's fraction, cancel flag and done function into a ProgressWork on
 * its stack; ProgressProc keeps its address in the dialog and reads it on each timer tick. The
 * dialog never stops the work itself: it sets the flag and closes once the done function returns
 * true.
 */
#include "Popups.h"

#include "platform/gfx/Gdi.h"

#include <algorithm>

namespace gyro::app {

namespace {

constexpr INT kProgressPrompt = 100;
constexpr INT kProgressBar = 101;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;
// The bar's range, in thousandths; it must fit the 16 bits MAKELPARAM gives it.
constexpr WORD kProgressSteps = 1000;

// Borrows everything but the prompt, so it is valid only while ShowProgress is running.
struct ProgressWork {
    std::string strPrompt;
    const std::atomic<double>* pFraction = nullptr;
    std::atomic<bool>* pCancel = nullptr;
    const std::function<bool()>* pfnDone = nullptr;
};

DialogItemTemplate Item(const char* pszClass, const char* pszText, INT iId, DWORD dwStyle,
                        RECT rc) {
    DialogItemTemplate item;
    item.className = pszClass;
    item.text = pszText;
    item.id = iId;
    item.style = WS_CHILD | WS_VISIBLE | dwStyle;
    item.x = static_cast<SHORT>(rc.left);
    item.y = static_cast<SHORT>(rc.top);
    item.cx = static_cast<SHORT>(rc.right - rc.left);
    item.cy = static_cast<SHORT>(rc.bottom - rc.top);
    return item;
}

// In dialog units: a prompt of two lines, the bar below it, Cancel at the bottom right.
const DialogTemplate& ProgressTemplate() {
    // Built on the first call and kept, so the reference returned stays valid for later dialogs.
    static const DialogTemplate dlg = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
        t.cx = 260;
        t.cy = 66;
        t.caption = "Gyroview";
        t.items = {
            Item(WC_STATIC, "", kProgressPrompt, SS_LEFT | SS_NOPREFIX, {7, 7, 253, 25}),
            Item(PROGRESS_CLASS, "", kProgressBar, 0, {7, 29, 253, 39}),
            Item(WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                 {203, 46, 253, 60}),
        };
        return t;
    }();
    return dlg;
}

// Returns null for messages that come before WM_INITDIALOG.
ProgressWork* WorkOf(HWND hDlg) {
    return reinterpret_cast<ProgressWork*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

void ShowFraction(HWND hDlg, const ProgressWork& work) {
    // Values outside 0 to 1 are pulled to the ends, and adding 0.5 rounds to the nearest step:
    // 0.5678 gives 568.
    double fraction = std::clamp(work.pFraction->load(), 0.0, 1.0);
    SendDlgItemMessageA(hDlg, kProgressBar, PBM_SETPOS,
                        static_cast<WPARAM>(fraction * kProgressSteps + 0.5), 0);
}

// Cancel (the button, Escape, closing) asks the work to stop; the dialog stays until it
// has, so that nothing runs on after the dialog is gone.
INT_PTR ProgressProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    ProgressWork* pWork = WorkOf(hDlg);
    switch (uMsg) {
    case WM_INITDIALOG:
        pWork = reinterpret_cast<ProgressWork*>(lParam);
        SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        SetDlgItemTextA(hDlg, kProgressPrompt, pWork->strPrompt.c_str());
        SendDlgItemMessageA(hDlg, kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, kProgressSteps));
        // Puts the bar right at once instead of at the first tick, 50 ms later.
        ShowFraction(hDlg, *pWork);
        SetTimer(hDlg, kPollTimer, kPollMs, nullptr);
        return TRUE;
    case WM_TIMER:
        // Done is tested before the bar is moved, so the last tick closes the dialog without
        // another update.
        if (pWork && wParam == kPollTimer && (*pWork->pfnDone)())
            EndDialog(hDlg, IDOK);
        else if (pWork)
            ShowFraction(hDlg, *pWork);
        return TRUE;
    case WM_COMMAND:
        // Repeated cancels find the flag already true and leave the prompt alone.
        if (pWork && LOWORD(wParam) == IDCANCEL && !pWork->pCancel->exchange(true))
            SetDlgItemTextA(hDlg, kProgressPrompt, "Cancelling...");
        return TRUE;
    case WM_DESTROY:
        KillTimer(hDlg, kPollTimer);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// The focus goes back to where it was once a box over the window has gone.
class FocusKeeper {
public:
    FocusKeeper() : m_hFocus(GetFocus()) {}
    ~FocusKeeper() {
        if (IsWindow(m_hFocus))
            SetFocus(m_hFocus);
    }
    // A copy would set the focus a second time when it is destroyed.
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    HWND m_hFocus;
};

void ShowMessage(HWND hOwner, const std::string& strMessage) {
    // Declared before the box so that its destructor runs after the box has closed.
    FocusKeeper focus;
    MessageBoxA(hOwner, strMessage.c_str(), "Gyroview", MB_OK | MB_ICONERROR);
}

void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone) {
    ProgressWork work{strPrompt, &fraction, &bCancel, &fnDone};
    // Asked first, so finished work opens no dialog.
    if (!fnDone()) {
        FocusKeeper focus;
        DialogBoxIndirectParamA(HINSTANCE(), &ProgressTemplate(), hOwner, ProgressProc,
                                reinterpret_cast<LPARAM>(&work));
    }
    // The viewer is closing while the work runs: it is asked to stop.
    if (!fnDone())
        bCancel.store(true);
}

} // namespace gyro::app
