#include "Tooltip.h"

#include "Paint.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"

namespace gyro::win {

namespace {

constexpr char kTooltipClass[] = "GyroTooltip";
constexpr INT kPadding = 3;
constexpr INT kBelowPointer = 20;

void PaintTooltip(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    FillSolidRect(hdc, &rc, GetSysColor(COLOR_INFOBK));
    char text[256];
    INT n = GetWindowTextA(hWnd, text, sizeof text);
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&rc, -kPadding, 0);
    DrawTextA(hdc, text, n, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(hdc, hOld);
    EndPaint(hWnd, &ps);
}

LRESULT TooltipProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_PAINT:
        PaintTooltip(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void EnsureClass() {
    static const bool bRegistered = [] {
        WNDCLASSA wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = TooltipProc;
        wc.lpszClassName = kTooltipClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)bRegistered;
}

SIZE TextSize(const std::string& strText) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rc{0, 0, 0, 0};
    DrawTextA(hdc, strText.c_str(), static_cast<INT>(strText.size()), &rc,
              DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace

HWND ShowTooltip(HWND hTooltip, HWND hOwner, const std::string& strText, POINT ptScreen) {
    EnsureClass();
    if (!IsWindow(hTooltip))
        hTooltip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                   kTooltipClass, "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, hOwner,
                                   HMENU(), HINSTANCE(), nullptr);
    SetWindowTextA(hTooltip, strText.c_str());
    SIZE size = TextSize(strText);
    INT w = size.cx + 2 * kPadding + 2;
    INT h = size.cy + 2 * kPadding + 2;
    INT x = std::max(0, std::min(ptScreen.x, GetSystemMetrics(SM_CXSCREEN) - w));
    INT y = ptScreen.y + kBelowPointer;
    if (y + h > GetSystemMetrics(SM_CYSCREEN))
        y = ptScreen.y - h;
    SetWindowPos(hTooltip, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hTooltip, nullptr, TRUE);
    return hTooltip;
}

void HideTooltip(HWND hTooltip) {
    if (IsWindow(hTooltip))
        ShowWindow(hTooltip, SW_HIDE);
}

} // namespace gyro::win
