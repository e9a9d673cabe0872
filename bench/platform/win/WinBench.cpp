// The cost of a SendMessage round trip and of composing a screen of top-level windows.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/Gdi.h"
#include "platform/win/Win.h"

#include <benchmark/benchmark.h>

namespace {

// One window class serves the three benchmarks: its procedure answers WM_USER with the sum of the
// parameters and leaves other messages to DefWindowProcA. Create registers the class on first use
// and opens a top-level window. The message benchmark times the call into the procedure and back
// on a window that is never shown. The other two open five windows and flush them before the loop,
// so that the first paint is not measured.
LRESULT Echo(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_USER)
        return static_cast<LRESULT>(wParam) + lParam;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void RegisterBenchClass() {
    // The static initialiser runs once per process, however many windows are created; registering
    // the same class name again would fail.
    static bool bRegistered = [] {
        WNDCLASSA wc;
        wc.lpfnWndProc = &Echo;
        // A system colour index plus one stands for a brush here; the one keeps index 0 apart from
        // a null brush.
        wc.hbrBackground = COLOR_HIGHLIGHT + 1;
        wc.lpszClassName = "Bench";
        return RegisterClassA(&wc) != 0;
    }();
    (void)bRegistered;
}

HWND Create(DWORD dwStyle, RECT rc) {
    RegisterBenchClass();
    return CreateWindowExA(0, "Bench", "", dwStyle, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, HWND(), HMENU(), HINSTANCE(), nullptr);
}

void BM_SendMessageRoundTrip(benchmark::State& state) {
    gyro::HeadlessBackend screen;
    HWND hWnd = Create(WS_POPUP, {0, 0, 10, 10});
    WPARAM i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(hWnd, WM_USER, ++i, 1));
}
BENCHMARK(BM_SendMessageRoundTrip);

// Five overlapping windows of 640 × 400 on a 1280 × 800 screen.
void OpenFiveWindows() {
    // The last window, at i = 4, spans 600 to 1240 by 360 to 760, so all five fit on the screen.
    for (INT i = 0; i < 5; ++i)
        Create(WS_POPUP | WS_VISIBLE, {i * 150, i * 90, i * 150 + 640, i * 90 + 400});
}

void BM_ComposeScreen(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{1280, 800});
    OpenFiveWindows();
    screen.Flush();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen.ComposeScreen());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeScreen)->Unit(benchmark::kMillisecond);

// Every window erased and painted again, presented and composed: one full frame.
void BM_RepaintAndComposeScreen(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{1280, 800});
    OpenFiveWindows();
    screen.Flush();
    for (auto _ : state) {
        // A null parent starts at the topmost top-level window, and GW_HWNDNEXT goes down the
        // z-order until it gives null.
        for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
            InvalidateRect(h, nullptr, TRUE);
        benchmark::DoNotOptimize(screen.ComposeScreen());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintAndComposeScreen)->Unit(benchmark::kMillisecond);

} // namespace
