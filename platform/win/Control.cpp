/*
 * Routes the messages of a built-in control to its handlers. DispatchToControl finds the window
 * record, creates the control object on WM_NCCREATE and hands it each message through OnMessage,
 * which asks the subclass first, then its own switch, then DefWindowProcA. Style, text and life
 * state are read from the window record on each call and not cached, so they follow changes made
 * elsewhere; the font handle is kept in the object.
 */
#include "Control.h"

#include "Input.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "WindowSystem.h"
#include "platform/gfx/Gdi.h"

namespace gyro::win {

namespace {

POINT PointOf(LPARAM lParam) {
    // The coordinates are signed words: 0x0005FFFE gives (-2, 5). With the mouse captured, points
    // left of or above the client area arrive this way.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

LRESULT Control::OnMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A subclass sees every message before the switch, so a result here replaces any case below,
    // WM_PAINT included.
    if (std::optional<LRESULT> result = OnControlMessage(uMsg, wParam, lParam))
        return *result;
    switch (uMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(m_hWnd, &ps);
        HGDIOBJ hOld = SelectObject(hdc, HGDIOBJ(Font()));
        OnPaint(hdc);
        // The old font goes back before EndPaint, while hdc is still valid.
        SelectObject(hdc, hOld);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return OnEraseBackground(HDC(static_cast<std::uint32_t>(wParam))) ? 1 : 0;
    case WM_SETFONT:
        m_hFont = HFONT(HGDIOBJ(static_cast<std::uint32_t>(wParam)));
        // The low word of lParam is the sender's redraw flag.
        if (LOWORD(lParam))
            Invalidate();
        return 0;
    case WM_GETFONT:
        // Answers the font as it was set, so null if none was; the fallback in Font() is for
        // drawing only.
        return static_cast<LRESULT>(HGDIOBJ(m_hFont).value);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(PointOf(lParam), wParam), 0;
    case WM_LBUTTONDBLCLK:
        return OnLButtonDoubleClick(PointOf(lParam), wParam), 0;
    case WM_MOUSEMOVE:
        return OnMouseMove(PointOf(lParam), wParam), 0;
    case WM_LBUTTONUP:
        return OnLButtonUp(PointOf(lParam), wParam), 0;
    case WM_CAPTURECHANGED:
        return OnCaptureChanged(), 0;
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<UINT>(wParam)) ? 0
                                                    : DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
    case WM_KEYUP:
        return OnKeyUp(static_cast<UINT>(wParam)) ? 0
                                                  : DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
    case WM_CHAR:
        return OnChar(static_cast<UINT>(wParam)) ? 0 : DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
    case WM_SETFOCUS:
        return OnSetFocus(), 0;
    case WM_KILLFOCUS:
        return OnKillFocus(), 0;
    case WM_ENABLE:
        return OnEnable(wParam != 0), 0;
    case WM_TIMER:
        return OnTimer(wParam), 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
        // Storing the text can run other code, so the handler is called only if the window is
        // still alive; the result was saved beforehand.
        if (IsAlive())
            OnTextChanged();
        return result;
    }
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_NCHITTEST:
        return OnNcHitTest(lParam);
    case WM_NCDESTROY:
        // The subclass releases its outside resources before default processing of the window's
        // last message.
        OnNcDestroy();
        return DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
    default:
        return DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
    }
}

std::optional<LRESULT> Control::OnControlMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    (void)uMsg, (void)wParam, (void)lParam;
    return std::nullopt;
}

bool Control::OnEraseBackground(HDC hdc) {
    (void)hdc;
    return true;
}

LRESULT Control::OnNcHitTest(LPARAM lParam) {
    return DefWindowProcA(m_hWnd, WM_NCHITTEST, 0, lParam);
}

HWND Control::Parent() const {
    return GetAncestor(m_hWnd, GA_PARENT);
}

INT Control::Id() const {
    return GetDlgCtrlID(m_hWnd);
}

DWORD Control::Style() const {
    Window* pWindow = Sys().Find(m_hWnd);
    return pWindow ? pWindow->dwStyle : 0;
}

bool Control::IsEnabled() const {
    // A window that is no longer found has style 0 and so counts as enabled.
    return !(Style() & WS_DISABLED);
}

bool Control::HasFocus() const {
    return GetFocus() == m_hWnd;
}

std::string Control::Text() const {
    Window* pWindow = Sys().Find(m_hWnd);
    return pWindow ? pWindow->strText : std::string();
}

HFONT Control::Font() const {
    return m_hFont ? m_hFont : HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

RECT Control::ClientRect() const {
    RECT rc{};
    GetClientRect(m_hWnd, &rc);
    return rc;
}

void Control::Invalidate() const {
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void Control::Notify(WORD wCode) const {
    // The id goes in the low word and the code in the high one: id 5 with EN_CHANGE (0x0300) gives
    // 0x03000005. The send is synchronous, so the parent may destroy this control before it
    // returns; check IsAlive before going on.
    SendMessageA(Parent(), WM_COMMAND, MAKEWPARAM(Id(), wCode), static_cast<LPARAM>(m_hWnd.value));
}

HBRUSH Control::ControlColor(HDC hdc, UINT uMsg) const {
    HWND hParent = Parent();
    LRESULT result =
        hParent ? SendMessageA(hParent, uMsg, hdc.value, static_cast<LPARAM>(m_hWnd.value))
                : DefWindowProcA(m_hWnd, uMsg, hdc.value, static_cast<LPARAM>(m_hWnd.value));
    HBRUSH hbr(HGDIOBJ(static_cast<std::uint32_t>(result)));
    // A parent may answer 0 or some value that is no brush; the default handling then supplies
    // one, so its answer replaces the parent's.
    if (GetObjectType(hbr) != OBJ_BRUSH)
        hbr = HBRUSH(HGDIOBJ(static_cast<std::uint32_t>(
            DefWindowProcA(m_hWnd, uMsg, hdc.value, static_cast<LPARAM>(m_hWnd.value)))));
    return hbr;
}

bool Control::IsAlive() const {
    Window* pWindow = Sys().Find(m_hWnd);
    // A record can still be found when its window is no longer Alive, so finding it is not enough.
    return pWindow && pWindow->life == WindowLife::Alive;
}

LRESULT DispatchToControl(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                          std::unique_ptr<Control> (*pfnCreate)(HWND, const CREATESTRUCTA&)) {
    Window* pWindow = Sys().Find(hWnd);
    if (!pWindow)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    // The object is made before the dispatch below, so it receives this same WM_NCCREATE. Messages
    // that come earlier find no object and get default processing, and an existing object is never
    // replaced.
    if (uMsg == WM_NCCREATE && !pWindow->pControl && lParam)
        pWindow->pControl = pfnCreate(hWnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    Control* pControl = pWindow->pControl.get();
    return pControl ? pControl->OnMessage(uMsg, wParam, lParam)
                    : DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

Control* ControlObjectOf(HWND hWnd) {
    Window* pWindow = Sys().Find(hWnd);
    // Null both for an unknown handle and for a window that has no control object.
    return pWindow ? pWindow->pControl.get() : nullptr;
}

} // namespace gyro::win
