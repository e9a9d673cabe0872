// Runs a headless script against the viewer: input through the virtual screen as a
// user's would come, virtual time in frames of 1/60 s, and files in the output folder.
#pragma once

#include "Script.h"
#include "Viewer.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro {
class HeadlessBackend;
}

namespace gyro::app {

// The pixel of the view nearest its centre whose pick ray meets the model, as the
// context menu and the navigation mode pick: what "model" stands for in a script. None
// when no part of the model is in the view.
std::optional<POINT> FindModelPixel(const host::ViewState& state);

class ScriptRunner {
public:
    // strOutDir receives shots, cameras and sessions; models are found relative to
    // strScriptDir. Context menus that the script's right clicks open are dismissed.
    ScriptRunner(Viewer& viewer, HeadlessBackend& screen, std::string strOutDir,
                 std::string strScriptDir);

    // Every step in order; a step that fails is said on stderr with its line and the
    // run goes on. False when any step failed. A step that opens a modal dialog (or a
    // menu) returns only when it closes: the steps after it run inside that loop, one
    // each time it waits, until one of them closes it.
    bool Run(const Script& script);
    bool RunStep(const ScriptStep& step);

    static constexpr INT kFramesPerSecond = 60;

private:
    void RunNextStep();
    // The idle handler of the screen: the next step, when a loop waits inside a step.
    bool RunNextStepInLoop();
    bool ClickControl(const ScriptStep& step);
    bool SaveDesktop(const ScriptStep& step);
    POINT ToScreen(POINT ptView) const;
    void MoveTo(POINT pt);
    void Press(Button button, POINT pt);
    void Release(Button button, POINT pt);
    void SetModifiers(INT iModifiers);
    void Wait(INT iFrames);
    bool Size(const ScriptStep& step);
    bool Key(const ScriptStep& step);
    // Move, press, release, click, drag and wheel.
    bool Pointer(const ScriptStep& step);
    void Drag(Button button, POINT from, POINT to, INT iSteps);
    // Shots, cameras, models and sessions.
    bool File(const ScriptStep& step);
    bool Command(const ScriptStep& step);
    bool Context(const ScriptStep& step);
    bool Set(const ScriptStep& step);
    // The step's first iCount points (those it has) in pixels of the view, each "model"
    // found on the model now; false when the model shows nowhere in the view.
    bool ViewPoints(const ScriptStep& step, std::size_t iCount, std::vector<POINT>& points) const;
    std::string OutPath(const std::string& strName) const;
    std::string ModelPath(const std::string& strName) const;
    bool Fail(const ScriptStep& step, const std::string& strWhy);

    Viewer& m_viewer;
    HeadlessBackend& m_screen;
    std::string m_strOutDir;
    std::string m_strScriptDir;
    POINT m_ptPointer{-1, -1};
    INT m_iModifiers = 0;
    long long m_llFrames = 0;
    const std::vector<ScriptStep>* m_pSteps = nullptr;
    std::size_t m_iNextStep = 0;
    INT m_iStepDepth = 0; // steps running, one inside another's loop
    bool m_bAllRan = true;
};

} // namespace gyro::app
