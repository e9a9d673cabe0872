// The state of one dialog window (internal): created with the window by the dialog
// class and owned by its record, like a control's.
#pragma once

#include "Control.h"
#include "Dialog.h"

#include <vector>

namespace gyro::win {

class DialogState : public Control {
public:
    DialogState(HWND hWnd, const CREATESTRUCTA&) : Control(hWnd) {}

    HFONT hFont;            // the dialog's font (WM_SETFONT)
    bool bOwnsFont = false; // made from the template: deleted with the dialog
    SIZE baseUnits{};       // average character width and height of the font
    INT iDefId = 0;         // the default push button's id, 0 for none
    HWND hFocusSaved;       // the focus to give back when the dialog is activated
    bool bModal = false;
    bool bEnded = false; // EndDialog was called
    INT_PTR iResult = -1;
};

// The state of a dialog window, null for any other window.
DialogState* DialogOf(HWND hWnd);
// The average character width (of the 52 letters, rounded) and the height of a font.
SIZE FontBaseUnits(HFONT hFont);
// The client size in pixels of a dialog made from the template (its own font's units).
SIZE DialogTemplateSize(const DialogTemplate& dlg);
// The dialog's controls in tab order: its children from the top, those of a visible
// WS_EX_CONTROLPARENT child (a property sheet's page) in its place.
std::vector<HWND> DialogControls(HWND hDlg);
// Moves the focus inside a dialog as its keys do: an edit control's text is selected.
void SetDialogFocus(HWND hCtl);
// Runs a modal dialog made hidden: disables its owner, shows it, offers every message to
// the filter (IsDialogMessage, or a sheet's own) until EndDialog, then gives the owner
// back its activation, destroys the dialog and returns its result (-1 when it went).
INT_PTR RunModalDialog(HWND hDlg, BOOL (*pfnFilter)(HWND, MSG*));
// Builds a dialog from the template (DialogBox* and CreateDialog* differ only by bModal:
// a modal dialog is never a child window).
HWND CreateDialogFromTemplate(HINSTANCE hInstance, const DialogTemplate* pTemplate, HWND hWndParent,
                              DLGPROC lpDialogFunc, LPARAM dwInitParam, bool bModal);
WNDCLASSA DialogWindowClass();
WNDCLASSA PlaceholderWindowClass();

} // namespace gyro::win
