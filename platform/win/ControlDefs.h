// The vocabulary of windows, controls and dialogs: the style bits, the messages and
// notifications of the standard controls, the records they exchange and the class
// names. The style lists below are also where the resource compiler takes the names a
// dialog script may use, so the two cannot drift apart.
#pragma once

#include "Message.h"
#include "platform/gfx/GdiTypes.h"

using ULONG_PTR = std::uintptr_t;

// Styles, as lists of (name, value) ------------------------------------------------------

#define GYRO_WINDOW_STYLES(X)                                                                      \
    X(WS_OVERLAPPED, 0x00000000)                                                                   \
    X(WS_POPUP, 0x80000000)                                                                        \
    X(WS_CHILD, 0x40000000)                                                                        \
    X(WS_MINIMIZE, 0x20000000)                                                                     \
    X(WS_VISIBLE, 0x10000000)                                                                      \
    X(WS_DISABLED, 0x08000000)                                                                     \
    X(WS_CLIPSIBLINGS, 0x04000000)                                                                 \
    X(WS_CLIPCHILDREN, 0x02000000)                                                                 \
    X(WS_MAXIMIZE, 0x01000000)                                                                     \
    X(WS_CAPTION, 0x00C00000)                                                                      \
    X(WS_BORDER, 0x00800000)                                                                       \
    X(WS_DLGFRAME, 0x00400000)                                                                     \
    X(WS_VSCROLL, 0x00200000)                                                                      \
    X(WS_HSCROLL, 0x00100000)                                                                      \
    X(WS_SYSMENU, 0x00080000)                                                                      \
    X(WS_THICKFRAME, 0x00040000)                                                                   \
    X(WS_GROUP, 0x00020000)                                                                        \
    X(WS_TABSTOP, 0x00010000)                                                                      \
    X(WS_MINIMIZEBOX, 0x00020000)                                                                  \
    X(WS_MAXIMIZEBOX, 0x00010000)

#define GYRO_EXTENDED_STYLES(X)                                                                    \
    X(WS_EX_DLGMODALFRAME, 0x00000001)                                                             \
    X(WS_EX_NOPARENTNOTIFY, 0x00000004)                                                            \
    X(WS_EX_TOPMOST, 0x00000008)                                                                   \
    X(WS_EX_TOOLWINDOW, 0x00000080)                                                                \
    X(WS_EX_WINDOWEDGE, 0x00000100)                                                                \
    X(WS_EX_CLIENTEDGE, 0x00000200)                                                                \
    X(WS_EX_CONTROLPARENT, 0x00010000)                                                             \
    X(WS_EX_STATICEDGE, 0x00020000)                                                                \
    X(WS_EX_NOACTIVATE, 0x08000000)

#define GYRO_DIALOG_STYLES(X)                                                                      \
    X(DS_3DLOOK, 0x00000004)                                                                       \
    X(DS_SETFONT, 0x00000040)                                                                      \
    X(DS_MODALFRAME, 0x00000080)                                                                   \
    X(DS_CONTROL, 0x00000400)                                                                      \
    X(DS_CENTER, 0x00000800)

// The low four bits of a button's style are its kind (BS_TYPEMASK).
#define GYRO_BUTTON_STYLES(X)                                                                      \
    X(BS_PUSHBUTTON, 0x00000000)                                                                   \
    X(BS_DEFPUSHBUTTON, 0x00000001)                                                                \
    X(BS_CHECKBOX, 0x00000002)                                                                     \
    X(BS_AUTOCHECKBOX, 0x00000003)                                                                 \
    X(BS_GROUPBOX, 0x00000007)                                                                     \
    X(BS_OWNERDRAW, 0x0000000B)

// The low five bits of a static's style are its kind (SS_TYPEMASK).
#define GYRO_STATIC_STYLES(X)                                                                      \
    X(SS_LEFT, 0x00000000)                                                                         \
    X(SS_CENTER, 0x00000001)                                                                       \
    X(SS_RIGHT, 0x00000002)                                                                        \
    X(SS_NOPREFIX, 0x00000080)                                                                     \
    X(SS_CENTERIMAGE, 0x00000200)

#define GYRO_EDIT_STYLES(X)                                                                        \
    X(ES_LEFT, 0x00000000)                                                                         \
    X(ES_AUTOHSCROLL, 0x00000080)                                                                  \
    X(ES_READONLY, 0x00000800)

