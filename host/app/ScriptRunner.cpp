/*
 * Plays a parsed script against the viewer, turning its steps into mouse and key events on the
 * headless screen, calls on the viewer and files on disk. Points start as view pixels, with
 * "model" looked up by picking at that moment, and become screen pixels just before they reach the
 * mouse. The pointer's place, the held modifiers and the frame count carry over from step to step.
 * A step that blocks in a modal loop does not stop the script: the screen's idle handler takes the
 * next step from the same index, so steps can run nested inside one another.
 */
#include "ScriptRunner.h"

#include "AppCommands.h"
#include "Display.h"
#include "FramePng.h"
#include "Shortcuts.h"
#include "host/engine/ViewMapping.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace gyro::app {

namespace {

MouseButton ToMouseButton(Button button) {
    switch (button) {
    case Button::Middle:
        return MouseButton::Middle;
    case Button::Right:
        return MouseButton::Right;
    case Button::Left:
        break;
    }
    return MouseButton::Left;
}

// No one answers a menu in a script: one that a right click opens is dismissed.
UINT ChooseNothing(const std::vector<UINT>&) {
    return 0;
}

constexpr const char* kModelNotInView = "no part of the model is in the view";

} // namespace

// Rings of pixels are searched outward from the centre; past the first ring that meets
// the model, only the rings that can still hold a nearer pixel are.
std::optional<POINT> FindModelPixel(const host::ViewState& state) {
    SIZE view = state.ViewportPixels();
    host::Camera camera = state.ViewCamera();
    // Distances are measured from the true centre, which falls between pixels when a side is even:
    // a width of 4 gives 1.5, while the search starts at pixel 2. Pixels 1 and 2 are then equally
    // near, and the one visited first is kept.
    double xCentre = (view.cx - 1) / 2.0, yCentre = (view.cy - 1) / 2.0;
    INT x0 = view.cx / 2, y0 = view.cy / 2;
    std::optional<POINT> best;
    double dBest = std::numeric_limits<double>::infinity();
    auto visit = [&](INT x, INT y) {
        double d = (x - xCentre) * (x - xCentre) + (y - yCentre) * (y - yCentre);
        // The cheap distance test comes first, so a ray is cast only for a pixel that would beat
        // the best so far. Until the first hit dBest is infinite and each visited pixel costs a
        // pick.
        if (d >= dBest ||
            !state.Pick(host::ViewRay(camera, host::PixelToView(x, y, view))).has_value())
            return;
        dBest = d;
        best = POINT{x, y};
    };
    // The ring that reaches the farthest edge. In a 5 by 3 view the start is (2, 1) and ring 2 is
    // the last that touches a pixel.
    INT iLastRing = std::max({x0, view.cx - 1 - x0, y0, view.cy - 1 - y0});
    visit(x0, y0);
    // The end of this loop moves in after a hit: a first hit on ring 5 brings it to ceil(7.07) + 1
    // = 9 at most, and the min keeps later rings from pushing it out again. The extra ring makes
    // up for the half pixel there can be between the start and the true centre.
    for (INT r = 1; r <= iLastRing; ++r) {
        INT xFrom = std::max(x0 - r, 0), xTo = std::min(x0 + r, view.cx - 1);
        for (INT y : {y0 - r, y0 + r})
            if (y >= 0 && y < view.cy)
                for (INT x = xFrom; x <= xTo; ++x)
                    visit(x, y);
        // The columns leave out the corners, which belong to the two rows above.
        INT yFrom = std::max(y0 - r + 1, 0), yTo = std::min(y0 + r - 1, view.cy - 1);
        for (INT x : {x0 - r, x0 + r})
            if (x >= 0 && x < view.cx)
                for (INT y = yFrom; y <= yTo; ++y)
                    visit(x, y);
        // A pixel on a ring farther out than sqrt(2) times this one is farther away.
        if (best)
            iLastRing = std::min(iLastRing, static_cast<INT>(std::ceil(r * std::sqrt(2.0))) + 1);
    }
    return best;
}

