// Toolbars and status bars of frame windows. A toolbar shows a row of buttons taken
// from a module's toolbar resource and its bitmap strip; pointing at a button shows
// its tooltip and puts its prompt in the status bar, a click sends WM_COMMAND.
#pragma once

#include "WinDefs.h"

#include <string>

// Button states.
inline constexpr UINT TBSTATE_CHECKED = 0x01;
inline constexpr UINT TBSTATE_PRESSED = 0x02;
inline constexpr UINT TBSTATE_ENABLED = 0x04;

// Before it paints, and on ToolbarUpdateButtons, the toolbar sends its parent one
// WM_NOTIFY per button (code TBN_UPDATEBUTTON, lParam an NMTBUPDATE); the parent may
// change uState (TBSTATE_ENABLED, TBSTATE_CHECKED).
inline constexpr UINT TBN_UPDATEBUTTON = 0xFFFFFD00u;
struct NMTBUPDATE {
    NMHDR hdr;
    UINT idCommand = 0;
    UINT uState = 0;
};

// The size of one button around its 16 × 16 image.
inline constexpr INT TOOLBAR_BUTTON_WIDTH = 23;
inline constexpr INT TOOLBAR_BUTTON_HEIGHT = 22;
inline constexpr INT TOOLBAR_SEPARATOR_WIDTH = 8;

// An empty toolbar along the top of the parent's client area.
HWND CreateToolbar(HWND hParent, UINT uId);
// Appends the buttons of toolbar resource uToolbarId of the module, with the images of
// the bitmap of the same id (background TOOLBAR_MASK_COLOR transparent) and the tooltip
// and prompt from the string of each button's command id in the same module ("prompt\n
// tooltip"). FALSE, adding nothing, when the toolbar or the bitmap is missing or
// malformed or the bitmap holds too few images. New buttons are enabled.
BOOL ToolbarAddButtons(HWND hToolbar, HINSTANCE hModule, UINT uToolbarId);
// The state of the button with the command id (-1 as a UINT for no such button).
UINT ToolbarGetButtonState(HWND hToolbar, UINT uCommand);
BOOL ToolbarSetButtonState(HWND hToolbar, UINT uCommand, UINT uState);
// Asks the parent for every button's state now and repaints the buttons that changed.
BOOL ToolbarUpdateButtons(HWND hToolbar);
// Buttons count separators too; the rectangle is in the toolbar's client coordinates.
INT ToolbarGetButtonCount(HWND hToolbar);
BOOL ToolbarGetButtonRect(HWND hToolbar, INT iButton, RECT* lpRect);
// The tooltip on show, empty when none is.
std::string ToolbarGetShownTooltip(HWND hToolbar);
// Where pointing at a button puts its prompt.
BOOL ToolbarSetStatusBar(HWND hToolbar, HWND hStatusBar);
// Spans the parent's client width at its top; returns the toolbar's height.
INT ToolbarAutoSize(HWND hToolbar);

// A status bar along the bottom of the parent's client area; its window text is its
// text.
HWND CreateStatusBar(HWND hParent, UINT uId);
// Shows a prompt over the text until it is called with null.
BOOL StatusBarSetPrompt(HWND hStatusBar, LPCSTR pszPrompt);
// What the status bar shows now: the prompt, else the text.
std::string StatusBarGetShownText(HWND hStatusBar);
INT StatusBarAutoSize(HWND hStatusBar);
