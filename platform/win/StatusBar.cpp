/*
 * Draws a one-line bar along the bottom of its parent and offers plain functions to create, place
 * and prompt it. The text has two layers, the window text and an optional prompt over it; painting
 * and queries both read them through one method, so they agree. The functions look the control up
 * from its window handle and give a neutral result when there is none. Nothing here follows the
 * parent's size, so the owner has to call StatusBarAutoSize again after a resize.
 */
#include "BuiltInClasses.h"
#include "Control.h"
#include "Paint.h"
#include "Toolbar.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

#include <optional>

using namespace gyro::win;

namespace {

constexpr INT kStatusBarHeight = 20;
constexpr INT kTextIndent = 4;

// One pane with the window text, or a prompt shown over it while there is one.
class StatusBar : public Control {
public:
    StatusBar(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

    void SetPrompt(LPCSTR pszPrompt) {
        // Null takes the prompt away and the window text shows again; an empty string still counts
        // as a prompt and leaves the pane blank.
        m_prompt = pszPrompt ? std::optional<std::string>(pszPrompt) : std::nullopt;
        InvalidateRect(Handle(), nullptr, FALSE);
    }
    std::string ShownText() const { return m_prompt ? *m_prompt : Text(); }

protected:
    void OnPaint(HDC hdc) override {
        RECT rc = ClientRect();
        FillSolidRect(hdc, &rc, GetSysColor(COLOR_BTNFACE));
        RECT rcPane =
            gyro::gfx::DrawEdgeLook(hdc, RECT{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 1},
                                    gyro::gfx::Edge::ThinSunken);
        InflateRect(&rcPane, -(kTextIndent - 1), 0);
        gyro::gfx::DrawLabel(hdc, ShownText(), rcPane, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                             true, GetSysColor(COLOR_BTNTEXT));
    }
    void OnTextChanged() override { InvalidateRect(Handle(), nullptr, FALSE); }

private:
    std::optional<std::string> m_prompt;
};

} // namespace

namespace gyro::win {

WNDCLASSA StatusBarWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<StatusBar>;
    wc.lpszClassName = STATUSCLASSNAME;
    return wc;
}

} // namespace gyro::win

HWND CreateStatusBar(HWND hParent, UINT uId) {
    HWND hStatusBar =
        CreateWindowExA(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                        kStatusBarHeight, hParent, HMENU(uId), HINSTANCE(), nullptr);
    // The window is made with no width at the parent's top; this call gives it its place.
    if (hStatusBar)
        StatusBarAutoSize(hStatusBar);
    return hStatusBar;
}

BOOL StatusBarSetPrompt(HWND hStatusBar, LPCSTR pszPrompt) {
    StatusBar* pStatusBar = ControlOf<StatusBar>(hStatusBar);
    if (!pStatusBar)
        return FALSE;
    pStatusBar->SetPrompt(pszPrompt);
    return TRUE;
}

std::string StatusBarGetShownText(HWND hStatusBar) {
    StatusBar* pStatusBar = ControlOf<StatusBar>(hStatusBar);
    return pStatusBar ? pStatusBar->ShownText() : std::string();
}

INT StatusBarAutoSize(HWND hStatusBar) {
    RECT rc;
    if (!ControlOf<StatusBar>(hStatusBar) || !GetClientRect(GetParent(hStatusBar), &rc))
        return 0;
    // In a client area of 300 by 200 the bar goes to y 180, 300 wide.
    MoveWindow(hStatusBar, 0, rc.bottom - kStatusBarHeight, rc.right, kStatusBarHeight, TRUE);
    return kStatusBarHeight;
}
