/*
 * Gives the tests their window classes and routes every message of those windows through one
 * static procedure. The procedure finds the living Recorder through s_pCurrent, logs the message,
 * offers it to the window's handler and falls back to DefWindowProcA when there is no handler or
 * it returns nullopt. As there is a single s_pCurrent, only one Recorder can be in use at a time.
 */
#include "WinTestSupport.h"

namespace gyro::wintest {

Recorder* Recorder::s_pCurrent = nullptr;

namespace {

void RegisterOnce(LPCSTR pszName, UINT uStyle, DWORD_PTR hbrBackground) {
    WNDCLASSA wc;
    // Each test constructs a Recorder, so a class that is already registered is left as it is.
    if (GetClassInfoA(HINSTANCE(), pszName, &wc))
        return;
    wc.style = uStyle;
    wc.lpfnWndProc = &Recorder::Procedure;
    wc.cbWndExtra = 16;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = pszName;
    RegisterClassA(&wc);
}

} // namespace

Recorder::Recorder() {
    s_pCurrent = this;
    RegisterOnce("Plain", 0, COLOR_WINDOW + 1);
    RegisterOnce("DoubleClicks", CS_DBLCLKS, COLOR_WINDOW + 1);
    RegisterOnce("SaveBits", CS_SAVEBITS, COLOR_WINDOW + 1);
    RegisterOnce("Bare", 0, 0);
}

Recorder::~Recorder() {
    // The reset comes before the pointer is cleared, so messages sent while windows go away still
    // reach their handlers.
    ResetWindowSystem();
    s_pCurrent = nullptr;
}

HWND Recorder::Create(DWORD dwStyle, RECT rc, HWND hParent, UINT uId, LPCSTR pszClass,
                      DWORD dwExStyle, LPVOID lpParam) {
    return CreateWindowExA(dwExStyle, pszClass, "", dwStyle, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, hParent, HMENU(uId), HINSTANCE(), lpParam);
}

std::vector<UINT> Recorder::Of(HWND hWnd, std::initializer_list<UINT> only) const {
    std::vector<UINT> messages;
    for (const Message& m : m_log) {
        // An empty list means no filter.
        bool bListed =
            only.size() == 0 || std::find(only.begin(), only.end(), m.uMsg) != only.end();
        if ((!hWnd || m.hWnd == hWnd) && bListed)
            messages.push_back(m.uMsg);
    }
    return messages;
}

std::vector<Message> Recorder::MessagesOf(HWND hWnd, UINT uMsg) const {
    std::vector<Message> messages;
    for (const Message& m : m_log)
        if ((!hWnd || m.hWnd == hWnd) && m.uMsg == uMsg)
            messages.push_back(m);
    return messages;
}

LRESULT Recorder::Procedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Recorder* pSelf = s_pCurrent;
    if (!pSelf)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    pSelf->m_log.push_back(Message{hWnd, uMsg, wParam, lParam});
    // The handler set by OnNext is bound here because its window has no handle before creation
    // starts. Clearing m_next keeps later windows from taking it too.
    if (pSelf->m_next && uMsg == WM_NCCREATE) {
        pSelf->m_handlers[hWnd] = std::move(pSelf->m_next);
        pSelf->m_next = nullptr;
    }
    auto it = pSelf->m_handlers.find(hWnd);
    if (it != pSelf->m_handlers.end()) {
        // Since a copy runs, state that a handler holds by value does not last from one message to
        // the next; it has to capture references.
        Handler handler = it->second; // may replace itself while it runs
        if (std::optional<LRESULT> result = handler(hWnd, uMsg, wParam, lParam))
            return *result;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void WinTest::PaintWith(HWND hWnd, COLORREF cr) {
    // Takes the place of any handler the window had.
    windows.On(hWnd, [cr](HWND h, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        FillSolidRect(hdc, &rc, cr);
        EndPaint(h, &ps);
        return 0;
    });
}

HMODULE TestModule() {
    // The address of a static variable lies inside the module that contains this code, which
    // identifies that module.
    static int anchor;
    return GetModuleHandleFromAddress(&anchor);
}

} // namespace gyro::wintest
