// A headless screen and window classes whose procedure records every message and
// lets a test answer any message of any window.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/Gdi.h"
#include "platform/module/Module.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gyro::wintest {

struct Message {
    HWND hWnd;
    UINT uMsg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Classes: "Plain" (white background), "DoubleClicks" (CS_DBLCLKS), "SaveBits"
// (CS_SAVEBITS), "Bare" (no background brush).
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    HWND Create(DWORD dwStyle, RECT rc, HWND hParent = HWND(), UINT uId = 0,
                LPCSTR pszClass = "Plain", DWORD dwExStyle = 0, LPVOID lpParam = nullptr);
    // Answers the window's messages first; nullopt passes a message on to the default.
    void On(HWND hWnd, Handler handler) { m_handlers[hWnd] = std::move(handler); }
    // The handler of the next window created, from its very first message.
    void OnNext(Handler handler) { m_next = std::move(handler); }

    const std::vector<Message>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // The messages of one window (or every window for a null one), in order, limited to
    // those in the list when it is not empty.
    std::vector<UINT> Of(HWND hWnd, std::initializer_list<UINT> only = {}) const;
    std::vector<Message> MessagesOf(HWND hWnd, UINT uMsg) const;

    static LRESULT Procedure(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

private:
    static Recorder* s_pCurrent;
    std::vector<Message> m_log;
    std::unordered_map<HWND, Handler> m_handlers;
    Handler m_next;
};

class WinTest : public ::testing::Test {
protected:
    HeadlessBackend screen{SIZE{640, 480}};
    Recorder windows;

    COLORREF At(INT x, INT y) { return screen.ScreenPixel(x, y); }
    // Fills the window's client area with the colour on every WM_PAINT.
    void PaintWith(HWND hWnd, COLORREF cr);
};

// The program's own module, which carries the fixtures' resources.
HMODULE TestModule();

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);

} // namespace gyro::wintest
