// The STATIC class: a text label, left, centred or right aligned, wrapped over lines
// or on one line centred vertically (SS_CENTERIMAGE); greyed when disabled; '&' marks
// its mnemonic unless SS_NOPREFIX.
#include "BuiltInClasses.h"
#include "Control.h"
#include "Window.h"
#include "platform/gfx/ClassicLook.h"
#include "platform/gfx/Gdi.h"

namespace gyro::win {

namespace {

class Static : public Control {
public:
    Static(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

protected:
    void OnPaint(HDC hdc) override {
        RECT rc = ClientRect();
        FillRect(hdc, &rc, ControlColor(hdc, WM_CTLCOLORSTATIC));
        gfx::DrawLabel(hdc, Text(), rc, Format(), IsEnabled(), GetTextColor(hdc));
    }
    LRESULT OnGetDlgCode() override { return DLGC_STATIC; }

private:
    UINT Format() const {
        DWORD dwStyle = Style();
        DWORD dwKind = dwStyle & SS_TYPEMASK;
        UINT uFormat = dwKind == SS_CENTER ? DT_CENTER : dwKind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        uFormat |= (dwStyle & SS_CENTERIMAGE) ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
        return uFormat | ((dwStyle & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    }
};

} // namespace

WNDCLASSA StaticWindowClass() {
    WNDCLASSA wc;
    wc.lpfnWndProc = ControlProc<Static>;
    wc.lpszClassName = WC_STATIC;
    return wc;
}

} // namespace gyro::win
