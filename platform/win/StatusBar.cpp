#include "Paint.h"
#include "Toolbar.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"

#include <optional>
#include <unordered_map>

namespace {

constexpr char kStatusBarClass[] = "GyroStatusBar";
constexpr INT kStatusBarHeight = 20;
constexpr INT kTextIndent = 4;

std::unordered_map<std::uint32_t, std::optional<std::string>>& Prompts() {
    static std::unordered_map<std::uint32_t, std::optional<std::string>> prompts;
    return prompts;
}

std::optional<std::string>* PromptOf(HWND hStatusBar) {
    auto it = Prompts().find(hStatusBar.value);
    return it == Prompts().end() ? nullptr : &it->second;
}

void Paint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
    RECT rcPane{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 1};
    Draw3dRect(hdc, &rcPane, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    std::string strText = StatusBarGetShownText(hWnd);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    InflateRect(&rcPane, -kTextIndent, -1);
    DrawTextA(hdc, strText.c_str(), static_cast<INT>(strText.size()), &rcPane,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(hdc, hOld);
    EndPaint(hWnd, &ps);
}

LRESULT StatusBarProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
        InvalidateRect(hWnd, nullptr, FALSE);
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    case WM_NCDESTROY:
        Prompts().erase(hWnd.value);
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void EnsureClass() {
    static const bool bRegistered = [] {
        WNDCLASSA wc;
        wc.lpfnWndProc = StatusBarProc;
        wc.lpszClassName = kStatusBarClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)bRegistered;
}

} // namespace

HWND CreateStatusBar(HWND hParent, UINT uId) {
    EnsureClass();
    HWND hStatusBar =
        CreateWindowExA(0, kStatusBarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                        kStatusBarHeight, hParent, HMENU(uId), HINSTANCE(), nullptr);
    if (!hStatusBar)
        return HWND();
    Prompts()[hStatusBar.value];
    StatusBarAutoSize(hStatusBar);
    return hStatusBar;
}

BOOL StatusBarSetPrompt(HWND hStatusBar, LPCSTR pszPrompt) {
    std::optional<std::string>* pPrompt = PromptOf(hStatusBar);
    if (!pPrompt)
        return FALSE;
    *pPrompt = pszPrompt ? std::optional<std::string>(pszPrompt) : std::nullopt;
    InvalidateRect(hStatusBar, nullptr, FALSE);
    return TRUE;
}

std::string StatusBarGetShownText(HWND hStatusBar) {
    std::optional<std::string>* pPrompt = PromptOf(hStatusBar);
    if (pPrompt && *pPrompt)
        return **pPrompt;
    char text[512];
    GetWindowTextA(hStatusBar, text, sizeof text);
    return pPrompt ? std::string(text) : std::string();
}

INT StatusBarAutoSize(HWND hStatusBar) {
    RECT rc;
    if (!PromptOf(hStatusBar) || !GetClientRect(GetParent(hStatusBar), &rc))
        return 0;
    MoveWindow(hStatusBar, 0, rc.bottom - kStatusBarHeight, rc.right, kStatusBarHeight, TRUE);
    return kStatusBarHeight;
}