ScriptRunner::ScriptRunner(Viewer& viewer, HeadlessBackend& screen, std::string strOutDir,
                           std::string strScriptDir)
    : m_viewer(viewer), m_screen(screen), m_strOutDir(std::move(strOutDir)),
      m_strScriptDir(std::move(strScriptDir)) {
    // The chooser is a free function that holds nothing of this object, so it may stay set when
    // the runner is gone. The viewer and the screen are kept by reference and must outlive the
    // runner.
    m_viewer.SetContextChooser(ChooseNothing);
}

// The loop below and the idle handler draw from the same m_iNextStep. If step 3 opens a dialog and
// steps 4 and 5 run while it waits, the loop goes on with step 6. The script is pointed to, not
// copied, so it must live until this returns.
bool ScriptRunner::Run(const Script& script) {
    m_pSteps = &script.steps;
    m_iNextStep = 0;
    m_bAllRan = true;
    m_screen.SetIdleHandler([this] { return RunNextStepInLoop(); });
    while (m_iNextStep < m_pSteps->size())
        RunNextStep();
    m_screen.SetIdleHandler(nullptr);
    m_pSteps = nullptr;
    // Keys the script left held are let go, so a later run starts with none down. The handler is
    // already removed, so no step can start from here.
    SetModifiers(0);
    return m_bAllRan;
}

void ScriptRunner::RunNextStep() {
    // The index moves on before the step runs; otherwise a step started from inside this one's
    // modal loop would be this same step again.
    const ScriptStep& step = (*m_pSteps)[m_iNextStep++];
    ++m_iStepDepth;
    // RunStep stands on the left so that it runs even after an earlier failure. m_bAllRan is read
    // after it returns, which keeps a failure noted by a step nested inside.
    m_bAllRan = RunStep(step) && m_bAllRan;
    --m_iStepDepth;
}

bool ScriptRunner::RunNextStepInLoop() {
    // At depth 0 no step is waiting, and the next one belongs to the loop in Run.
    if (m_iStepDepth == 0 || !m_pSteps || m_iNextStep >= m_pSteps->size())
        return false;
    RunNextStep();
    return true;
}

// The result is always false, so a caller can report and fail in one expression, as in "return
// Fail(...)" or "saved || Fail(...)".
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& strWhy) {
    std::fprintf(stderr, "gyroview: script line %d: %s\n", step.iLine, strWhy.c_str());
    return false;
}

POINT ScriptRunner::ToScreen(POINT pt) const {
    ClientToScreen(m_viewer.View(), &pt);
    return pt;
}

bool ScriptRunner::ViewPoints(const ScriptStep& step, std::size_t iCount,
                              std::vector<POINT>& points) const {
    // Stops at iCount points or at the last whole pair, whichever comes first. Numbers {10, 20,
    // 30, 40, 5} with iCount 2 give (10, 20) and (30, 40), and the 5 is left to the caller. A step
    // without numbers gives no points and still succeeds.
    for (std::size_t i = 0; i < iCount && 2 * i + 1 < step.numbers.size(); ++i) {
        // A "model" point still takes up its pair in numbers, so that the points after it keep
        // their index.
        if (step.uModelPoints & (1u << i)) {
            std::optional<POINT> pt = FindModelPixel(m_viewer.State());
            if (!pt)
                return false;
            points.push_back(*pt);
        } else {
            points.push_back({step.numbers[2 * i], step.numbers[2 * i + 1]});
        }
    }
    return true;
}

// A press or release elsewhere moves the pointer there first; one where the pointer is
// comes without a move, as from a hand that holds the mouse still.
void ScriptRunner::MoveTo(POINT pt) {
    // m_ptPointer starts at (-1, -1), so the first event at a point on the screen is preceded by a
    // move.
    if (pt != m_ptPointer)
        m_screen.MouseMove(pt.x, pt.y);
    m_ptPointer = pt;
}

void ScriptRunner::Press(Button button, POINT pt) {
    MoveTo(pt);
    m_screen.MouseDown(pt.x, pt.y, ToMouseButton(button));
}

void ScriptRunner::Release(Button button, POINT pt) {
    MoveTo(pt);
    m_screen.MouseUp(pt.x, pt.y, ToMouseButton(button));
}

