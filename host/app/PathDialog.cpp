/*
 * Asks the user for a line of text in a window that paints and edits itself, and shows messages
 * and the progress of running work. AskForPath keeps a DialogState on its stack, RunDialog hands
 * its address to the new window, and DialogProc's handlers draw and edit it there until the modal
 * loop ends with kOk or kCancel. ShowProgress works the same way with a ProgressWork, which a
 * timer in ProgressProc polls. The work shares only its fraction, its cancel flag and the done
 * function with the dialog.
 */
#include "PathDialog.h"

#include "platform/gfx/Gdi.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace gyro::app {

namespace {

constexpr INT kWidth = 460;
constexpr INT kHeight = 118;
constexpr INT kMargin = 10;
constexpr INT kButtonWidth = 80;
constexpr INT kButtonHeight = 24;
// Each value both picks a button in ButtonRect and serves as the result that ends the modal loop.
constexpr INT kOk = 1;
constexpr INT kCancel = 2;

// The window holds only a pointer to this, so it must outlive the window; RunDialog destroys the
// window before it returns.
struct DialogState {
    std::string strPrompt;
    // UTF-8, edited in place. Cancel does not restore the initial text; AskForPath simply drops
    // it.
    std::string strText;
};

RECT EditRect() {
    return {kMargin, 34, kWidth - kMargin, 58};
}

// Counted from the bottom right corner. Cancel spans x 370 to 450; OK sits one margin to its left,
// 280 to 360; both span y 84 to 108. Painting and hit testing share this, so they cannot drift
// apart.
RECT ButtonRect(INT iButton) {
    INT right = kWidth - kMargin - (iButton == kCancel ? 0 : kButtonWidth + kMargin);
    return {right - kButtonWidth, kHeight - kMargin - kButtonHeight, right, kHeight - kMargin};
}

RECT PromptRect() {
    return {kMargin, kMargin, kWidth - kMargin, 30};
}

// The right and bottom edges are outside, as usual for a RECT: x = 450 misses Cancel, x = 449 hits
// it.
bool Inside(const RECT& rc, INT x, INT y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// Set in WM_NCCREATE, before painting or typing can happen, so the handlers use it without a null
// check.
DialogState* StateOf(HWND hWnd) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

void PaintButton(HDC hdc, const RECT& rc, LPCSTR pszText) {
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // A copy, because DrawTextA takes a rectangle it may change.
    RECT rcText = rc;
    DrawTextA(hdc, pszText, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Paints back to front and starts with the whole face, since WM_ERASEBKGND clears nothing.
void Paint(HWND hWnd, HDC hdc) {
    DialogState* pState = StateOf(hWnd);
    RECT rc{0, 0, kWidth, kHeight};
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT rcPrompt = PromptRect();
    DrawTextA(hdc, pState->strPrompt.c_str(), -1, &rcPrompt, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    {
        RECT rcEdit = EditRect();
        FillSolidRect(hdc, &rcEdit, GetSysColor(COLOR_WINDOW));
        // Shadow and highlight change places compared with the buttons, which makes the field look
        // sunken.
        Draw3dRect(hdc, &rcEdit, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT rcText{rcEdit.left + 4, rcEdit.top, rcEdit.right - 4, rcEdit.bottom};
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SIZE szText{};
        GetTextExtentPoint32A(hdc, pState->strText.c_str(),
                              static_cast<INT>(pState->strText.size()), &szText);
        // The end of a long line stays in sight: that is where the caret is.
        bool bLong = szText.cx > rcText.right - rcText.left - 2;
        // The text area is 432 pixels wide (14 to 446). Text wider than 430 is aligned right,
        // which leaves two pixels for the gap and the caret.
        DrawTextA(hdc, pState->strText.c_str(), -1, &rcText,
                  (bLong ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Text 100 pixels wide puts the caret at 14 + 100 + 1 = 115; text 600 wide would put it at
        // 615, so it is held at 445, inside the field.
        INT xCaret = std::min<INT>(rcText.left + szText.cx + 1, rcText.right - 1);
        RECT rcCaret{xCaret, rcEdit.top + 4, xCaret + 1, rcEdit.bottom - 4};
        FillSolidRect(hdc, &rcCaret, GetSysColor(COLOR_WINDOWTEXT));
        PaintButton(hdc, ButtonRect(kOk), "OK");
    }
    PaintButton(hdc, ButtonRect(kCancel), "Cancel");
}

// Removes one UTF-8 code point: first the continuation bytes (10xxxxxx), then the lead byte. For
// C3 A9 it drops A9, then C3. An empty string stays empty.
void EraseLastCharacter(std::string& str) {
    while (!str.empty() && (static_cast<BYTE>(str.back()) & 0xC0) == 0x80)
        str.pop_back();
    if (!str.empty())
        str.pop_back();
}

void OnChar(HWND hWnd, char32_t ch) {
    DialogState* pState = StateOf(hWnd);
    if (ch == 27) {
        EndModalLoop(kCancel);
    } else if (ch == '\r') {
        EndModalLoop(kOk);
    } else if (ch == 8) {
        // The size limit in the next branch counts bytes and is tested before appending, so a text
        // of 4095 bytes can still take a character of several bytes. Other control characters and
        // Delete (127) are ignored.
        EraseLastCharacter(pState->strText);
    } else if (ch >= 32 && ch != 127 && pState->strText.size() < 4096) {
        gfx::AppendUtf8(pState->strText, ch);
    }
    InvalidateRect(hWnd, nullptr, FALSE);
}

void OnClick(INT x, INT y) {
    if (Inside(ButtonRect(kCancel), x, y))
        EndModalLoop(kCancel);
    else if (Inside(ButtonRect(kOk), x, y))
        EndModalLoop(kOk);
}

LRESULT DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    // The state arrives as the last argument of CreateWindowExA. Returning TRUE lets the creation
    // go on.
    case WM_NCCREATE:
        SetWindowLongPtrA(
            hWnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        Paint(hWnd, hdc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    // Claims the background is erased; Paint covers the whole window, so erasing first would only
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_CHAR:
        OnChar(hWnd, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    // Only ends the loop; RunDialog destroys the window afterwards, as for the other ways out.
    case WM_CLOSE:
        EndModalLoop(kCancel);
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

// Registers the class on first use and finds it again later. A window that cannot be created
// counts as Cancel.
INT RunDialog(HWND hOwner, DialogState& state) {
    WNDCLASSA wc;
    if (!GetClassInfoA(HINSTANCE(), kPathDialogClass, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = DialogProc;
        wc.lpszClassName = kPathDialogClass;
        RegisterClassA(&wc);
    }
    // Starts as the dialog's own size, so that if the owner's rectangle cannot be read the
    // position comes out as 0, 0. An owner from x 100 to 900 gives (1000 - 460) / 2 = 270.
    RECT rcOwner{0, 0, kWidth, kHeight};
    GetWindowRect(hOwner, &rcOwner);
    INT x = (rcOwner.left + rcOwner.right - kWidth) / 2;
    INT y = (rcOwner.top + rcOwner.bottom - kHeight) / 2;
    HWND hDialog = CreateWindowExA(0, kPathDialogClass, "Gyroview", WS_POPUP | WS_VISIBLE, x, y,
                                   kWidth, kHeight, hOwner, HMENU(), HINSTANCE(), &state);
    if (!hDialog)
        return kCancel;
    // Read before the focus moves to the dialog. The window may be gone when the loop ends, hence
    // the IsWindow test below.
    HWND hFocus = GetFocus();
    SetFocus(hDialog);
    INT iResult = RunModalLoop(hOwner, hDialog);
    DestroyWindow(hDialog);
    if (IsWindow(hFocus))
        SetFocus(hFocus);
    return iResult;
}

// The progress dialog: its prompt, the bar and Cancel; a timer polls the work.
constexpr INT kProgressPrompt = 100;
constexpr INT kProgressBar = 101;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;
constexpr WORD kProgressSteps = 1000;

// The pointers refer to the caller's objects, which stay alive because ShowProgress returns only
// after the dialog has closed.
struct ProgressWork {
    std::string strPrompt;
    const std::atomic<double>* pFraction = nullptr;
    std::atomic<bool>* pCancel = nullptr;
    const std::function<bool()>* pfnDone = nullptr;
};

// Turns corners into position and size: {203, 46, 253, 60} becomes 203, 46 with width 50 and
// height 14.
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

// Null until WM_INITDIALOG has stored the pointer, so the handlers of other messages test it.
ProgressWork* WorkOf(HWND hDlg) {
    return reinterpret_cast<ProgressWork*>(GetWindowLongPtrA(hDlg, DWLP_USER));
}

void ShowFraction(HWND hDlg, const ProgressWork& work) {
    // Clamped before the cast, since a negative double has no defined unsigned value. A fraction
    // of 0.1234 gives 123.4 + 0.5, so step 123.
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
        ShowFraction(hDlg, *pWork);
        SetTimer(hDlg, kPollTimer, kPollMs, nullptr);
        return TRUE;
    case WM_TIMER:
        // The done function runs on the dialog's thread at each tick. The dialog closes with IDOK
        // whether the work finished or was cancelled.
        if (pWork && wParam == kPollTimer && (*pWork->pfnDone)())
            EndDialog(hDlg, IDOK);
        else if (pWork)
            ShowFraction(hDlg, *pWork);
        return TRUE;
    case WM_COMMAND:
        // The exchange returns the old value, so only the first Cancel changes the prompt.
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

// An empty text counts as declined even when accepted with OK.
std::optional<std::string> AskForPath(HWND hOwner, const std::string& strPrompt,
                                      const std::string& strInitial) {
    DialogState state{strPrompt, strInitial};
    if (RunDialog(hOwner, state) != kOk || state.strText.empty())
        return std::nullopt;
    return state.strText;
}

// The focus goes back to where it was once a box over the window has gone.
class FocusKeeper {
public:
    // Must be constructed before the box opens, while the old window still has the focus.
    FocusKeeper() : m_hFocus(GetFocus()) {}
    ~FocusKeeper() {
        if (IsWindow(m_hFocus))
            SetFocus(m_hFocus);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    HWND m_hFocus;
};

void ShowMessage(HWND hOwner, const std::string& strMessage) {
    FocusKeeper focus;
    MessageBoxA(hOwner, strMessage.c_str(), "Gyroview", MB_OK | MB_ICONERROR);
}

void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone) {
    ProgressWork work{strPrompt, &fraction, &bCancel, &fnDone};
    // Work that is already done shows no dialog, so short work does not flash one.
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
