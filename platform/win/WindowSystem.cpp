#include "WindowSystem.h"

#include "BuiltInClasses.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "Window.h"
#include "platform/gfx/SysColor.h"

#include "platform/module/Module.h"

#include <algorithm>
#include <chrono>

namespace gyro::win {

namespace {

// A window and then its descendants hear of the change once each, and paint again in
// the new colours. A handler may destroy windows, so each is looked up again.
void SendSysColorChange(HWND hWnd) {
    SendMessageA(hWnd, WM_SYSCOLORCHANGE, 0, 0);
    if (!IsWindow(hWnd))
        return;
    InvalidateRect(hWnd, nullptr, TRUE);
    std::vector<HWND> children;
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
        children.push_back(hChild);
    for (HWND hChild : children)
        if (IsWindow(hChild))
            SendSysColorChange(hChild);
}

// The system colours belong to the graphics layer; their change reaches every window,
// top-level windows first, and the window system passes it on itself, so no window
// needs to pass it to its children.
void BroadcastSysColorChange() {
    for (HWND hTop : std::vector<HWND>(Sys().topLevels))
        if (IsWindow(hTop))
            SendSysColorChange(hTop);
}

} // namespace

WindowSystem& WindowSystem::Get() {
    static WindowSystem instance;
    static const INT iListener = gfx::AddSysColorListener(&BroadcastSysColorChange);
    (void)iListener;
    return instance;
}

WindowSystem::WindowSystem() {
    RegisterBuiltInClasses(classes);
}

Window* WindowSystem::Find(HWND hWnd) {
    auto it = m_windows.find(hWnd.value);
    return it == m_windows.end() ? nullptr : it->second.get();
}

Window* WindowSystem::Lookup(HWND hWnd) {
    Window* pWindow = Find(hWnd);
    if (!pWindow)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return pWindow;
}

Window& WindowSystem::Add(std::unique_ptr<Window> pWindow) {
    Window& window = *pWindow;
    m_windows.emplace(window.hWnd.value, std::move(pWindow));
    return window;
}

void WindowSystem::Retire(Window& window) {
    auto it = m_windows.find(window.hWnd.value);
    if (it == m_windows.end())
        return;
    window.life = WindowLife::Dead;
    m_retired.push_back(std::move(it->second));
    m_windows.erase(it);
    FreeIfRetired(window);
}

void WindowSystem::FreeIfRetired(Window& window) {
    if (window.life != WindowLife::Dead || window.iDispatchDepth > 0)
        return;
    std::erase_if(m_retired, [&](const auto& p) { return p.get() == &window; });
}

HWND WindowSystem::NewHandle() {
    return HWND(m_nextHandle++);
}

std::vector<HWND> WindowSystem::AllWindows() const {
    std::vector<HWND> handles;
    for (const auto& [value, pWindow] : m_windows)
        handles.push_back(pWindow->hWnd);
    return handles;
}

ULONGLONG WindowSystem::Now() {
    if (IBackend* pBackend = Backend())
        return pBackend->NowMs();
    auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

LRESULT CallProcedure(Window& window, WNDPROC pfnProc, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    ++window.iDispatchDepth;
    LRESULT result = pfnProc ? pfnProc(window.hWnd, uMsg, wParam, lParam)
                             : DefWindowProcA(window.hWnd, uMsg, wParam, lParam);
    --window.iDispatchDepth;
    Sys().FreeIfRetired(window);
    return result;
}

LRESULT Send(Window& window, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CallProcedure(window, window.pfnProc, uMsg, wParam, lParam);
}

LRESULT SendIfAlive(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    Window* pWindow = Sys().Find(hWnd);
    return pWindow ? Send(*pWindow, uMsg, wParam, lParam) : 0;
}

} // namespace gyro::win
