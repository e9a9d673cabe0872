// Property sheets: dialog pages behind a tab strip, with OK, Cancel and Apply.
#pragma once

#include "ControlDefs.h"
#include "Dialog.h"
#include "MessageLoop.h"

#include <cstdint>

struct PROPSHEETPAGEA;
// PSPCB_CREATE before the page's window is made (0 keeps the page from being made),
// PSPCB_RELEASE when the sheet has gone (hWnd null); ppsp is the sheet's copy.
using LPFNPSPCALLBACKA = UINT (*)(HWND hWnd, UINT uMsg, PROPSHEETPAGEA* ppsp);
// PSCB_INITIALIZED once the sheet's buttons, tab strip and first page are there.
using PFNPROPSHEETCALLBACK = INT (*)(HWND hSheet, UINT uMsg, LPARAM lParam);

inline constexpr DWORD PSP_DEFAULT = 0x0000;
inline constexpr DWORD PSP_DLGINDIRECT = 0x0001; // pResource, not uTemplateId
inline constexpr DWORD PSP_USETITLE = 0x0008;    // pszTitle, not the template's caption
inline constexpr DWORD PSP_USECALLBACK = 0x0080;
inline constexpr UINT PSPCB_RELEASE = 1;
inline constexpr UINT PSPCB_CREATE = 2;

// One page. The sheet keeps a copy of each; a page's WM_INITDIALOG carries a pointer to
// that copy in lParam, valid as long as the sheet.
struct PROPSHEETPAGEA {
    DWORD dwSize = sizeof(PROPSHEETPAGEA);
    DWORD dwFlags = PSP_DEFAULT;
    HINSTANCE hInstance;                       // the module of uTemplateId
    UINT uTemplateId = 0;                      // an RT_DIALOG resource of hInstance
    const DialogTemplate* pResource = nullptr; // with PSP_DLGINDIRECT; copied by the sheet
    LPCSTR pszTitle = nullptr;                 // with PSP_USETITLE
    DLGPROC pfnDlgProc = nullptr;
    LPARAM lParam = 0;
    LPFNPSPCALLBACKA pfnCallback = nullptr; // with PSP_USECALLBACK
};

inline constexpr DWORD PSH_DEFAULT = 0x0000;
inline constexpr DWORD PSH_PROPSHEETPAGE = 0x0008; // the pages are ppsp (always so here)
inline constexpr DWORD PSH_USECALLBACK = 0x0100;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080; // no Apply button
inline constexpr DWORD PSH_MODELESS = 0x0400;
inline constexpr INT PSCB_INITIALIZED = 1;

struct PROPSHEETHEADERA {
    DWORD dwSize = sizeof(PROPSHEETHEADERA);
    DWORD dwFlags = PSH_PROPSHEETPAGE;
    HWND hwndParent; // null: owned by the active window
    HINSTANCE hInstance;
    LPCSTR pszCaption = nullptr;
    UINT nPages = 0;
    UINT nStartPage = 0;
    const PROPSHEETPAGEA* ppsp = nullptr;
    PFNPROPSHEETCALLBACK pfnCallback = nullptr; // with PSH_USECALLBACK
};

// Modal (the default): the sheet runs its own loop, the owner disabled, and returns 1
// when OK closed it or an Apply succeeded before Cancel did, 0 for Cancel alone, -1 when
// the sheet could not be made. PSH_MODELESS: returns the sheet's handle (0 on failure);
// the application passes its messages through PSM_ISDIALOGMESSAGE, and the sheet
// destroys itself when OK or Cancel closes it.
//
// The sheet is a dialog with the font of its first page: a tab strip over the pages,
// OK, Cancel and (unless PSH_NOAPPLYNOW) Apply below, sized to the largest page. The
// buttons exist before the first page is made; each page is made the first time it is
// shown (its template's caption, system menu and frame dropped, made a WS_EX_CONTROLPARENT
// child, so Tab runs through its controls). Changing the page asks the page shown with
// PSN_KILLACTIVE (a non-zero answer keeps it), then tells the new one PSN_SETACTIVE
// (whose answer is not looked at) and shows it; the focus follows into the new page when
// it was in the old one.
// OK and Apply: PSN_KILLACTIVE to the page shown, then PSN_APPLY (lParam TRUE for OK)
// to every page made, in order; PSNRET_INVALID shows that page and stops,
// PSNRET_INVALID_NOCHANGEPAGE stops. Cancel: PSN_QUERYCANCEL (non-zero stops), then
// PSN_RESET to every page made. Ctrl+Tab and Ctrl+Page Down (with Shift, and Ctrl+Page
// Up, backwards) change the page from anywhere in the sheet.
INT_PTR PropertySheetA(const PROPSHEETHEADERA* pHeader);

// Notifications to a page (WM_NOTIFY, lParam a PSHNOTIFY); the answer is the page's
// DWLP_MSGRESULT.
inline constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
inline constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
inline constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
inline constexpr UINT PSN_APPLY = PSN_FIRST - 2;
inline constexpr UINT PSN_RESET = PSN_FIRST - 3;
inline constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;
inline constexpr LRESULT PSNRET_NOERROR = 0;
inline constexpr LRESULT PSNRET_INVALID = 1;
inline constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

struct PSHNOTIFY {
    NMHDR hdr; // hwndFrom the sheet, idFrom 0
    LPARAM lParam = 0;
};

// Messages to the sheet (a page sends them to its parent).
// wParam the index of the page to show; TRUE when it is shown.
inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
// wParam the page: it has changes, Apply is enabled.
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
// wParam the page: it has none left; Apply is disabled when no page has any.
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;
// Applies as the Apply button does; TRUE when every page accepted.
inline constexpr UINT PSM_APPLY = WM_USER + 110;
// wParam one of the PSBTN_ codes: that button is pressed.
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
// lParam a MSG: the sheet's keys (Ctrl+Tab), then IsDialogMessage; TRUE when taken.
inline constexpr UINT PSM_ISDIALOGMESSAGE = WM_USER + 117;
// The page shown (null once the sheet has closed).
inline constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr WPARAM PSBTN_OK = 3;
inline constexpr WPARAM PSBTN_APPLYNOW = 4;
inline constexpr WPARAM PSBTN_CANCEL = 5;

// The ids of the sheet's own controls.
inline constexpr INT IDC_SHEET_TABS = 0x3020;
inline constexpr INT ID_APPLY_NOW = 0x3021;

using PROPSHEETPAGE = PROPSHEETPAGEA;
using PROPSHEETHEADER = PROPSHEETHEADERA;
inline INT_PTR PropertySheet(const PROPSHEETHEADERA* pHeader) {
    return PropertySheetA(pHeader);
}
inline BOOL PropSheet_Changed(HWND hSheet, HWND hPage) {
    return static_cast<BOOL>(SendMessageA(hSheet, PSM_CHANGED, hPage.value, 0));
}
inline BOOL PropSheet_UnChanged(HWND hSheet, HWND hPage) {
    return static_cast<BOOL>(SendMessageA(hSheet, PSM_UNCHANGED, hPage.value, 0));
}
inline HWND PropSheet_GetCurrentPageHwnd(HWND hSheet) {
    return HWND(static_cast<std::uint32_t>(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
}
inline BOOL PropSheet_IsDialogMessage(HWND hSheet, MSG* pMsg) {
    return static_cast<BOOL>(
        SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}
