// The dialog manager: a dialog of 15 controls from its template to its first painted
// frame, and IsDialogMessage for one Tab key.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gfx/Gdi.h"
#include "platform/win/Win.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Both benchmarks create the same modeless dialog from a template on a headless screen. The first
// creates and paints a new dialog in each iteration; the second keeps one dialog and feeds it Tab
// keys. The dialog procedure returns TRUE for WM_INITDIALOG, which lets the dialog manager set the
// initial focus, and FALSE for the rest, which leaves them to default handling. The Tab benchmark
// relies on that focus, since it addresses each key to GetFocus().
INT_PTR FocusFirst(HWND, UINT uMsg, WPARAM, LPARAM) {
    return uMsg == WM_INITDIALOG;
}

// Five rows of a label, an edit and a check box: 15 controls.
DialogTemplate FifteenControls() {
    DialogTemplate dlg;
    dlg.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    dlg.cx = 220;
    dlg.cy = 110;
    dlg.caption = "Bench";
    dlg.fontName = "MS Sans Serif";
    dlg.pointSize = 8;
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    for (SHORT row = 0; row < 5; ++row) {
        // Rows start at 7, 27, 47, 67 and 87; the last edit ends at 99, inside the height of 110.
        SHORT y = static_cast<SHORT>(7 + row * 20);
        // Three ids a row keep them unique: 100 to 102 in row 0, 112 to 114 in row 4.
        auto id = static_cast<INT>(100 + row * 3);
        std::string strRow = std::to_string(row);
        dlg.items.push_back({"STATIC", "&Label " + strRow, id, kChild | SS_LEFT, 0, 7, y, 50, 8});
        dlg.items.push_back({"EDIT", "text", id + 1,
                             kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 60, y, 80, 12});
        dlg.items.push_back({"BUTTON", "Check " + strRow, id + 2,
                             kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 150, y, 60, 10});
    }
    return dlg;
}

void BM_DialogFromTemplateToFirstFrame(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{800, 600});
    DialogTemplate dlg = FifteenControls();
    for (auto _ : state) {
        HWND hDlg = CreateDialogIndirectParamA(HINSTANCE(), &dlg, HWND(), FocusFirst, 0);
        screen.Flush();
        benchmark::DoNotOptimize(hDlg);
        // Destruction and its flush stay untimed, and each iteration starts without the previous
        // dialog.
        state.PauseTiming();
        DestroyWindow(hDlg);
        screen.Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DialogFromTemplateToFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_IsDialogMessageTab(benchmark::State& state) {
    gyro::HeadlessBackend screen(SIZE{800, 600});
    DialogTemplate dlg = FifteenControls();
    HWND hDlg = CreateDialogIndirectParamA(HINSTANCE(), &dlg, HWND(), FocusFirst, 0);
    screen.Flush();
    for (auto _ : state) {
        // Built afresh each time because Tab moves the focus to another control.
        MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        benchmark::DoNotOptimize(IsDialogMessageA(hDlg, &msg));
    }
    DestroyWindow(hDlg);
}
BENCHMARK(BM_IsDialogMessageTab);

} // namespace
