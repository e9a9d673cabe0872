/*
 * Shows one line of text in a small pop-up window near the pointer. ShowTooltip creates the window
 * if needed, measures the text, and then sizes, places and shows it; HideTooltip hides it but
 * keeps it for the next call. The caller holds the handle and has to store the returned one.
 */
#include "Tooltip.h"

#include "BuiltInClasses.h"
#include "Control.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

namespace gyro::win {

namespace {

constexpr INT kPadding = 3;
constexpr INT kBelowPointer = 20;

// The pop-up of one line of text on the tooltip colours; it lets the mouse through.
class Tooltip : public Control {
public:
    Tooltip(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    void OnPaint(HDC hdc) override {
        RECT rc = ClientRect();
        FillSolidRect(hdc, &rc, GetSysColor(COLOR_INFOBK));
        InflateRect(&rc, -kPadding, 0);
        gfx::DrawLabel(hdc, Text(), rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, true,
                       GetSysColor(COLOR_INFOTEXT));
    }
    LRESULT OnNcHitTest(LPARAM) override { return HTTRANSPARENT; }
};

SIZE TextSize(const std::string& strText) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT rc{0, 0, 0, 0};
    DrawTextA(hdc, strText.c_str(), static_cast<INT>(strText.size()), &rc,
              DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // The old font goes back in before the DC is deleted, so the stock font is not left selected
    // in it.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace

WNDCLASSA TooltipWindowClass() {
    WNDCLASSA wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ControlProc<Tooltip>;
    wc.lpszClassName = TOOLTIPS_CLASS;
    return wc;
}

HWND ShowTooltip(HWND hTooltip, HWND hOwner, const std::string& strText, POINT ptScreen) {
    // Covers a null handle as well as a window destroyed in the meantime.
    if (!IsWindow(hTooltip))
        hTooltip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                   TOOLTIPS_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, hOwner,
                                   HMENU(), HINSTANCE(), nullptr);
    SetWindowTextA(hTooltip, strText.c_str());
    SIZE size = TextSize(strText);
    // Padding on both sides plus one pixel of border each: text 60 wide gives 68.
    INT w = size.cx + 2 * kPadding + 2;
    INT h = size.cy + 2 * kPadding + 2;
    // Keeps the right edge on the screen; a tooltip wider than the screen starts at 0.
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
