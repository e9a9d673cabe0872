#include "GalleryFrame.h"

#include "GalleryPainter.h"

namespace gyro::gallery {

namespace {

constexpr const char* kFrameClass = "GalleryFrame";
constexpr const char* kCanvasClass = "GalleryCanvas";

LRESULT CanvasProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg != WM_PAINT) {
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    PaintCanvas(hdc);
    EndPaint(hWnd, &ps);
    return 0;
}

HMENU CreateGalleryMenu() {
    HMENU hFile = CreatePopupMenu();
    AppendMenu(hFile, MF_STRING | MF_GRAYED, ID_FILE_OPEN, "&Open...");
    AppendMenu(hFile, MF_SEPARATOR, 0, nullptr);
    AppendMenu(hFile, MF_STRING, ID_FILE_EXIT, "E&xit");
    HMENU hView = CreatePopupMenu();
    AppendMenu(hView, MF_STRING | MF_CHECKED, ID_VIEW_TOOLBAR, "&Toolbar");
    AppendMenu(hView, MF_STRING | MF_CHECKED, ID_VIEW_STATUS_BAR, "&Status bar");
    HMENU hHelp = CreatePopupMenu();
    AppendMenu(hHelp, MF_STRING, ID_HELP_ABOUT, "&About the gallery");
    HMENU hBar = CreateMenu();
    AppendMenu(hBar, MF_POPUP, hFile.value, "&File");
    AppendMenu(hBar, MF_POPUP, hView.value, "&View");
    AppendMenu(hBar, MF_POPUP, hHelp.value, "&Help");
    return hBar;
}

void Layout(HWND hFrame) {
    RECT rcClient{};
    GetClientRect(hFrame, &rcClient);
    MoveWindow(GetGalleryCanvas(hFrame), 0, 0, rcClient.right, rcClient.bottom, TRUE);
}

LRESULT OnCommand(HWND hFrame, UINT uId) {
    if (uId == ID_FILE_EXIT) {
        DestroyWindow(hFrame);
    }
    return 0;
}

LRESULT FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SIZE:
        Layout(hWnd);
        return 0;
    case WM_COMMAND:
        return OnCommand(hWnd, LOWORD(wParam));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }
}

void RegisterClasses() {
    WNDCLASSA wcFrame;
    wcFrame.lpfnWndProc = FrameProc;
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

} // namespace

HWND CreateGalleryFrame(POINT ptOrigin) {
    RegisterClasses();
    HWND hFrame = CreateWindowEx(0, kFrameClass, "Gallery", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 ptOrigin.x, ptOrigin.y, kFrameSize.cx, kFrameSize.cy, HWND{},
                                 CreateGalleryMenu(), HINSTANCE{}, nullptr);
    if (!hFrame) {
        return HWND{};
    }
    CreateWindowEx(0, kCanvasClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hFrame,
                   HMENU(ID_CANVAS), HINSTANCE{}, nullptr);
    Layout(hFrame);
    ShowWindow(hFrame, SW_SHOW);
    UpdateWindow(hFrame);
    return hFrame;
}

HWND GetGalleryCanvas(HWND hFrame) {
    return GetDlgItem(hFrame, static_cast<INT>(ID_CANVAS));
}

} // namespace gyro::gallery
