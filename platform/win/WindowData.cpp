/*
 * Reads and writes what belongs to a single window: its long values, extra bytes, id and text,
 * along with the system metrics. Negative indexes name fields of Window and go through ReadLong
 * and WriteLong, while offsets from 0 up go through ReadExtra and WriteExtra, which share one
 * bounds check. Style changes are passed on to EnableWindow and ShowWindow, and texts travel as
 * messages, so these setters can run window procedures before they return.
 */
#include "Geometry.h"
#include "Invalidate.h"
#include "MessageLoop.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/Gdi.h"
#include "platform/module/Module.h"

#include <cstring>

using namespace gyro::win;

namespace {

// The sign is tested first because a negative index would turn into a huge size_t. With 8 extra
// bytes, a 4-byte value at offset 4 fits (4 + 4 = 8), but an 8-byte one there does not (12 > 8).
bool ExtraSlot(Window& window, INT nIndex, std::size_t size) {
    if (nIndex >= 0 && static_cast<std::size_t>(nIndex) + size <= window.extraBytes.size())
        return true;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

// Gives 0 for a bad offset, with the error set. memcpy is used because the offset need not be
// aligned for T.
template <class T> T ReadExtra(Window& window, INT nIndex) {
    T value{};
    if (ExtraSlot(window, nIndex, sizeof(T)))
        std::memcpy(&value, window.extraBytes.data() + nIndex, sizeof(T));
    return value;
}

template <class T> T WriteExtra(Window& window, INT nIndex, T value) {
    T old = ReadExtra<T>(window, nIndex);
    if (ExtraSlot(window, nIndex, sizeof(T)))
        std::memcpy(window.extraBytes.data() + nIndex, &value, sizeof(T));
    return old;
}

LONG_PTR ReadLong(Window& window, INT nIndex) {
    switch (nIndex) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window.pfnProc);
    case GWLP_USERDATA:
        return window.userData;
    case GWL_STYLE:
        // Goes through LONG, so a style with the top bit set, 0x80000000, comes back as a negative
        // LONG_PTR.
        return static_cast<LONG>(window.dwStyle);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window.dwExStyle);
    case GWLP_ID:
        // idOrMenu holds a menu for a window that is not a child, so such a window reports id 0.
        return window.IsChild() ? window.idOrMenu : 0;
    case GWLP_HINSTANCE:
        return static_cast<LONG_PTR>(window.hInstance.value);
    case GWLP_HWNDPARENT:
        return static_cast<LONG_PTR>((window.IsChild() ? window.hParent : window.hOwner).value);
    default:
        return ReadExtra<LONG_PTR>(window, nIndex);
    }
}

// Style bits that change what the window system shows are applied at once.
void ApplyStyle(Window& window, DWORD dwStyle) {
    // Copied out first: EnableWindow sends WM_ENABLE, whose handler may destroy the window, and
    // the later call then needs only the handle.
    HWND hWnd = window.hWnd;
    DWORD dwOld = window.dwStyle;
    // Takes the new style but keeps the old visible and disabled bits. EnableWindow and ShowWindow
    // must still find the old state, or they would see no change and skip their messages and
    // repainting.
    window.dwStyle = (dwStyle & ~(WS_VISIBLE | WS_DISABLED)) | (dwOld & (WS_VISIBLE | WS_DISABLED));
    if ((dwOld ^ dwStyle) & WS_DISABLED)
        EnableWindow(hWnd, (dwStyle & WS_DISABLED) ? FALSE : TRUE);
    if ((dwOld ^ dwStyle) & WS_VISIBLE)
        ShowWindow(hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
}

LONG_PTR WriteLong(Window& window, INT nIndex, LONG_PTR value) {
    // Fetched before the switch, as the style case can run handlers that change the window again.
    LONG_PTR old = ReadLong(window, nIndex);
    switch (nIndex) {
    case GWLP_WNDPROC:
        window.pfnProc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_USERDATA:
        window.userData = value;
        break;
    case GWL_STYLE:
        ApplyStyle(window, static_cast<DWORD>(value));
        break;
    case GWL_EXSTYLE:
        window.dwExStyle = static_cast<DWORD>(value);
        break;
    case GWLP_ID:
        // For other windows this field is the menu, which an id must not overwrite.
        if (window.IsChild())
            window.idOrMenu = value;
        break;
    case GWLP_HINSTANCE:
        window.hInstance = HINSTANCE(static_cast<std::uint32_t>(value));
        break;
    case GWLP_HWNDPARENT:
        // The parent or owner can be read by this index but not set.
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    default:
        WriteExtra<LONG_PTR>(window, nIndex, value);
    }
    return old;
}

} // namespace

