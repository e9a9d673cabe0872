// gyroview: the reference viewer for the navigation component, in a window or
// headless from a script.
#include "CommandLine.h"
#include "Display.h"
#include "ScriptRunner.h"
#include "Viewer.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace gyro::app;

// Written by the signal handler and polled by the loop in RunWindow. A handler may portably do
// little more than set a flag of this type, so the shutdown itself happens outside it.
volatile std::sig_atomic_t g_bInterrupted = 0;

void OnInterrupt(int) {
    g_bInterrupted = 1;
}

// 1 means the run started but a step or an output file failed. 2 means it never got going: a bad
// command line, an unreadable script, or a viewer that could not be created.
constexpr int kExitStepFailed = 1;
constexpr int kExitUsage = 2;

std::optional<Script> LoadScript(const std::string& strPath, std::string& strError) {
    std::error_code ec;
    std::ifstream in(strPath, std::ios::binary);
    // A folder opens as an empty file would.
    if (!in || std::filesystem::is_directory(strPath, ec)) {
        strError = "cannot read the script " + strPath;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<Script> script = ParseScript(text.str(), strError);
    if (!script)
        strError = strPath + ": " + strError;
    return script;
}

// A virtual screen with room for the frame around the largest view the run asks for,
// so that no headless view is made smaller to fit.
SIZE ScreenFor(SIZE view, const std::optional<Script>& script) {
    // Width and height grow separately, so steps of 2000x500 and 800x1200 need room for 2000x1200.
    if (script)
        for (const ScriptStep& step : script->steps)
            if (step.kind == StepKind::Size)
                view = {std::max(view.cx, step.numbers[0]), std::max(view.cy, step.numbers[1])};
    // A 1280x720 view needs only 1344x976 and gets the 1920x1080 minimum; a 2000x900 view gets
    // 2064x1156.
    return {std::max<LONG>(1920, view.cx + 64), std::max<LONG>(1080, view.cy + 256)};
}

int RunHeadless(const CommandLine& line) {
    std::string strError;
    std::optional<Script> script;
    // The script is parsed before the display exists because its size steps decide how large the
    // virtual screen must be.
    if (!line.strScript.empty() && !(script = LoadScript(line.strScript, strError))) {
        std::fprintf(stderr, "gyroview: %s\n", strError.c_str());
        return kExitUsage;
    }
    std::error_code ec;
    // With the error_code overload a failure does not throw, and the run goes on.
    std::filesystem::create_directories(line.strOutDir, ec);
    // Declared before the viewer, which keeps a reference to it, so that it is destroyed after the
    // viewer.
    std::unique_ptr<Display> pDisplay = CreateHeadlessDisplay(ScreenFor(line.viewSize, script));
    ViewerOptions options{line.viewSize, line.strModel, false};
    std::unique_ptr<Viewer> pViewer = Viewer::Create(*pDisplay, options, strError);
    if (!pViewer) {
        std::fprintf(stderr, "gyroview: %s\n", strError.c_str());
        return kExitUsage;
    }
    bool bOk = true;
    std::filesystem::path out(line.strOutDir);
    if (script) {
        std::string strScriptDir = std::filesystem::path(line.strScript).parent_path().string();
        ScriptRunner runner(*pViewer, *pDisplay->Headless(), line.strOutDir, strScriptDir);
        bOk = runner.Run(*script);
    } else {
        bOk = pViewer->SaveFrame((out / "frame.png").string());
    }
    // SaveCamera stands left of the && so that camera.txt is written even when an earlier step
    // failed; that failure still decides the exit code.
    bOk = pViewer->SaveCamera((out / "camera.txt").string()) && bOk;
    return bOk ? 0 : kExitStepFailed;
}

// Takes over the display. The viewer is a local here, so it is gone before the parameter it refers
// to.
int RunWindow(const CommandLine& line, std::unique_ptr<Display> pDisplay) {
    std::string strError;
    ViewerOptions options{line.viewSize, line.strModel, true};
    std::unique_ptr<Viewer> pViewer = Viewer::Create(*pDisplay, options, strError);
    if (!pViewer) {
        std::fprintf(stderr, "gyroview: %s\n", strError.c_str());
        return kExitUsage;
    }
    // Ctrl+C in the terminal ends the viewer as closing its window would; the frame's
    // clock tick brings the loop round often enough to notice.
    std::signal(SIGINT, OnInterrupt);
    // The handlers go in only once the viewer exists; until then a signal keeps its earlier
    // effect, by default ending the process.
    std::signal(SIGTERM, OnInterrupt);
    MSG msg;
    // The flag is tested only between messages, as GetMessageA blocks until one arrives. WM_QUIT
    // makes it return 0 and ends the loop too.
    while (!g_bInterrupted && GetMessageA(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string strError;
    std::optional<CommandLine> line =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), strError);
    if (!line) {
        std::fprintf(stderr, "gyroview: %s\n%s", strError.c_str(), kUsage);
        return kExitUsage;
    }
    if (line->bHelp) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (line->bHeadless)
        return RunHeadless(*line);
    std::unique_ptr<Display> pDisplay = CreateWindowDisplay(strError);
    if (!pDisplay) {
        // Without a window display the same command line runs headless, so the exit code then
        // follows the headless rules.
        std::fprintf(stderr, "gyroview: %s; running headless, output in %s\n", strError.c_str(),
                     line->strOutDir.c_str());
        return RunHeadless(*line);
    }
    return RunWindow(*line, std::move(pDisplay));
}