void ScriptRunner::SetModifiers(INT iModifiers) {
    // Sends an event just for a key whose state changes. Going from shift to control sends shift
    // up, then control down; asking for what is already held sends nothing.
    auto change = [&](INT iBit, UINT uKey) {
        if ((iModifiers & iBit) && !(m_iModifiers & iBit))
            m_screen.KeyDown(uKey);
        else if (!(iModifiers & iBit) && (m_iModifiers & iBit))
            m_screen.KeyUp(uKey);
    };
    change(NAVKEY_SHIFT, VK_SHIFT);
    change(NAVKEY_CONTROL, VK_CONTROL);
    // Stored last, because both calls above compare with the old value.
    m_iModifiers = iModifiers;
}

bool ScriptRunner::Key(const ScriptStep& step) {
    // Modifiers held by an earlier step stay down through the key and after it. With shift held
    // and a step that adds control, control goes down and up around the key and shift is not
    // touched.
    INT iHeld = m_iModifiers;
    INT iKeys = iHeld | step.iModifiers;
    // The chord arrives as one burst: a dialog that the key opens comes up with the
    // keys already let go, as they are by the time a person sees it.
    HeadlessBackend::InputBurst burst(m_screen);
    SetModifiers(iKeys);
    m_screen.Key(step.uVirtualKey);
    SetModifiers(iHeld);
    return true;
}

// Each frame moves the virtual clock by its share of a second at 60 frames per second,
// so that a run's time adds up exactly.
void ScriptRunner::Wait(INT iFrames) {
    for (INT i = 0; i < iFrames; ++i) {
        // Whole milliseconds are taken from the running total, not from each frame alone: the
        // first three frames last 16, 17 and 17 ms, and 60 frames make exactly 1000. m_llFrames is
        // never reset, so the remainder carries over from one wait to the next.
        long long llFrom = m_llFrames * 1000 / kFramesPerSecond;
        ++m_llFrames;
        long long llTo = m_llFrames * 1000 / kFramesPerSecond;
        m_screen.Advance(static_cast<DWORD>(llTo - llFrom));
    }
    m_screen.Flush();
}

bool ScriptRunner::Command(const ScriptStep& step) {
    // The preferences dialog is closed again as soon as it waits for input.
    if (step.uCommand == ID_PREFERENCES)
        m_screen.WhenIdle([] { EndModalLoop(2); });
    // SendMessageA returns after the command has been handled, so anything that must happen while
    // its dialog is open has to be arranged before this call. A high word of 0 marks the command
    // as coming from a menu.
    SendMessageA(m_viewer.Frame(), WM_COMMAND, MAKEWPARAM(static_cast<INT>(step.uCommand), 0), 0);
    m_screen.Flush();
    return true;
}

bool ScriptRunner::Context(const ScriptStep& step) {
    std::vector<POINT> points;
    if (!ViewPoints(step, 1, points))
        return Fail(step, kModelNotInView);
    POINT pt = ToScreen(points[0]);
    UINT uWanted = step.uCommand;
    // With no command wanted this starts true, and the chooser then returns 0, which dismisses the
    // menu. With one wanted it stays false if no menu opens, and the step fails.
    bool bOffered = uWanted == 0;
    // The lambda refers to locals of this call, so it has to be replaced before the function
    // returns.
    m_viewer.SetContextChooser([&](const std::vector<UINT>& commands) -> UINT {
        bOffered =
            bOffered || std::find(commands.begin(), commands.end(), uWanted) != commands.end();
        return bOffered ? uWanted : 0;
    });
    Press(Button::Right, pt);
    Release(Button::Right, pt);
    m_viewer.SetContextChooser(ChooseNothing);
    return bOffered ? true : Fail(step, "the context menu does not offer that command");
}

