// The headless script: one step a line, words separated by blanks, '#' starts a
// comment. Coordinates are pixels of the 3D view, y down. See examples/README.md.
#pragma once

#include "platform/com/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gyro::app {

enum class StepKind : BYTE {
    Size,           // size W H: the 3D view's size in pixels
    Move,           // move X Y
    Press,          // press BUTTON [X Y]
    Release,        // release BUTTON [X Y]
    Click,          // click BUTTON X Y
    Context,        // context X Y [COMMAND]: right click, then choose from the menu
    Drag,           // drag BUTTON X1 Y1 X2 Y2 [STEPS]
    Wheel,          // wheel X Y NOTCHES (positive: away from the user, zooming in)
    Modifiers,      // modifiers none|shift|control|shift control
    Key,            // key NAME: press and release
    Command,        // command ID|NAME
    Set,            // set SETTING VALUE
    Wait,           // wait [FRAMES]
    Shot,           // shot NAME: the 3D view as NAME.png
    Screen,         // screen NAME: the whole window as NAME.png
    CameraOut,      // camera NAME: the camera as NAME.camera
    Open,           // open FILE [keep]
    SaveSession,    // save-session NAME: in the output folder
    RestoreSession, // restore-session NAME: from the output folder
    Type,           // type TEXT: characters to the focus
    ControlClick,   // control ID: a click on the control ID of the active window
    Desktop,        // desktop NAME: the whole screen, dialogs and all, as NAME.png
};

enum class Button : BYTE { Left, Middle, Right };

struct ScriptStep {
    StepKind kind = StepKind::Wait;
    INT iLine = 0;
    Button button = Button::Left;
    std::vector<INT> numbers; // coordinates, counts, sizes
    // Bit i: point i (numbers 2i and 2i + 1) is "model", found when the step runs.
    UINT uModelPoints = 0;
    INT iModifiers = 0;       // Modifiers: NAVKEY_ bits
    UINT uVirtualKey = 0;     // Key
    UINT uCommand = 0;        // Command, Context (0: choose nothing)
    std::string strName;      // Set: the setting; Shot, Screen, CameraOut: file stem
    std::string strValue;     // Set: its value; Open and sessions: the path; Type: the text
    bool bKeepCamera = false; // Open
};

struct Script {
    std::vector<ScriptStep> steps;
};

// The word that stands for a point "X Y": the pixel nearest the view's centre where the
// model shows.
inline constexpr std::string_view kModelPoint = "model";

// The whole script, or nothing with "line N: what is wrong" in strError.
std::optional<Script> ParseScript(std::string_view text, std::string& strError);

// The settings of the navigation mode that "set" changes, and their values: 0 or 1
// for transitions, accel, crosshairs, center-point, seek-percentage-on, align-to-face
// and up-lock; a number a float holds for transition-time, accel-multiplier and
// seek-percentage; a whole number for crosshair-width; 0xBBGGRR for crosshair-color;
// +X, -X, +Y, -Y, +Z, -Z (or 0 to 5) for up-axis.
enum class Setting : BYTE {
    Transitions,
    TransitionTime,
    Accel,
    AccelMultiplier,
    Crosshairs,
    CrosshairColor,
    CrosshairWidth,
    CenterPoint,
    SeekPercentageOn,
    SeekPercentage,
    AlignToFace,
    UpLock,
    UpAxis,
};

struct SettingValue {
    Setting setting = Setting::Transitions;
    double dValue = 0;
};

std::optional<SettingValue> ParseSetting(std::string_view name, std::string_view value);

// Command names of the script and of the viewer's keyboard help: rotate, pan, zoom,
// seek, zoom-area, fit-all, previous-view, next-view, preferences, seek-here, examine,
// edges, layout, immersive, keep-camera, center. 0 for an unknown name.
UINT CommandFromName(std::string_view name);
// Virtual keys by name: a single letter or digit, backspace, enter, escape, space,
// tab, shift, control, f1 to f12.
UINT KeyFromName(std::string_view name);

// A file stem for shots: letters, digits, '-', '_' and '.', not starting with '.'.
bool IsPlainName(std::string_view name);

} // namespace gyro::app
