// Dialogs: windows built from a dialog template, their default procedure, keyboard
// navigation (IsDialogMessage), and modal and modeless dialogs.
#pragma once

#include "WinDefs.h"
#include "platform/module/Resources.h"

using INT_PTR = LONG_PTR;

// A dialog procedure answers TRUE for a message it handled (its answer then is the
// DWLP_MSGRESULT value, or for WM_INITDIALOG, WM_CTLCOLOR* and WM_GETDLGCODE the value
// returned itself) and FALSE to leave the message to the dialog manager.
using DLGPROC = INT_PTR (*)(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The class of every dialog window; its procedure is DefDlgProc.
inline constexpr LPCSTR WC_DIALOG = "#32770";
// What stands in for a control whose class is not registered: it keeps the id, the
// place and the text, shows a hatched frame with the missing class name and takes no
// part in the tab order. The dialog's creation says on stderr which class was missing.
inline constexpr LPCSTR WC_CONTROL_PLACEHOLDER = "GyroControlPlaceholder";

// Extra bytes of a dialog window (GetWindowLongPtr indexes).
inline constexpr INT DWLP_MSGRESULT = 0;
inline constexpr INT DWLP_DLGPROC = 8;
inline constexpr INT DWLP_USER = 16;
inline constexpr INT DLGWINDOWEXTRA = 24;

// Dialog messages. DM_GETDEFID answers MAKELRESULT(id, DC_HASDEFID), or 0 without a
// default button; DM_SETDEFID (wParam the id) makes that push button the default and
// the previous one a plain push button again.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;
// Moves the focus: lParam TRUE, to the control wParam; else to the next tab stop, or
// with a non-zero wParam to the previous one.
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;

// Builds the dialog: the template's style (DS_MODALFRAME adds WS_EX_DLGMODALFRAME) and
// extended style; its font (DS_SETFONT; else the 8-point GUI font), whose average
// character width and height are the dialog's base units; the controls in template
// order, each below the ones before it, each given the font; a control whose class is
// not registered becomes a placeholder (WC_CONTROL_PLACEHOLDER) and the dialog comes
// up. Then WM_INITDIALOG (wParam the first tab stop, lParam dwInitParam); an answer of
// TRUE puts the focus on that control when the dialog shows. A WS_CHILD template needs
// a parent; a dialog without a parent is owned by the active window. Null when a
// control or the dialog refuses its creation.
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, const DialogTemplate* pTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Modal: the owner (the parent's top-level window, else the active window) is disabled
// while the dialog runs its own message loop, which passes each message through
// IsDialogMessage; returns the EndDialog value, -1 when the dialog could not be made or
// was destroyed without EndDialog. A WS_CHILD template is made a pop-up.
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, const DialogTemplate* pTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
// The same from the module's RT_DIALOG resource.
HWND CreateDialogParamA(HINSTANCE hInstance, UINT uTemplateId, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR DialogBoxParamA(HINSTANCE hInstance, UINT uTemplateId, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Ends this dialog's modal loop (not the innermost one, when dialogs nest) with nResult
// once control returns to it; a modeless dialog is only marked. FALSE for a window that
// is no dialog.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// The procedure of the dialog class: the dialog's DLGPROC first, then the default
// handling (font, default button, focus kept over deactivation, WM_CLOSE as IDCANCEL).
LRESULT DefDlgProcA(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Acts on keyboard messages for hDlg and its descendants, as WM_GETDLGCODE of the focus
// control allows: Tab and Shift+Tab through the tab stops, arrows within a group, Enter
// for the focused push button or the default one (IDOK without one), Escape for
// IDCANCEL, mnemonics (with Alt, or alone when the focus wants no characters). Any
// other message for the dialog is translated and dispatched. TRUE when the message was
// for the dialog (it has been handled then); FALSE, touching nothing, for others.
BOOL IsDialogMessageA(HWND hDlg, MSG* lpMsg);

// The next (or previous) control of the group of hCtl, wrapping inside the group: a
// group starts at a control with WS_GROUP and runs to the next one; invisible and
// disabled controls are skipped; the controls of a WS_EX_CONTROLPARENT child count as
// the dialog's own. hCtl when no other qualifies; null when hCtl is not inside hDlg.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

LRESULT SendDlgItemMessageA(HWND hDlg, INT nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND hDlg, INT nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemTextA(HWND hDlg, INT nIDDlgItem, LPSTR lpString, INT cchMax);

inline BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg) {
    return IsDialogMessageA(hDlg, lpMsg);
}
inline LRESULT DefDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(hDlg, uMsg, wParam, lParam);
}