bool ScriptRunner::Set(const ScriptStep& step) {
    std::optional<SettingValue> value = ParseSetting(step.strName, step.strValue);
    IGyrospect* p = m_viewer.Navigation().Settings();
    // ParseSetting runs again here because the step carries the setting as text. A value it
    // refuses and a missing settings interface end in the same message.
    if (!value || !p)
        return Fail(step, "cannot set " + step.strName);
    auto flag = [&] { return value->dValue != 0 ? 1 : 0; };
    auto real = [&] { return static_cast<FLOAT>(value->dValue); };
    switch (value->setting) {
    case Setting::Transitions:
        p->SetCameraTransitionsEnabled(flag());
        break;
    case Setting::TransitionTime:
        p->SetCameraTransitionTime(real());
        break;
    case Setting::Accel:
        p->SetAccelDefaultMode(flag());
        break;
    case Setting::AccelMultiplier:
        p->SetAccelMultiplier(real());
        break;
    case Setting::Crosshairs:
        p->SetCrosshairsEnabled(flag());
        break;
    case Setting::CrosshairColor:
        // A double holds a 24-bit colour exactly, so the cast gives back the number the script
        // named.
        p->SetCrosshairColor(static_cast<ULONG>(value->dValue));
        break;
    case Setting::CrosshairWidth:
        p->SetCrosshairLineWidth(static_cast<INT>(value->dValue));
        break;
    case Setting::CenterPoint:
        p->SetCenterRotatePointEnabled(flag());
        break;
    case Setting::SeekPercentageOn:
        p->SetSeekPercentageEnabled(flag());
        break;
    case Setting::SeekPercentage:
        p->SetSeekPercentage(real());
        break;
    case Setting::AlignToFace:
        p->SetSeekAlignToFaceEnabled(flag());
        break;
    case Setting::UpLock:
        p->SetLockUpVectorEnabled(flag());
        break;
    case Setting::UpAxis:
        p->SetUpVector(static_cast<INT>(value->dValue));
        break;
    }
    m_screen.Flush();
    return true;
}

bool ScriptRunner::Size(const ScriptStep& step) {
    SIZE wanted{step.numbers[0], step.numbers[1]};
    // The window may grant less than was asked. The step then fails, but the view keeps the size
    // it got and later steps run at that size.
    SIZE got = m_viewer.Window().SetViewSize(wanted);
    m_screen.Flush();
    if (got == wanted)
        return true;
    return Fail(step, "the view is " + std::to_string(got.cx) + "x" + std::to_string(got.cy) +
                          ": the frame does not fit the screen");
}

std::string ScriptRunner::OutPath(const std::string& strName) const {
    return (std::filesystem::path(m_strOutDir) / strName).string();
}

// An absolute name is used as it stands; "models/a" with the script folder "demo" becomes
// "demo/models/a".
std::string ScriptRunner::ModelPath(const std::string& strName) const {
    std::filesystem::path path(strName);
    return path.is_absolute() ? strName : (std::filesystem::path(m_strScriptDir) / path).string();
}

// Kinds without a case here go to File, which fails for those it does not know either. The
// handlers index step.numbers directly, so a step must come with the numbers of its kind filled
// in, such as the frame count of a wait.
bool ScriptRunner::RunStep(const ScriptStep& step) {
    switch (step.kind) {
    case StepKind::Size:
        return Size(step);
    case StepKind::Move:
    case StepKind::Press:
    case StepKind::Release:
    case StepKind::Click:
    case StepKind::Drag:
    case StepKind::Wheel:
        return Pointer(step);
    case StepKind::Context:
        return Context(step);
    case StepKind::Modifiers:
        SetModifiers(step.iModifiers);
        return true;
    case StepKind::Key:
        return Key(step);
    case StepKind::Command:
        return Command(step);
    case StepKind::Set:
        return Set(step);
    case StepKind::Wait:
        Wait(step.numbers[0]);
        return true;
    case StepKind::Type:
        m_screen.Text(step.strValue);
        return true;
    case StepKind::ControlClick:
        return ClickControl(step);
    case StepKind::Desktop:
        return SaveDesktop(step);
    default:
        return File(step);
    }
}

bool ScriptRunner::Pointer(const ScriptStep& step) {
    std::vector<POINT> points;
    if (!ViewPoints(step, step.kind == StepKind::Drag ? 2 : 1, points))
        return Fail(step, kModelNotInView);
    // A press or release without a point happens where the pointer is. m_ptPointer is already in
    // screen pixels and must not be converted again.
    POINT pt = points.empty() ? m_ptPointer : ToScreen(points[0]);
    switch (step.kind) {
    case StepKind::Press:
        Press(step.button, pt);
        break;
    case StepKind::Release:
        Release(step.button, pt);
        break;
    case StepKind::Click:
        Press(step.button, pt);
        Release(step.button, pt);
        break;
    case StepKind::Drag:
        // The points go in as view pixels, since Drag converts them itself. Number 4 follows the
        // two pairs and is the count of moves.
        Drag(step.button, points[0], points[1], step.numbers[4]);
        break;
    case StepKind::Wheel:
        MoveTo(pt);
        // Number 2 follows the point. With the usual WHEEL_DELTA of 120, -2 notches are sent as
        // -240.
        m_screen.Wheel(pt.x, pt.y, step.numbers[2] * WHEEL_DELTA);
        break;
    default:
        MoveTo(pt);
        break;
    }
    return true;
}

