// Menus: menu bars of top-level windows and pop-up menus, built by calls or loaded from
// a module's menu resource, tracked with the mouse and the keyboard.
#pragma once

#include "WinDefs.h"

// Item flags (AppendMenu, InsertMenu, GetMenuState) and how an item is named.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_MENUSELECT flags (high word of wParam).
inline constexpr UINT MF_MOUSESELECT = 0x8000;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups; a menu still in use as a menu bar is detached.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

// uIDNewItem is the command id, or for MF_POPUP the pop-up's HMENU value (the menu then
// owns the pop-up). '&' marks the access key of lpNewItem ("&&" is a literal '&').
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Inserts before the item at uPosition (MF_BYPOSITION; past the end appends) or before
// the item with that command id (searched in pop-ups too).
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// RemoveMenu leaves a removed pop-up alive for the caller; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);

// uEnable: MF_ENABLED, MF_GRAYED or MF_DISABLED with MF_BYCOMMAND or MF_BYPOSITION.
// Returns the previous MF_GRAYED | MF_DISABLED bits, or -1 when there is no such item.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// Returns the previous MF_CHECKED bit, or -1 (as a DWORD) when there is no such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// -1 for a bad handle.
INT GetMenuItemCount(HMENU hMenu);
// -1 (as a UINT) for a pop-up or no item.
UINT GetMenuItemID(HMENU hMenu, INT nPos);
HMENU GetSubMenu(HMENU hMenu, INT nPos);
// The item's MF_ flags; for a pop-up the high byte holds its item count; -1 for no item.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Copies the item's text with its '&' marks; returns its length.
INT GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, INT cchMax, UINT flags);

// A menu resource of the module: its top-level items form a menu bar. Null (with
// GetLastError) when the resource is missing or malformed.
HMENU LoadMenuA(HINSTANCE hInstance, UINT uID);

// Attaches a menu bar to a top-level window (null removes it); the client area shrinks
// by the bar. The window destroys its menu bar when it is destroyed.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
// Lays out and draws the menu bar again after its items changed.
BOOL DrawMenuBar(HWND hWnd);

// Shows a pop-up menu at the screen point and tracks it until the user chooses or
// cancels. Before each pop-up opens the owner hWnd gets WM_INITMENUPOPUP (wParam the
// menu, lParam its index) to set the items' flags. A choice posts WM_COMMAND (low word
// the id) to hWnd, or with TPM_RETURNCMD is returned instead (0 when nothing was
// chosen). Fails while another menu is being tracked.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, INT x, INT y, INT nReserved, HWND hWnd,
                    const RECT* prcRect);
// Ends the menu being tracked, choosing nothing.
BOOL EndMenu();

inline BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    return AppendMenuA(hMenu, uFlags, uIDNewItem, lpNewItem);
}
inline BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem,
                       LPCSTR lpNewItem) {
    return InsertMenuA(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem);
}
inline HMENU LoadMenu(HINSTANCE hInstance, UINT uID) {
    return LoadMenuA(hInstance, uID);
}
