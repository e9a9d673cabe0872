/*
 * Builds the gallery's frame window with its menu, toolbar, status bar and canvas, and answers
 * their messages. CreateGalleryFrame registers the classes, creates the frame, then its parts, and
 * lays them out before showing anything. Menu items and toolbar buttons share command ids and take
 * their enabled and checked state from the same two functions. No separate view state is kept: the
 * bars' own visible style and one bit in the frame's user data hold it, and the canvas reads that
 * bit when it paints.
 */
#include "GalleryFrame.h"

#include "GalleryPainter.h"
#include "platform/module/Module.h"

namespace gyro::gallery {

namespace {

constexpr const char* kFrameClass = "GalleryFrame";
constexpr const char* kCanvasClass = "GalleryCanvas";
// The frame's GWLP_USERDATA bit that hides the cells' frames.
constexpr LONG_PTR kHideCellFrames = 1;

// The bit means "hide", so a new window, whose user data is zero, starts with the cell frames
// shown.
bool ShowsCellFrames(HWND hFrame) {
    return (GetWindowLongPtr(hFrame, GWLP_USERDATA) & kHideCellFrames) == 0;
}

bool IsShown(HWND hWnd) {
    // Reads the window's own style bit rather than asking IsWindowVisible, which also needs
    // visible parents: the first Layout runs while the frame is still hidden.
    return (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

LRESULT CanvasProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg != WM_PAINT) {
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    PaintCanvas(hdc, ShowsCellFrames(GetParent(hWnd)));
    EndPaint(hWnd, &ps);
    return 0;
}

HMENU CreateGalleryMenu() {
    HMENU hFile = CreatePopupMenu();
    AppendMenu(hFile, MF_STRING, ID_FILE_OPEN, "&Open...");
    AppendMenu(hFile, MF_SEPARATOR, 0, nullptr);
    AppendMenu(hFile, MF_STRING, ID_FILE_EXIT, "E&xit");
    HMENU hView = CreatePopupMenu();
    AppendMenu(hView, MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar");
    AppendMenu(hView, MF_STRING, ID_VIEW_STATUS_BAR, "&Status bar");
    AppendMenu(hView, MF_SEPARATOR, 0, nullptr);
    AppendMenu(hView, MF_STRING, ID_VIEW_CELL_FRAMES, "&Cell frames");
    HMENU hHelp = CreatePopupMenu();
    AppendMenu(hHelp, MF_STRING, ID_HELP_ABOUT, "&About the gallery");
    HMENU hBar = CreateMenu();
    // With MF_POPUP the id argument carries the submenu's handle, hence the raw value.
    AppendMenu(hBar, MF_POPUP, hFile.value, "&File");
    AppendMenu(hBar, MF_POPUP, hView.value, "&View");
    AppendMenu(hBar, MF_POPUP, hHelp.value, "&Help");
    return hBar;
}

void Layout(HWND hFrame) {
    RECT rcClient{};
    GetClientRect(hFrame, &rcClient);
    HWND hToolbar = GetGalleryToolbar(hFrame);
    HWND hStatus = GetGalleryStatusBar(hFrame);
    // A hidden bar counts as zero height, so the canvas takes its room. With a client area 400
    // high, a toolbar of 28 and a status bar of 20, the canvas starts at 28 and is 352 high; with
    // the toolbar hidden it starts at 0 and is 380 high.
    INT cyToolbar = IsShown(hToolbar) ? ToolbarAutoSize(hToolbar) : 0;
    INT cyStatus = IsShown(hStatus) ? StatusBarAutoSize(hStatus) : 0;
    MoveWindow(GetGalleryCanvas(hFrame), 0, cyToolbar, rcClient.right,
               rcClient.bottom - cyToolbar - cyStatus, TRUE);
}

// Whether the command is on now, for the menu's check marks and the toolbar's buttons.
bool IsChecked(HWND hFrame, UINT uCommand) {
    switch (uCommand) {
    case ID_VIEW_TOOLBAR:
        return IsShown(GetGalleryToolbar(hFrame));
    case ID_VIEW_STATUS_BAR:
        return IsShown(GetGalleryStatusBar(hFrame));
    case ID_VIEW_CELL_FRAMES:
        return ShowsCellFrames(hFrame);
    default:
        return false;
    }
}

// The gallery opens no files, so Open stays disabled.
bool IsEnabled(UINT uCommand) {
    return uCommand != ID_FILE_OPEN;
}

void Toggle(HWND hFrame, HWND hPart) {
    // The style must change before Layout runs, as Layout measures only the bars that IsShown
    // reports.
    ShowWindow(hPart, IsShown(hPart) ? SW_HIDE : SW_SHOW);
    Layout(hFrame);
}

LRESULT OnCommand(HWND hFrame, UINT uCommand) {
    switch (uCommand) {
    case ID_FILE_EXIT:
        DestroyWindow(hFrame);
        return 0;
    case ID_VIEW_TOOLBAR:
        Toggle(hFrame, GetGalleryToolbar(hFrame));
        return 0;
    case ID_VIEW_STATUS_BAR:
        Toggle(hFrame, GetGalleryStatusBar(hFrame));
        break;
    case ID_VIEW_CELL_FRAMES:
        // The exclusive or flips this one bit and keeps the rest of the user data. The canvas must
        // then be invalidated, since it looks at the bit only while painting.
        SetWindowLongPtr(hFrame, GWLP_USERDATA,
                         GetWindowLongPtr(hFrame, GWLP_USERDATA) ^ kHideCellFrames);
        InvalidateRect(GetGalleryCanvas(hFrame), nullptr, TRUE);
        break;
    case ID_HELP_ABOUT:
        SetWindowText(GetGalleryStatusBar(hFrame), kAboutText);
        return 0;
    default:
        return 0;
    }
    // Only the status bar and cell frames cases break to here; the others return before this
    // refresh.
    ToolbarUpdateButtons(GetGalleryToolbar(hFrame));
    return 0;
}

void OnInitMenuPopup(HWND hFrame, HMENU hMenu) {
    // State is worked out afresh whenever a popup opens, so commands need not keep the check marks
    // up to date. Separators were added with id 0, which comes out as enabled and unchecked.
    for (INT i = 0; i < GetMenuItemCount(hMenu); ++i) {
        UINT uCommand = GetMenuItemID(hMenu, i);
        EnableMenuItem(hMenu, uCommand, IsEnabled(uCommand) ? MF_ENABLED : MF_GRAYED);
        CheckMenuItem(hMenu, uCommand, IsChecked(hFrame, uCommand) ? MF_CHECKED : MF_UNCHECKED);
    }
}

void OnUpdateButton(HWND hFrame, NMTBUPDATE& update) {
    // Replaces the whole state: Open gets 0, and the status bar command gets both bits while that
    // bar is shown.
    update.uState = (IsEnabled(update.idCommand) ? TBSTATE_ENABLED : 0) |
                    (IsChecked(hFrame, update.idCommand) ? TBSTATE_CHECKED : 0);
}

LRESULT FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SIZE:
        Layout(hWnd);
        return 0;
    case WM_COMMAND:
        return OnCommand(hWnd, LOWORD(wParam));
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(hWnd, HMENU(static_cast<std::uint32_t>(wParam)));
        return 0;
    case WM_NOTIFY: {
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        // The code must match before the cast to the larger structure, as other notifications
        // carry different data behind the same header.
        if (pHeader != nullptr && pHeader->code == TBN_UPDATEBUTTON) {
            OnUpdateButton(hWnd, *reinterpret_cast<NMTBUPDATE*>(lParam));
        }
        return 0;
    }
    case WM_DESTROY:
        // Ends the GetMessage loop of an on-screen run, with 0 as its exit code.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
}

void RegisterClasses() {
    WNDCLASSA wcFrame;
    wcFrame.lpfnWndProc = FrameProc;
    // A system colour index stands in for a brush here; the added 1 keeps index 0 distinct from
    // "no brush".
    wcFrame.hbrBackground = COLOR_BTNFACE + 1;
    wcFrame.lpszClassName = kFrameClass;
    RegisterClass(&wcFrame);
    WNDCLASSA wcCanvas;
    wcCanvas.style = CS_HREDRAW | CS_VREDRAW;
    wcCanvas.lpfnWndProc = CanvasProc;
    wcCanvas.hbrBackground = COLOR_WINDOW + 1;
    wcCanvas.lpszClassName = kCanvasClass;
    RegisterClass(&wcCanvas);
}

bool CreateParts(HWND hFrame) {
    HWND hToolbar = CreateToolbar(hFrame, ID_TOOLBAR);
    HWND hStatus = CreateStatusBar(hFrame, ID_STATUS_BAR);
    // The size is a placeholder until Layout runs. For a child window the menu argument is its id,
    // by which GetGalleryCanvas finds it again.
    HWND hCanvas = CreateWindowEx(0, kCanvasClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hFrame,
                                  HMENU(ID_CANVAS), HINSTANCE{}, nullptr);
    if (!hToolbar || !hStatus || !hCanvas ||
        !ToolbarAddButtons(hToolbar, GetGalleryModule(), IDR_TOOLBAR)) {
        return false;
    }
    ToolbarSetStatusBar(hToolbar, hStatus);
    SetWindowText(hStatus, kReadyText);
    return true;
}

} // namespace

HWND CreateGalleryFrame(POINT ptOrigin) {
    RegisterClasses();
    HWND hFrame = CreateWindowEx(0, kFrameClass, "Gallery", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 ptOrigin.x, ptOrigin.y, kFrameSize.cx, kFrameSize.cy, HWND{},
                                 CreateGalleryMenu(), HINSTANCE{}, nullptr);
    if (!hFrame || !CreateParts(hFrame)) {
        // Destroying the frame also takes down whichever parts were already created.
        DestroyWindow(hFrame);
        return HWND{};
    }
    Layout(hFrame);
    ShowWindow(hFrame, SW_SHOW);
    UpdateWindow(hFrame);
    return hFrame;
}

HWND GetGalleryCanvas(HWND hFrame) {
    return GetDlgItem(hFrame, static_cast<INT>(ID_CANVAS));
}

HWND GetGalleryToolbar(HWND hFrame) {
    return GetDlgItem(hFrame, static_cast<INT>(ID_TOOLBAR));
}

HWND GetGalleryStatusBar(HWND hFrame) {
    return GetDlgItem(hFrame, static_cast<INT>(ID_STATUS_BAR));
}

HMODULE GetGalleryModule() {
    // The address of a static object lies inside the module this code is linked into, so the
    // lookup finds that module whether it is the program or a library.
    static const int s_iAnchor = 0;
    return GetModuleHandleFromAddress(&s_iAnchor);
}

} // namespace gyro::gallery
