// Dialogs from templates: the font and its dialog units, the dialog window, its
// controls in template order, WM_INITDIALOG and the focus rule.
#include "DialogState.h"

#include "Input.h"
#include "MessageLoop.h"
#include "Window.h"
#include "platform/gfx/Gdi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace gyro::win {

namespace {

constexpr INT kPixelsPerInch = 96;

// Rounds value * numerator / denominator to the nearest whole number, halves away from zero, for a
// positive denominator. The 64-bit product keeps the multiplication from overflowing. For 8 points
// at 96 pixels per inch, 768 + 36 = 804, and divided by 72 that gives 11.
LONG Rounded(LONG value, LONG numerator, LONG denominator) {
    std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    std::int64_t half = denominator / 2;
    return static_cast<LONG>((product >= 0 ? product + half : product - half) / denominator);
}

// The template's font, or null for the GUI font (the template has no DS_SETFONT).
HFONT CreateTemplateFont(const DialogTemplate& dlg) {
    if (!(dlg.style & DS_SETFONT))
        return HFONT();
    LOGFONTA lf;
    // A negative height asks for a character height instead of a cell height, so 8 points become
    // -11.
    lf.lfHeight = -Rounded(dlg.pointSize, kPixelsPerInch, 72);
    lf.lfWeight = dlg.weight ? dlg.weight : FW_NORMAL;
    lf.lfItalic = dlg.italic ? 1 : 0;
    lf.lfCharSet = dlg.charSet;
    std::strncpy(lf.lfFaceName, dlg.fontName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

struct Placement {
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    HWND hParent; // the parent of a child dialog, else the owner
};

Placement PlacementOf(const DialogTemplate& dlg, HWND hWndParent, bool bModal) {
    Placement place;
    // The window is created hidden whatever the template says, so its controls and WM_INITDIALOG
    // come before it is seen; CreateDialogFromTemplate reads WS_VISIBLE from the template again to
    // decide on showing it.
    place.dwStyle = dlg.style & ~WS_VISIBLE;
    place.dwExStyle = dlg.exStyle;
    if (bModal && (place.dwStyle & WS_CHILD))
        place.dwStyle = (place.dwStyle & ~WS_CHILD) | WS_POPUP;
    if (place.dwStyle & DS_MODALFRAME)
        place.dwExStyle |= WS_EX_DLGMODALFRAME;
    if (place.dwStyle & DS_CONTROL)
        place.dwExStyle |= WS_EX_CONTROLPARENT;
    bool bChild = (place.dwStyle & WS_CHILD) && !(place.dwStyle & WS_POPUP);
    // A child keeps the given parent, even a null one; a top-level dialog without a parent falls
    // back on the active window. An owner is then raised to its top-level window.
    place.hParent = bChild || hWndParent ? hWndParent : GetActiveWindow();
    if (!bChild && place.hParent)
        place.hParent = GetAncestor(place.hParent, GA_ROOT);
    return place;
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With base units 6 by 13, x 7 gives 11 and cx 50 gives 75. The size is rounded apart from the
// position, so equal template sizes stay equal in pixels wherever they stand.
RECT ToPixels(SIZE units, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    LONG left = Rounded(x, units.cx, 4);
    LONG top = Rounded(y, units.cy, 8);
    return RECT{left, top, left + Rounded(cx, units.cx, 4), top + Rounded(cy, units.cy, 8)};
}

// A top-level dialog's template position counts from its owner's client area;
// DS_CENTER centres it over the owner (or the screen).
POINT TopLevelOrigin(const DialogTemplate& dlg, HWND hOwner, POINT pt, SIZE size) {
    if (dlg.style & DS_CENTER) {
        RECT rc{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (hOwner)
            GetWindowRect(hOwner, &rc);
        return POINT{rc.left + (rc.right - rc.left - size.cx) / 2,
                     rc.top + (rc.bottom - rc.top - size.cy) / 2};
    }
    if (hOwner)
        ClientToScreen(hOwner, &pt);
    return pt;
}

// Grows the window so that its client area has the template's size, then places it.
void FitFrame(HWND hDlg, const DialogTemplate& dlg, const Placement& place, RECT rcClient) {
    RECT rcWindow, rcInner;
    GetWindowRect(hDlg, &rcWindow);
    GetClientRect(hDlg, &rcInner);
    // The frame's share is the window size less the client size. If a width of 200 was asked for
    // and the client came out at 194, the frame takes 6 and the new width is 206.
    SIZE size{rcClient.right - rcClient.left + (rcWindow.right - rcWindow.left) - rcInner.right,
              rcClient.bottom - rcClient.top + (rcWindow.bottom - rcWindow.top) - rcInner.bottom};
    POINT pt{rcClient.left, rcClient.top};
    if (!(place.dwStyle & WS_CHILD) || (place.dwStyle & WS_POPUP))
        pt = TopLevelOrigin(dlg, place.hParent, pt, size);
    MoveWindow(hDlg, pt.x, pt.y, size.cx, size.cy, FALSE);
}

bool IsRegisteredClass(const std::string& strClass) {
    WNDCLASSA wc;
    return GetClassInfoA(HINSTANCE(), strClass.c_str(), &wc) != FALSE;
}

HWND CreateItem(HWND hDlg, HINSTANCE hInstance, const DialogItemTemplate& item, SIZE units,
                HFONT hFont) {
    RECT rc = ToPixels(units, item.x, item.y, item.cx, item.cy);
    LPCSTR pszClass = item.className.c_str();
    DWORD dwStyle = (item.style | WS_CHILD) & ~WS_POPUP;
    if (!IsRegisteredClass(item.className)) {
        std::fprintf(stderr,
                     "dialog: no window class \"%s\" for control %d; a placeholder stands in\n",
                     pszClass, item.id);
        pszClass = WC_CONTROL_PLACEHOLDER;
        dwStyle &= ~WS_TABSTOP;
    }
    // A placeholder learns the name of the class it stands for.
    LPVOID lpParam =
        pszClass == item.className.c_str() ? nullptr : const_cast<char*>(item.className.c_str());
    // Id -1 is stored as 0xFFFF, its 16-bit form, instead of widening to 0xFFFFFFFF.
    HMENU hId(static_cast<std::uint32_t>(item.id == -1 ? 0xFFFF : item.id));
    HWND hCtl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, pszClass, item.text.c_str(),
                                dwStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                hDlg, hId, hInstance, lpParam);
    if (hCtl) {
        // Moving each new control to the bottom makes the sibling order follow the template; the
        // GW_HWNDNEXT walk for label mnemonics depends on that order.
        SetWindowPos(hCtl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(hCtl, WM_SETFONT, HGDIOBJ(hFont).value, FALSE);
    }
    return hCtl;
}

bool CreateItems(HWND hDlg, HINSTANCE hInstance, const DialogTemplate& dlg, DialogState& state) {
    HFONT hFont = state.hFont ? state.hFont : HFONT(GetStockObject(DEFAULT_GUI_FONT));
    for (const DialogItemTemplate& item : dlg.items) {
        HWND hCtl = CreateItem(hDlg, hInstance, item, state.baseUnits, hFont);
        // Creating a control can run code that destroys the dialog, so the window is checked again
        // before its state is used.
        if (!hCtl || !IsWindow(hDlg))
            return false;
        LRESULT code = SendMessageA(hCtl, WM_GETDLGCODE, 0, 0);
        // The first default push button in template order wins; later ones do not replace it.
        if ((code & DLGC_DEFPUSHBUTTON) && !state.iDefId)
            state.iDefId = GetDlgCtrlID(hCtl);
    }
    return true;
}

// Creates the window and its state with the template's font; null on failure.
HWND CreateDialogWindow(HINSTANCE hInstance, const DialogTemplate& dlg, const Placement& place,
                        DLGPROC lpDialogFunc) {
    HFONT hFont = CreateTemplateFont(dlg);
    SIZE units = FontBaseUnits(hFont ? hFont : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    RECT rcClient = ToPixels(units, dlg.x, dlg.y, dlg.cx, dlg.cy);
    HWND hDlg =
        CreateWindowExA(place.dwExStyle, WC_DIALOG, dlg.caption.c_str(), place.dwStyle,
                        rcClient.left, rcClient.top, rcClient.right - rcClient.left,
                        rcClient.bottom - rcClient.top, place.hParent, HMENU(), hInstance, nullptr);
    DialogState* pState = DialogOf(hDlg);
    // Without state there is no usable dialog. The font has no other owner yet, so it is deleted
    // here.
    if (!pState) {
        if (hDlg)
            DestroyWindow(hDlg);
        if (hFont)
            DeleteObject(HGDIOBJ(hFont));
        return HWND();
    }
    pState->baseUnits = units;
    // The procedure is stored after CreateWindowExA returns, so the messages sent during creation
    // come too early for it; WM_SETFONT below comes once it is set.
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
    // A font made from the template is marked as owned; the stock GUI font is shared and must not
    // be.
    pState->bOwnsFont = static_cast<bool>(hFont);
    if (hFont)
        SendMessageA(hDlg, WM_SETFONT, HGDIOBJ(hFont).value, FALSE);
    FitFrame(hDlg, dlg, place, rcClient);
    return hDlg;
}

} // namespace

SIZE FontBaseUnits(HFONT hFont) {
    HDC hdc = CreateCompatibleDC(HDC());
    HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(hFont));
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    TEXTMETRICA tm{};
    GetTextExtentPoint32A(hdc, kLetters, 52, &size);
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    // This is the average letter width, rounded: 52 letters measuring 340 give 340 / 26 = 13, and
    // (13 + 1) / 2 = 7. When measuring yields nothing, the units fall back to 6 by 13.
    LONG cx = (size.cx / 26 + 1) / 2;
    return SIZE{cx > 0 ? cx : 6, tm.tmHeight > 0 ? tm.tmHeight : 13};
}

// Client size in pixels, without the frame and without creating a window. The font is made just
// for measuring and deleted again.
SIZE DialogTemplateSize(const DialogTemplate& dlg) {
    HFONT hFont = CreateTemplateFont(dlg);
    SIZE units = FontBaseUnits(hFont ? hFont : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    if (hFont)
        DeleteObject(HGDIOBJ(hFont));
    RECT rc = ToPixels(units, 0, 0, dlg.cx, dlg.cy);
    return SIZE{rc.right, rc.bottom};
}

HWND CreateDialogFromTemplate(HINSTANCE hInstance, const DialogTemplate* pTemplate, HWND hWndParent,
                              DLGPROC lpDialogFunc, LPARAM dwInitParam, bool bModal) {
    if (!pTemplate)
        return HWND();
    Placement place = PlacementOf(*pTemplate, hWndParent, bModal);
    HWND hDlg = CreateDialogWindow(hInstance, *pTemplate, place, lpDialogFunc);
    if (!hDlg || !DialogOf(hDlg))
        return HWND();
    DialogOf(hDlg)->bModal = bModal;
    if (!CreateItems(hDlg, hInstance, *pTemplate, *DialogOf(hDlg))) {
        DestroyWindow(hDlg);
        return HWND();
    }
    HWND hFirst = GetNextDlgTabItem(hDlg, HWND(), FALSE);
    LRESULT bFocus = SendMessageA(hDlg, WM_INITDIALOG, hFirst.value, dwInitParam);
    // WM_INITDIALOG can end or destroy the dialog, so the state is looked up afresh.
    DialogState* pState = DialogOf(hDlg);
    if (!pState)
        return HWND();
    // Recorded before the dialog shows, so a dialog left hidden still has its first focus on
    // record; the SetDialogFocus call below is for a visible one.
    if (bFocus && hFirst)
        pState->hFocusSaved = hFirst;
    // A dialog already ended during WM_INITDIALOG is not shown here.
    if ((pTemplate->style & WS_VISIBLE) && !pState->bEnded)
        ShowWindow(hDlg, SW_SHOWNORMAL);
    if (bFocus && hFirst && IsWindowVisible(hDlg) && IsWindow(hFirst))
        SetDialogFocus(hFirst);
    // Showing and focusing send messages too, which can destroy the dialog; null then tells the
    // caller.
    return IsWindow(hDlg) ? hDlg : HWND();
}

} // namespace gyro::win

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, const DialogTemplate* pTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return gyro::win::CreateDialogFromTemplate(hInstance, pTemplate, hWndParent, lpDialogFunc,
                                               dwInitParam, false);
}

HWND CreateDialogParamA(HINSTANCE hInstance, UINT uTemplateId, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogTemplate dlg;
    if (!LoadDialogTemplate(HMODULE(hInstance), uTemplateId, &dlg))
        return HWND();
    return CreateDialogIndirectParamA(hInstance, &dlg, hWndParent, lpDialogFunc, dwInitParam);
}
