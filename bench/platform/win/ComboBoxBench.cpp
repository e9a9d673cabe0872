// Opening the drop-down list of a combo box of 1,000 items to its first painted frame,
// and closing it again.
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

} // namespace
