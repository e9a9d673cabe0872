// The viewer's windows: a frame with a menu bar, a toolbar along the top, a status bar
// along the bottom and the 3D view between them. Both windows hand what happens to
// them to the program's events.
#pragma once

#include "platform/gfx/Gdi.h"
#include "platform/win/Win.h"

#include <string>

namespace gyro::app {

class WindowEvents {
public:
    // The frame.
    virtual void OnCommand(UINT uId) = 0;
    virtual void OnInitMenuPopup(HMENU hMenu) = 0;
    virtual void OnMenuSelect(UINT uId, UINT uFlags) = 0;
    // The toolbar's button state before it paints.
    virtual UINT ToolbarButtonState(UINT uId, UINT uState) = 0;
    virtual void OnTick() = 0;
    virtual void OnClose() = 0;
    // A message the program posted to the frame (kFirstPostedMessage and above).
    virtual void OnPosted(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    // The 3D view.
    virtual void OnViewSize(SIZE size) = 0;
    virtual void OnViewPaint(HDC hdc) = 0;
    virtual void OnViewMouse(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnViewKey(UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    virtual bool OnViewSetCursor() = 0;

protected:
    ~WindowEvents() = default;
};

class FrameWindow {
public:
    static constexpr UINT kFirstPostedMessage = WM_APP;

    // The frame and its parts, sized so that the view is viewSize large; not shown yet.
    // Null handles when the window system refuses.
    FrameWindow(WindowEvents& events, LPCSTR pszTitle, SIZE viewSize);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    bool IsCreated() const { return static_cast<bool>(m_hView); }
    HWND Frame() const { return m_hFrame; }
    HWND View() const { return m_hView; }
    HWND Toolbar() const { return m_hToolbar; }
    HWND StatusBar() const { return m_hStatus; }

    // Resizes the frame so that the view gets the size, as far as the screen allows: the
    // whole frame stays on the screen, moved onto it and with the view made smaller
    // where it would not fit. Returns the view's size.
    SIZE SetViewSize(SIZE size);
    SIZE ViewSize() const;
    // The view's rectangle in the frame's window coordinates.
    RECT ViewRectInFrame() const;
    void SetStatusText(const std::string& strText);
    // The title names the document shown before the program ("duck.dae - Gyroview");
    // the program's name alone when strName is empty.
    void SetDocumentName(const std::string& strName);
    void Layout();

    // The frame's clock tick, about 60 per second, runs only while something needs it
    // (a frame to draw, a transition, a timer sink of the navigation mode), so an idle
    // viewer does not wake.
    static constexpr UINT kTickMs = 16;
    void SetTicking(bool bTicking);
    bool IsTicking() const { return m_bTicking; }

private:
    static LRESULT FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static void RegisterClasses();
    SIZE RoomAroundView() const;
    LRESULT OnFrameMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnViewMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    WindowEvents& m_events;
    std::string m_strTitle;
    HWND m_hFrame;
    HWND m_hView;
    bool m_bTicking = false;
    HWND m_hToolbar;
    HWND m_hStatus;
};

} // namespace gyro::app
