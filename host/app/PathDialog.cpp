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
constexpr INT kOk = 1;
constexpr INT kCancel = 2;

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;

struct Work {
    const std::atomic<double>* pFraction = nullptr;
    std::atomic<bool>* pCancel = nullptr;
    const std::function<bool()>* pfnDone = nullptr;
};

struct DialogState {
    std::string strPrompt;
    std::string strText;
    bool bEdit = true;
    Work work;             // set for a progress bar
    INT iHeight = kHeight; // a message grows to hold its lines
};

bool IsProgress(const DialogState& state) {
    return state.work.pfnDone != nullptr;
}

RECT EditRect() {
    return {kMargin, 34, kWidth - kMargin, 58};
}

RECT ButtonRect(INT iButton, INT iHeight) {
    INT right = kWidth - kMargin - (iButton == kCancel ? 0 : kButtonWidth + kMargin);
    return {right - kButtonWidth, iHeight - kMargin - kButtonHeight, right, iHeight - kMargin};
}

bool IsMessage(const DialogState& state) {
    return !state.bEdit && state.work.pfnDone == nullptr;
}

// A message's text wraps at the dialog's width; a path dialog's prompt is one line.
RECT PromptRect(const DialogState& state) {
    return {kMargin, kMargin, kWidth - kMargin,
            IsMessage(state) ? state.iHeight - 2 * kMargin - kButtonHeight : 30};
}

constexpr UINT kMessageFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;

INT MessageHeight(const std::string& strMessage) {
    HDC hdc = CreateCompatibleDC(nullptr);
    RECT rc{kMargin, kMargin, kWidth - kMargin, kMargin};
    INT cyText = DrawTextA(hdc, strMessage.c_str(), -1, &rc, kMessageFormat | DT_CALCRECT);
    DeleteDC(hdc);
    return std::max(kHeight, 3 * kMargin + cyText + kButtonHeight);
}