#define GYRO_COMBOBOX_STYLES(X)                                                                    \
    X(CBS_DROPDOWN, 0x00000002)                                                                    \
    X(CBS_DROPDOWNLIST, 0x00000003)                                                                \
    X(CBS_SORT, 0x00000100)

#define GYRO_LISTBOX_STYLES(X)                                                                     \
    X(LBS_NOTIFY, 0x00000001)                                                                      \
    X(LBS_SORT, 0x00000002)                                                                        \
    X(LBS_NOINTEGRALHEIGHT, 0x00000100)

#define GYRO_TRACKBAR_STYLES(X)                                                                    \
    X(TBS_HORZ, 0x00000000)                                                                        \
    X(TBS_AUTOTICKS, 0x00000001)                                                                   \
    X(TBS_NOTICKS, 0x00000010)

// Every style name a dialog script may use.
#define GYRO_ALL_STYLES(X)                                                                         \
    GYRO_WINDOW_STYLES(X)                                                                          \
    GYRO_EXTENDED_STYLES(X)                                                                        \
    GYRO_DIALOG_STYLES(X)                                                                          \
    GYRO_BUTTON_STYLES(X)                                                                          \
    GYRO_STATIC_STYLES(X)                                                                          \
    GYRO_EDIT_STYLES(X)                                                                            \
    GYRO_COMBOBOX_STYLES(X)                                                                        \
    GYRO_LISTBOX_STYLES(X)                                                                         \
    GYRO_TRACKBAR_STYLES(X)

#define GYRO_DECLARE_STYLE(name, value) inline constexpr DWORD name = value;
GYRO_ALL_STYLES(GYRO_DECLARE_STYLE)
#undef GYRO_DECLARE_STYLE

inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD BS_TYPEMASK = 0x0000000F;
inline constexpr DWORD SS_TYPEMASK = 0x0000001F;

// Class names of the built-in classes (compared without case).
inline constexpr LPCSTR WC_BUTTON = "BUTTON";
inline constexpr LPCSTR WC_STATIC = "STATIC";
inline constexpr LPCSTR WC_EDIT = "EDIT";
inline constexpr LPCSTR WC_COMBOBOX = "COMBOBOX";
inline constexpr LPCSTR WC_LISTBOX = "LISTBOX";
inline constexpr LPCSTR TRACKBAR_CLASS = "msctls_trackbar32";
inline constexpr LPCSTR WC_TABCONTROL = "SysTabControl32";
inline constexpr LPCSTR PROGRESS_CLASS = "msctls_progress32";
inline constexpr LPCSTR TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr LPCSTR STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr LPCSTR TOOLTIPS_CLASS = "tooltips_class32";

// Dialog answers and the ids of the standard buttons -------------------------------------

inline constexpr INT IDOK = 1;
inline constexpr INT IDCANCEL = 2;
inline constexpr INT IDABORT = 3;
inline constexpr INT IDRETRY = 4;
inline constexpr INT IDIGNORE = 5;
inline constexpr INT IDYES = 6;
inline constexpr INT IDNO = 7;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The nCtlColor codes of the class framework, one per WM_CTLCOLOR* message in order.
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Buttons ----------------------------------------------------------------------------------

inline constexpr UINT BM_GETCHECK = 0x00F0;
// wParam BST_CHECKED or BST_UNCHECKED; a two-state check box takes any non-zero value as
// BST_CHECKED, so BM_GETCHECK answers 0 or 1 only.
inline constexpr UINT BM_SETCHECK = 0x00F1;
// The check state with BST_PUSHED while the button looks pushed and BST_FOCUS while it
// has the focus.
inline constexpr UINT BM_GETSTATE = 0x00F2;
// wParam TRUE gives the pushed look, FALSE takes it away; no notification.
inline constexpr UINT BM_SETSTATE = 0x00F3;
// wParam the new kind (BS_PUSHBUTTON or BS_DEFPUSHBUTTON); lParam TRUE redraws.
inline constexpr UINT BM_SETSTYLE = 0x00F4;
// A click as by the mouse: BN_CLICKED, after the check changes for an automatic box.
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0x0000;
inline constexpr WPARAM BST_CHECKED = 0x0001;
inline constexpr WPARAM BST_INDETERMINATE = 0x0002;
inline constexpr LRESULT BST_PUSHED = 0x0004;
inline constexpr LRESULT BST_FOCUS = 0x0008;
// WM_COMMAND notification codes (high word of wParam; lParam the control).
inline constexpr WORD BN_CLICKED = 0;

