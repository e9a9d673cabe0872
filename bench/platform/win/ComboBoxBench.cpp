// Opening the drop-down list of a combo box of 1,000 items to its first painted frame,
// and closing it again; one keystroke in an edit box to its repainted pixels.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/Gdi.h"
#include "platform/win/Win.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_OpenComboListOf1000Items(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{1280, 800});
    HWND hFrame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, HWND(),
                                  HMENU(), HINSTANCE(), nullptr);
    HWND hCombo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 20,
                                  20, 200, 300, hFrame, HMENU(1), HINSTANCE(), nullptr);
    for (INT i = 0; i < 1000; ++i)
        SendMessageA(hCombo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(("Model " + std::to_string(i)).c_str()));
    SendMessageA(hCombo, CB_SETCURSEL, 500, 0);
    screen.Flush();
    for (auto _ : state) {
        SendMessageA(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
        benchmark::DoNotOptimize(screen.ComposeScreen());
        SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenComboListOf1000Items)->Unit(benchmark::kMillisecond);

// A character typed at the end of a line of 40, then taken back, each to the pixels the
// screen shows.
void BM_KeystrokeInAnEditToItsRepaint(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{640, 480});
    HWND hFrame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, HWND(),
                                  HMENU(), HINSTANCE(), nullptr);
    HWND hEdit = CreateWindowExA(0, "EDIT", "/models/parts/housing-left-revision-7.stl",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 20, 20, 300,
                                 24, hFrame, HMENU(1), HINSTANCE(), nullptr);
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 40, 40);
    screen.Flush();
    for (auto _ : state) {
        screen.Text("x");
        benchmark::DoNotOptimize(screen.ScreenPixel(30, 30));
        screen.Key(VK_BACK);
        benchmark::DoNotOptimize(screen.ScreenPixel(30, 30));
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_KeystrokeInAnEditToItsRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
