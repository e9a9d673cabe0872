/*
 * Builds the frame window with its toolbar, status bar and view, keeps them laid out, and turns
 * their window messages into calls on WindowEvents. Both window classes find their FrameWindow
 * through the window's user data, set at WM_NCCREATE and cleared by the destructor. A size change
 * of the frame leads to Layout, which moves the view, whose own WM_SIZE then reports the new size
 * to the events. That chain already runs inside the constructor, so the events object has to be
 * ready for calls before the FrameWindow is complete.
 */
#include "FrameWindow.h"

#include <algorithm>

namespace gyro::app {

namespace {

constexpr const char* kFrameClass = "GyroviewFrame";
constexpr const char* kViewClass = "GyroviewView";
constexpr UINT kToolbarId = 1;
constexpr UINT kStatusBarId = 2;
constexpr UINT kViewId = 3;
constexpr UINT_PTR kTickTimer = 1;

FrameWindow* WindowOf(HWND hWnd) {
    return reinterpret_cast<FrameWindow*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

// Stores the object at creation so every later message reaches it.
FrameWindow* Attach(HWND hWnd, UINT uMsg, LPARAM lParam) {
    // WM_NCCREATE carries the pointer given as the last argument of CreateWindowExA. A message
    // that comes earlier, such as WM_GETMINMAXINFO, finds null and gets the default handling.
    if (uMsg == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    return WindowOf(hWnd);
}

bool IsMouseMessage(UINT uMsg) {
    // The range runs from mouse moves through the left, right and middle buttons. The vertical
    // wheel lies just past its end; the extra buttons and the horizontal wheel stay with the
    // default handling.
    return (uMsg >= WM_MOUSEMOVE && uMsg <= WM_MBUTTONDBLCLK) || uMsg == WM_MOUSEWHEEL;
}

} // namespace

void FrameWindow::RegisterClasses() {
    WNDCLASSA wc;
    // A class name can be registered once per module, so a second FrameWindow finds the classes in
    // place and skips this.
    if (!GetClassInfoA(HINSTANCE(), kFrameClass, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = FrameProc;
        // A system colour stands in for a brush as its index plus one, which keeps 0 free to mean
        // no brush.
        wc.hbrBackground = COLOR_BTNFACE + 1;
        wc.lpszClassName = kFrameClass;
        RegisterClassA(&wc);
    }
    if (!GetClassInfoA(HINSTANCE(), kViewClass, &wc)) {
        wc = WNDCLASSA{};
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = kViewClass;
        RegisterClassA(&wc);
    }
}

FrameWindow::FrameWindow(WindowEvents& events, LPCSTR pszTitle, SIZE viewSize)
    : m_events(events), m_strTitle(pszTitle) {
    RegisterClasses();
    m_hFrame = CreateWindowExA(0, kFrameClass, pszTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                               0, viewSize.cx, viewSize.cy, HWND(), HMENU(), HINSTANCE(), this);
    if (!m_hFrame)
        return;
    // From here on the order matters: the toolbar needs the status bar's handle, and SetViewSize
    // measures both bars and the view.
    m_hToolbar = CreateToolbar(m_hFrame, kToolbarId);
    m_hStatus = CreateStatusBar(m_hFrame, kStatusBarId);
    ToolbarSetStatusBar(m_hToolbar, m_hStatus);
    m_hView = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, m_hFrame,
                              HMENU(kViewId), HINSTANCE(), this);
    SetViewSize(viewSize);
}

FrameWindow::~FrameWindow() {
    // The user data is cleared before DestroyWindow so that the messages it sends get the default
    // handling instead of reaching a half-destroyed object. WM_DESTROY therefore posts no quit
    // message on this path. The check covers a frame that is already gone, for instance closed by
    // the program.
    if (IsWindow(m_hFrame)) {
        SetWindowLongPtrA(m_hFrame, GWLP_USERDATA, 0);
        if (IsWindow(m_hView))
            SetWindowLongPtrA(m_hView, GWLP_USERDATA, 0);
        DestroyWindow(m_hFrame);
    }
}

SIZE FrameWindow::SetViewSize(SIZE size) {
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Each pass measures the room around the view anew: a menu bar that wraps to more or
    // fewer rows at the frame's new width changes it.
    for (int iPass = 0; iPass < 3; ++iPass) {
        SIZE around = RoomAroundView();
        // With a room of 10 x 90, a view of 800 x 600 asks for a frame of 810 x 690. On an 800 x
        // 600 screen the frame is cut to 800 x 600 and the view ends up 790 x 510.
        SIZE frame{std::min(size.cx + around.cx, screen.cx),
                   std::min(size.cy + around.cy, screen.cy)};
        RECT rcWindow;
        GetWindowRect(m_hFrame, &rcWindow);
        // The frame is no larger than the screen, so the upper bounds cannot fall below 0, as
        // clamp requires. On a screen 1024 wide, a frame 810 wide at left 300 moves to 214.
        MoveWindow(m_hFrame, std::clamp<LONG>(rcWindow.left, 0, screen.cx - frame.cx),
                   std::clamp<LONG>(rcWindow.top, 0, screen.cy - frame.cy), frame.cx, frame.cy,
                   TRUE);
        // Moving to an unchanged size sends no WM_SIZE, so the layout is asked for directly.
        Layout();
        if (RoomAroundView() == around)
            break;
    }
    return ViewSize();
}

// What the frame adds to the view each way: its edges and menu bar, and the toolbar and
// status bar above and below the view, which spans the client area's width.
SIZE FrameWindow::RoomAroundView() const {
    RECT rcWindow, rcClient, rcView;
    GetWindowRect(m_hFrame, &rcWindow);
    GetClientRect(m_hFrame, &rcClient);
    GetClientRect(m_hView, &rcView);
    SIZE around{(rcWindow.right - rcWindow.left) - rcClient.right,
                (rcWindow.bottom - rcWindow.top) - rcClient.bottom};
    LONG cyBars = rcClient.bottom - rcView.bottom;
    // Before the first layout the view has no size yet: the bars tell their heights.
    if (rcView.bottom <= 1) {
        // A height of 1 is also the floor Layout gives the view in a frame too low for it; there
        // too the difference would not give the bars' true heights.
        RECT rcBar;
        GetWindowRect(m_hToolbar, &rcBar);
        cyBars = rcBar.bottom - rcBar.top;
        GetWindowRect(m_hStatus, &rcBar);
        cyBars += rcBar.bottom - rcBar.top;
    }
    around.cy += cyBars;
    return around;
}

void FrameWindow::SetTicking(bool bTicking) {
    // Setting a running timer again would restart its interval, so repeated calls could keep
    // putting the tick off.
    if (bTicking == m_bTicking)
        return;
    m_bTicking = bTicking;
    if (bTicking)
        SetTimer(m_hFrame, kTickTimer, kTickMs, nullptr);
    else
        KillTimer(m_hFrame, kTickTimer);
}

SIZE FrameWindow::ViewSize() const {
    RECT rc;
    GetClientRect(m_hView, &rc);
    return {rc.right, rc.bottom};
}

RECT FrameWindow::ViewRectInFrame() const {
    RECT rcFrame, rcView;
    GetWindowRect(m_hFrame, &rcFrame);
    GetWindowRect(m_hView, &rcView);
    return {rcView.left - rcFrame.left, rcView.top - rcFrame.top, rcView.right - rcFrame.left,
            rcView.bottom - rcFrame.top};
}

void FrameWindow::SetStatusText(const std::string& strText) {
    SetWindowTextA(m_hStatus, strText.c_str());
}

void FrameWindow::SetDocumentName(const std::string& strName) {
    SetWindowTextA(m_hFrame, (strName.empty() ? m_strTitle : strName + " - " + m_strTitle).c_str());
}

void FrameWindow::Layout() {
    // The frame can receive WM_SIZE while it is still being created, before the view exists.
    if (!m_hView)
        return;
    INT cyToolbar = ToolbarAutoSize(m_hToolbar);
    INT cyStatus = StatusBarAutoSize(m_hStatus);
    RECT rc;
    GetClientRect(m_hFrame, &rc);
    // In a client area 690 high with bars of 28 and 22, the view starts at y 28 and is 640 high.
    MoveWindow(m_hView, 0, cyToolbar, rc.right, std::max<LONG>(rc.bottom - cyToolbar - cyStatus, 1),
               TRUE);
}

LRESULT FrameWindow::FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    FrameWindow* pWindow = Attach(hWnd, uMsg, lParam);
    return pWindow ? pWindow->OnFrameMessage(hWnd, uMsg, wParam, lParam)
                   : DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT FrameWindow::ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    FrameWindow* pWindow = Attach(hWnd, uMsg, lParam);
    return pWindow ? pWindow->OnViewMessage(hWnd, uMsg, wParam, lParam)
                   : DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT FrameWindow::OnFrameMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_COMMAND:
        m_events.OnCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        m_events.OnInitMenuPopup(HMENU(static_cast<std::uint32_t>(wParam)));
        return 0;
    case WM_MENUSELECT:
        // The low word is a command id, or the position of an item that opens a submenu.
        m_events.OnMenuSelect(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        auto* pUpdate = reinterpret_cast<NMTBUPDATE*>(lParam);
        // The state travels both ways in the notification: the toolbar's current value goes in,
        // and the answer is written back for it to read.
        if (pUpdate && pUpdate->hdr.code == TBN_UPDATEBUTTON)
            pUpdate->uState = m_events.ToolbarButtonState(pUpdate->idCommand, pUpdate->uState);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kTickTimer)
            m_events.OnTick();
        return 0;
    case WM_SETFOCUS:
        // The frame passes the keyboard on, since key messages are reported to the events from the
        // view.
        SetFocus(m_hView);
        return 0;
    case WM_CLOSE:
        // The default handling, which would destroy the window, is not reached, so closing is left
        // to OnClose.
        m_events.OnClose();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        // Posted messages have room for 256 numbers from kFirstPostedMessage; a number beyond that
        // falls through to the default handling.
        if (uMsg >= kFirstPostedMessage && uMsg < kFirstPostedMessage + 0x100) {
            m_events.OnPosted(uMsg, wParam, lParam);
            return 0;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

LRESULT FrameWindow::OnViewMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (IsMouseMessage(uMsg)) {
        m_events.OnViewMouse(uMsg, wParam, lParam);
        return 0;
    }
    switch (uMsg) {
    case WM_SIZE:
        m_events.OnViewSize({LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, so nothing is painted ahead of OnViewPaint and the view
        // does not flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming back.
        HDC hdc = BeginPaint(hWnd, &ps);
        m_events.OnViewPaint(hdc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_CHAR:
        m_events.OnViewKey(uMsg, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        if (m_events.OnViewSetCursor())
            return TRUE;
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

} // namespace gyro::app
