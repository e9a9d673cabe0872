// Message boxes: a modal dialog with a word-wrapped text, an icon and a row of buttons.
#pragma once

#include "WinDefs.h"

// The buttons (the low four bits of the type).
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
// The icon (the next four bits).
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// Shows lpText (wrapped to the box's width, '&' shown as it is) under the caption
// lpCaption ("Error" when null) with the icon and the buttons of uType, modal over
// hWnd's top-level window, or over the active window when hWnd is null, and centred over
// it. The first button is the default and has the focus; Enter presses the focused
// button, Tab and the arrows move between them, Y and N press Yes and No. Escape and
// closing the box answer IDCANCEL when it has a Cancel button and IDOK in a box with
// only OK; a Yes/No box can only be answered with one of its buttons. Returns the id of
// the button pressed, 0 (ERROR_INVALID_PARAMETER) for a button set it does not know.
INT MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

inline INT MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return MessageBoxA(hWnd, lpText, lpCaption, uType);
}