LONG_PTR GetWindowLongPtrA(HWND hWnd, INT nIndex) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow ? ReadLong(*pWindow, nIndex) : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, INT nIndex, LONG_PTR dwNewLong) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow ? WriteLong(*pWindow, nIndex, dwNewLong) : 0;
}

namespace {

// The window procedure is an address that 32 bits cannot hold.
bool FitsLong(INT nIndex) {
    if (nIndex != GWLP_WNDPROC)
        return true;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

} // namespace

LONG GetWindowLongA(HWND hWnd, INT nIndex) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !FitsLong(nIndex))
        return 0;
    // Offsets read four bytes, not a LONG_PTR, so a window with just 4 extra bytes can use offset
    // 0 here. Named values are cut to their low 32 bits.
    return nIndex >= 0 ? ReadExtra<LONG>(*pWindow, nIndex)
                       : static_cast<LONG>(ReadLong(*pWindow, nIndex));
}

LONG SetWindowLongA(HWND hWnd, INT nIndex, LONG dwNewLong) {
    Window* pWindow = Sys().Lookup(hWnd);
    if (!pWindow || !FitsLong(nIndex))
        return 0;
    if (nIndex >= 0)
        return WriteExtra<LONG>(*pWindow, nIndex, dwNewLong);
    // Styles are widened without sign, so 0x80000000 stays that value; the others keep their sign,
    // so an id of -1 is still -1.
    LONG_PTR value = nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE
                         ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                         : dwNewLong;
    return static_cast<LONG>(WriteLong(*pWindow, nIndex, value));
}

INT GetDlgCtrlID(HWND hWnd) {
    Window* pWindow = Sys().Lookup(hWnd);
    return pWindow && pWindow->IsChild() ? static_cast<INT>(pWindow->idOrMenu) : 0;
}

HWND GetDlgItem(HWND hDlg, INT nIDDlgItem) {
    Window* pParent = Sys().Lookup(hDlg);
    if (!pParent)
        return HWND();
    // The first match in the child list wins when several children share an id.
    for (HWND hChild : pParent->children) {
        Window* pChild = Sys().Find(hChild);
        if (pChild && static_cast<INT>(pChild->idOrMenu) == nIDDlgItem)
            return hChild;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    if (!Sys().Lookup(hWnd))
        return FALSE;
    // The result is the window procedure's answer, so a procedure that refuses the text makes this
    // FALSE.
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

INT GetWindowTextA(HWND hWnd, LPSTR lpString, INT nMaxCount) {
    if (!Sys().Lookup(hWnd) || !lpString || nMaxCount <= 0)
        return 0;
    // Leaves a valid empty string in case the window procedure writes nothing.
    lpString[0] = '\0';
    return static_cast<INT>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                         reinterpret_cast<LPARAM>(lpString)));
}

INT GetWindowTextLengthA(HWND hWnd) {
    if (!Sys().Lookup(hWnd))
        return 0;
    return static_cast<INT>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

INT GetSystemMetrics(INT nIndex) {
    IBackend* pBackend = Sys().Backend();
    // Before a backend is set, layout code still gets a plausible screen instead of 0 × 0.
    SIZE screen = pBackend ? pBackend->GetScreenSize() : SIZE{1920, 1080};
    switch (nIndex) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    default:
        return 0;
    }
}

LONG GetDialogBaseUnits() {
    // Measured on the first call and kept, so later calls create no device context.
    static LONG units = [] {
        HDC hdc = CreateCompatibleDC(HDC());
        HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE size{};
        TEXTMETRICA tm{};
        GetTextExtentPoint32A(hdc, kLetters, 52, &size);
        GetTextMetricsA(hdc, &tm);
        // The font is deselected before the context is deleted, which is the order GDI expects.
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        // Half of the width per letter pair, rounded: the 52 letters make 26 pairs, so a width of
        // 338 gives 13 per pair and (13 + 1) / 2 = 7, where the exact average is 6.5.
        INT cx = (size.cx / 26 + 1) / 2;
        // If measuring fails, 6 and 13 stand in, so callers that divide by a unit never meet 0;
        // packed, they make 13 × 65536 + 6 = 851974.
        return static_cast<LONG>(MAKELPARAM(cx > 0 ? cx : 6, tm.tmHeight > 0 ? tm.tmHeight : 13));
    }();
    return units;
}