bool Inside(const RECT& rc, INT x, INT y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

DialogState* StateOf(HWND hWnd) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

void PaintButton(HDC hdc, const RECT& rc, LPCSTR pszText) {
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    RECT rcText = rc;
    DrawTextA(hdc, pszText, -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND hWnd, HDC hdc) {
    DialogState* pState = StateOf(hWnd);
    RECT rc{0, 0, kWidth, pState->iHeight};
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    Draw3dRect(hdc, &rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT rcPrompt = PromptRect(*pState);
    DrawTextA(hdc, pState->strPrompt.c_str(), -1, &rcPrompt,
              IsMessage(*pState) ? kMessageFormat : DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    if (IsProgress(*pState)) {
        RECT rcBar = EditRect();
        Draw3dRect(hdc, &rcBar, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        double fraction = std::clamp(pState->work.pFraction->load(), 0.0, 1.0);
        RECT rcDone{rcBar.left + 1, rcBar.top + 1,
                    rcBar.left + 1 + static_cast<LONG>((rcBar.right - rcBar.left - 2) * fraction),
                    rcBar.bottom - 1};
        FillSolidRect(hdc, &rcDone, GetSysColor(COLOR_HIGHLIGHT));
    } else if (pState->bEdit) {
        RECT rcEdit = EditRect();
        FillSolidRect(hdc, &rcEdit, GetSysColor(COLOR_WINDOW));
        Draw3dRect(hdc, &rcEdit, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT rcText{rcEdit.left + 4, rcEdit.top, rcEdit.right - 4, rcEdit.bottom};
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SIZE szText{};
        GetTextExtentPoint32A(hdc, pState->strText.c_str(),
                              static_cast<INT>(pState->strText.size()), &szText);
        // The end of a long line stays in sight: that is where the caret is.
        bool bLong = szText.cx > rcText.right - rcText.left - 2;
        DrawTextA(hdc, pState->strText.c_str(), -1, &rcText,
                  (bLong ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        INT xCaret = std::min<INT>(rcText.left + szText.cx + 1, rcText.right - 1);
        RECT rcCaret{xCaret, rcEdit.top + 4, xCaret + 1, rcEdit.bottom - 4};
        FillSolidRect(hdc, &rcCaret, GetSysColor(COLOR_WINDOWTEXT));
        PaintButton(hdc, ButtonRect(kOk, pState->iHeight), "OK");
    }
    PaintButton(hdc, ButtonRect(kCancel, pState->iHeight),
                pState->bEdit || IsProgress(*pState) ? "Cancel" : "OK");
}

void EraseLastCharacter(std::string& str) {
    while (!str.empty() && (static_cast<BYTE>(str.back()) & 0xC0) == 0x80)
        str.pop_back();
    if (!str.empty())
        str.pop_back();
}

// A progress bar waits for its work even when cancelled, so that nothing runs on.
void Cancel(HWND hWnd, DialogState& state) {
    if (!IsProgress(state)) {
        EndModalLoop(kCancel);
        return;
    }
    state.work.pCancel->store(true);
    state.strPrompt = "Cancelling...";
    InvalidateRect(hWnd, nullptr, FALSE);
}

void OnChar(HWND hWnd, char32_t ch) {
    DialogState* pState = StateOf(hWnd);
    if (ch == 27) {
        Cancel(hWnd, *pState);
    } else if (IsProgress(*pState)) {
        return;
    } else if (ch == '\r') {
        EndModalLoop(kOk);
    } else if (pState->bEdit && ch == 8) {
        EraseLastCharacter(pState->strText);
    } else if (pState->bEdit && ch >= 32 && ch != 127 && pState->strText.size() < 4096) {
        gfx::AppendUtf8(pState->strText, ch);
    }
    InvalidateRect(hWnd, nullptr, FALSE);
}

void OnClick(HWND hWnd, INT x, INT y) {
    DialogState* pState = StateOf(hWnd);
    RECT rcCancel = ButtonRect(kCancel, pState->iHeight);
    if (Inside(rcCancel, x, y) && IsProgress(*pState))
        Cancel(hWnd, *pState);
    else if (Inside(rcCancel, x, y))
        EndModalLoop(pState->bEdit ? kCancel : kOk);
    else if (pState->bEdit && Inside(ButtonRect(kOk, pState->iHeight), x, y))
        EndModalLoop(kOk);
}

LRESULT DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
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
    case WM_ERASEBKGND:
        return 1;
    case WM_CHAR:
        OnChar(hWnd, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnClick(hWnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kPollTimer && IsProgress(*StateOf(hWnd)) && (*StateOf(hWnd)->work.pfnDone)())
            EndModalLoop(kOk);
        InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_CLOSE:
        Cancel(hWnd, *StateOf(hWnd));
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

INT RunDialog(HWND hOwner, DialogState& state) {
    WNDCLASSA wc;
    if (!GetClassInfoA(HINSTANCE(), kPathDialogClass, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = DialogProc;
        wc.lpszClassName = kPathDialogClass;
        RegisterClassA(&wc);
    }
    RECT rcOwner{0, 0, kWidth, state.iHeight};
    GetWindowRect(hOwner, &rcOwner);
    INT x = (rcOwner.left + rcOwner.right - kWidth) / 2;
    INT y = (rcOwner.top + rcOwner.bottom - state.iHeight) / 2;
    HWND hDialog = CreateWindowExA(0, kPathDialogClass, "Gyroview", WS_POPUP | WS_VISIBLE, x, y,
                                   kWidth, state.iHeight, hOwner, HMENU(), HINSTANCE(), &state);
    if (!hDialog)
        return kCancel;
    HWND hFocus = GetFocus();
    SetFocus(hDialog);
    if (IsProgress(state))
        SetTimer(hDialog, kPollTimer, kPollMs, nullptr);
    INT iResult = RunModalLoop(hOwner, hDialog);
    DestroyWindow(hDialog);
    if (IsWindow(hFocus))
        SetFocus(hFocus);
    return iResult;
}

} // namespace

void ShowMessage(HWND hOwner, const std::string& strMessage) {
    DialogState state{strMessage, "", false};
    state.iHeight = MessageHeight(strMessage);
    RunDialog(hOwner, state);
}

void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone) {
    DialogState state{strPrompt, "", false, Work{&fraction, &bCancel, &fnDone}};
    if (!fnDone())
        RunDialog(hOwner, state);
    // The viewer is closing while the work runs: it is asked to stop.
    if (!fnDone())
        bCancel.store(true);
}

} // namespace gyro::app