void ScriptRunner::Drag(Button button, POINT from, POINT to, INT iSteps) {
    Press(button, ToScreen(from));
    // Multiplying before dividing keeps the integer path even and makes the last move land on the
    // end point: from 10 to 20 in 4 steps gives 12, 15, 17 and 20. With 0 steps there is no move,
    // and the button is released where it was pressed.
    for (INT i = 1; i <= iSteps; ++i)
        MoveTo(ToScreen(
            {from.x + (to.x - from.x) * i / iSteps, from.y + (to.y - from.y) * i / iSteps}));
    Release(button, m_ptPointer);
}

namespace {

// The window with that id among the window's descendants, nearest first.
HWND FindControl(HWND hParent, INT iId) {
    for (HWND hChild = GetWindow(hParent, GW_CHILD); hChild;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(hChild) == iId)
            return hChild;
    }
    // Looked at once no direct child matches, so a direct child wins over a deeper window with the
    // same id, even one under an earlier sibling.
    for (HWND hChild = GetWindow(hParent, GW_CHILD); hChild;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (HWND hFound = FindControl(hChild, iId))
            return hFound;
    }
    return HWND();
}

} // namespace

// The control is looked for in the active window: the dialog that is open, else the
// viewer's frame.
bool ScriptRunner::ClickControl(const ScriptStep& step) {
    HWND hActive = GetActiveWindow();
    HWND hControl = FindControl(hActive ? hActive : m_viewer.Frame(), step.numbers[0]);
    // A hidden control counts as missing, since a user could not click it.
    if (!hControl || !IsWindowVisible(hControl))
        return Fail(step, "the active window has no control " + std::to_string(step.numbers[0]));
    RECT rc;
    GetWindowRect(hControl, &rc);
    // GetWindowRect gives screen coordinates, so the middle needs no ToScreen.
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    // Noted before the click, because a click that opens a dialog can run later steps before it
    // returns, and those start from the pointer's place.
    m_ptPointer = pt;
    m_screen.Click(pt.x, pt.y);
    return true;
}

bool ScriptRunner::SaveDesktop(const ScriptStep& step) {
    std::string strError;
    return WriteFramePng(ToFrameImage(m_screen.ComposeScreen()), OutPath(step.strName + ".png"),
                         strError) ||
           Fail(step, strError);
}

// Fail is reached only when the call before it returns false. Sessions are saved and restored
// through OutPath with the same unchanged name, so a script can restore what it saved; models are
// looked up through ModelPath instead.
bool ScriptRunner::File(const ScriptStep& step) {
    switch (step.kind) {
    case StepKind::Shot:
        return m_viewer.SaveFrame(OutPath(step.strName + ".png")) || Fail(step, "no shot");
    case StepKind::Screen:
        return m_viewer.SaveWindow(OutPath(step.strName + ".png")) || Fail(step, "no screen");
    case StepKind::CameraOut:
        return m_viewer.SaveCamera(OutPath(step.strName + ".camera")) ||
               Fail(step, "cannot write the camera");
    case StepKind::Open:
        return m_viewer.OpenModel(ModelPath(step.strValue), step.bKeepCamera) ||
               Fail(step, "cannot open " + step.strValue);
    case StepKind::SaveSession:
        return m_viewer.SaveSession(OutPath(step.strValue)) || Fail(step, "session not saved");
    case StepKind::RestoreSession:
        return m_viewer.RestoreSession(OutPath(step.strValue)) ||
               Fail(step, "session not restored");
    default:
        return Fail(step, "unknown step");
    }
}

} // namespace gyro::app
