// Class styles, virtual keys and the other constants and records of the window
// system's calls; the styles and the control vocabulary are in ControlDefs.h.
#pragma once

#include "ControlDefs.h"
#include "Message.h"

using WNDPROC = LRESULT (*)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
// The CS_ values are single bits and combine with OR, so test one with &, not ==.
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// Indexes of Get/SetWindowLongPtr; zero and above address the window's extra bytes.
inline constexpr INT GWLP_WNDPROC = -4;
inline constexpr INT GWLP_HINSTANCE = -6;
inline constexpr INT GWLP_HWNDPARENT = -8;
inline constexpr INT GWLP_ID = -12;
// Same value as GWLP_ID, so both names reach the same case in ReadLong.
inline constexpr INT GWL_ID = -12;
inline constexpr INT GWL_STYLE = -16;
inline constexpr INT GWL_EXSTYLE = -20;
inline constexpr INT GWLP_USERDATA = -21;
// Indexes of GetClassLongPtr.
inline constexpr INT GCLP_HCURSOR = -12;
// Class and window indexes are separate sets although the numbers overlap: -12 is the cursor for
// GetClassLongPtr but the id for GetWindowLongPtr, so a constant passed to the wrong call can
// still succeed.
inline constexpr INT GCL_STYLE = -26;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// Next means one step down the z-order and previous one step up, since siblings are listed topmost
// first.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// SetWindowPos.
inline constexpr HWND HWND_TOP{0u};
// A marker like its three neighbours, not a window: it has a meaning only as SetWindowPos's
// hWndInsertAfter.
inline constexpr HWND HWND_BOTTOM{1u};
inline constexpr HWND HWND_TOPMOST{0xFFFFFFFFu};
inline constexpr HWND HWND_NOTOPMOST{0xFFFFFFFEu};
// The SWP_NO flags switch parts of the call off, so leaving one out applies that part. SWP_NOSIZE
// | SWP_NOMOVE (0x0003) ignores the four numbers and changes just the z-order; SWP_NOZORDER makes
// hWndInsertAfter ignored instead.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
// Asks for the non-client area to be worked out again even when the size stays the same, as after
// a change of border styles.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// ShowWindow.
inline constexpr INT SW_HIDE = 0;
inline constexpr INT SW_SHOWNORMAL = 1;
inline constexpr INT SW_SHOWNOACTIVATE = 4;
inline constexpr INT SW_SHOW = 5;
// Shows the window without activating it; ApplyStyle uses it, so that setting WS_VISIBLE through
// the style does not take the activation from another window.
inline constexpr INT SW_SHOWNA = 8;

// RedrawWindow.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
// The opposite of RDW_INVALIDATE: it takes area out of the pending update instead of adding to it.
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;

// PeekMessage.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// WM_ACTIVATE states.
inline constexpr WORD WA_INACTIVE = 0;
// Both active states are nonzero, so a test against WA_INACTIVE covers activation by click and by
// other means.
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;

// Hit-test codes (WM_NCHITTEST, WM_SETCURSOR).
inline constexpr LRESULT HTERROR = -2;
// Negative, so keep a hit-test result in a signed type; in an unsigned one, comparisons of order
// with the codes below go wrong.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTBORDER = 18;

// GetSystemMetrics.
inline constexpr INT SM_CXSCREEN = 0;
// Each index in this group has a case in GetSystemMetrics; a new one without a case there would be
// answered with 0.
inline constexpr INT SM_CYSCREEN = 1;
inline constexpr INT SM_CYCAPTION = 4;
inline constexpr INT SM_CXBORDER = 5;
inline constexpr INT SM_CYBORDER = 6;
inline constexpr INT SM_CXDLGFRAME = 7;
inline constexpr INT SM_CYDLGFRAME = 8;
inline constexpr INT SM_CXCURSOR = 13;
inline constexpr INT SM_CYCURSOR = 14;
inline constexpr INT SM_CYMENU = 15;
inline constexpr INT SM_CXDOUBLECLK = 36;
inline constexpr INT SM_CYDOUBLECLK = 37;
inline constexpr INT SM_CXEDGE = 45;
inline constexpr INT SM_CYEDGE = 46;

// Virtual keys.
inline constexpr UINT VK_LBUTTON = 0x01;
// Mouse buttons share the number space of the keys, so one key-state query can serve both.
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key. Like VK_SHIFT and VK_CONTROL it stands for either side; the sided codes start at
// VK_LSHIFT.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up, with Page Down as VK_NEXT after it.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr UINT VK_NUMPAD0 = 0x60;
// The keypad digits run on from VK_NUMPAD0, so digit 5 is 0x60 + 5 = 0x65 and digit 9 is 0x69,
// just below this value.
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F4 is 0x70 + 3 = 0x73 and F12 is 0x70 +
// 11 = 0x7B.
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;

// Error codes of the window system (GetLastError).
inline constexpr LONG ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr LONG ERROR_INVALID_CURSOR_HANDLE = 1402;
// For a window that has WS_CHILD but no parent to live in.
inline constexpr LONG ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr LONG ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr LONG ERROR_CLASS_ALREADY_EXISTS = 1410;
// Given by UnregisterClassA and GetClassInfoA for a name that is not registered;
// ERROR_CANNOT_FIND_WND_CLASS is the counterpart for window creation.
inline constexpr LONG ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr LONG ERROR_CLASS_HAS_WINDOWS = 1412;
// Covers an index with no named meaning as well as a byte offset whose value would not fit in the
// extra bytes.
inline constexpr LONG ERROR_INVALID_INDEX = 1413;
inline constexpr LONG ERROR_NO_SYSTEM_RESOURCES = 1450;

// The records of window creation.
struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    // Not kept by registration; GetClassInfoA reports it as 0.
    INT cbClsExtra = 0;
    // Bytes set aside in each window, reached by offsets from 0 up; RegisterClassA accepts 0 to
    // 1024.
    INT cbWndExtra = 0;
    HINSTANCE hInstance;
    HCURSOR hCursor;
    DWORD_PTR hbrBackground = 0; // a brush handle of the graphics layer, or COLOR_ index + 1
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

// The fields stand in the reverse order of CreateWindowExA's parameters, so cy comes before cx and
// y before x. Fill them by name: a positional initialiser written in the usual x, y order swaps
// them without an error.
struct CREATESTRUCTA {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    INT cy = 0;
    INT cx = 0;
    INT y = 0;
    INT x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// The common head of WM_NOTIFY records, whose lParam points at it. A receiver reads hwndFrom and
// code first and only then casts to the larger record that the code implies, so such a record must
// begin with this one.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// The smallest INT, -2147483648, which no real position or size would use.
inline constexpr INT CW_USEDEFAULT = static_cast<INT>(0x80000000u);