// Edit controls ------------------------------------------------------------------------------

// Answers the selection: start in the low word, end in the high one; wParam and lParam,
// when not null, point to DWORDs that receive them.
inline constexpr UINT EM_GETSEL = 0x00B0;
// wParam the anchor, lParam the caret end; -1 as the anchor removes the selection (the
// caret stays), -1 as the end selects to the end of the text.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// wParam the most characters the user may enter (0: the default of 30000).
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Combo boxes --------------------------------------------------------------------------------

inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// List boxes ---------------------------------------------------------------------------------

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr LRESULT LB_ERR = -1;
// Sent only with LBS_NOTIFY, for changes the user makes.
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Trackbars ----------------------------------------------------------------------------------

// A trackbar reports to its parent with WM_HSCROLL: the scroll code in the low word of
// wParam, the thumb position in the high word for TB_THUMBPOSITION and TB_THUMBTRACK
// (0 for the other codes), lParam the trackbar.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
// wParam TRUE redraws; lParam the position, moved inside the range.
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
// wParam TRUE redraws; lParam the minimum in the low word, the maximum in the high word
// (signed). The position moves inside the new range.
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
// wParam TRUE redraws; lParam the new minimum or maximum.
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
// lParam the step of Page Up/Down and of a click beside the thumb; answers the old one.
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
// lParam the step of the arrow keys; answers the old one.
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
// The scroll codes of WM_HSCROLL (low word of wParam).
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;

// Tab strips ---------------------------------------------------------------------------------

// A tab strip tells its parent with WM_NOTIFY (wParam its id, lParam an NMHDR): before
// the user moves the selection TCN_SELCHANGING, to which a non-zero answer keeps the
// selection where it is, and after it TCN_SELCHANGE. TCM_SETCURSEL tells nobody.
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
// wParam the index, lParam a TCITEMA: what its mask names is filled in.
inline constexpr UINT TCM_GETITEMA = 0x1305;
inline constexpr UINT TCM_SETITEMA = 0x1306;
// wParam the index (past the end appends), lParam a TCITEMA; answers the index or -1.
// The first tab inserted becomes the selected one.
inline constexpr UINT TCM_INSERTITEMA = 0x1307;
inline constexpr UINT TCM_DELETEITEM = 0x1308;
inline constexpr UINT TCM_DELETEALLITEMS = 0x1309;
// wParam the index, lParam a RECT that receives the tab's rectangle.
inline constexpr UINT TCM_GETITEMRECT = 0x130A;
// Answers the selected tab, -1 for none.
inline constexpr UINT TCM_GETCURSEL = 0x130B;
// wParam the index; answers the one selected before, -1 for a bad index (no change).
inline constexpr UINT TCM_SETCURSEL = 0x130C;
// lParam a TCHITTESTINFO; answers the tab under its point, -1 for none.
inline constexpr UINT TCM_HITTEST = 0x130D;
// wParam FALSE: lParam, a window rectangle, becomes the area a page may use; TRUE: the
// reverse.
inline constexpr UINT TCM_ADJUSTRECT = 0x1328;
inline constexpr UINT TCM_GETITEM = TCM_GETITEMA;
inline constexpr UINT TCM_SETITEM = TCM_SETITEMA;
inline constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMA;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEM = 0x0006;

struct TCITEMA {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    INT cchTextMax = 0;
    INT iImage = -1;
    LPARAM lParam = 0;
};
using TCITEM = TCITEMA;

struct TCHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
};

// Progress bars -----------------------------------------------------------------------------

// lParam the minimum in the low word, the maximum in the high word; answers the old
// range the same way. The position moves inside the new range.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
// wParam the position, kept inside the range; answers the old one.
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
// wParam added to the position; answers the old one.
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
// wParam the step of PBM_STEPIT (10 at first); answers the old one.
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
// Adds the step, going round to the minimum past the maximum; answers the old position.
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Owner drawing ------------------------------------------------------------------------------

inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
// What to draw: everything, the selection (pushed) state, or the focus mark.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
// The state to draw.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;

// Sent to the parent of an owner-drawn control (wParam its id, lParam the record); the
// device context is the control's, clipped to it.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
