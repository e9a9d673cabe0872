/*
 * Turns the text of a script into a list of checked steps, or into one error message with its line
 * number. ParseScript cuts the text into lines and words, finds the step's kind by its first word
 * and lets a StepParser fill the step from the rest. Parsers report an empty string for success
 * and a message otherwise, and the first message ends the whole parse. A step's numbers stand in
 * the order of its words, which the range checks rely on. The lookups for settings, commands, keys
 * and plain names can also be called on their own.
 */
#include "Script.h"

#include "AppCommands.h"
#include "include/gyrospect/Ids.h"
#include "include/gyrospect/Message.h"
#include "platform/win/WinDefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

namespace gyro::app {

namespace {

// A mouse message carries each coordinate in 16 signed bits, a wheel message its
// turn in 16 signed bits of WHEEL_DELTA units.
constexpr INT kMaxCoordinate = 32767;
// Keeps the turn within 16 signed bits: 100 notches of WHEEL_DELTA (120) make 12000, below 32767.
constexpr INT kMaxNotches = 100;

// An entry's id must not be 0, because the lookups return 0 for an unknown name.
struct NamedId {
    std::string_view name;
    UINT uId;
};

// Names match exactly, including case. A command without a name here can still be given by its
// number.
constexpr std::array kCommands = {
    NamedId{"rotate", ID_ROTATE},
    NamedId{"pan", ID_PAN},
    NamedId{"zoom", ID_ZOOM},
    NamedId{"seek", ID_SEEK},
    NamedId{"zoom-area", ID_ZOOM_AREA},
    NamedId{"fit-all", ID_FIT_ALL},
    NamedId{"previous-view", ID_VIEW_PREVIOUS},
    NamedId{"next-view", ID_VIEW_NEXT},
    NamedId{"preferences", ID_PREFERENCES},
    NamedId{"seek-here", ID_SEEK_CONTEXT},
    NamedId{"examine", ID_EXAMINE_MODE},
    NamedId{"edges", ID_APP_EDGES},
    NamedId{"layout", ID_APP_LAYOUT_MODE},
    NamedId{"immersive", ID_APP_IMMERSIVE_MODE},
    NamedId{"keep-camera", ID_APP_KEEP_CAMERA},
    NamedId{"center", ID_APP_PICK_CENTER},
};

// Only keys with names of their own; KeyFromName works out letters, digits and f1 to f12.
constexpr std::array kKeys = {
    NamedId{"backspace", VK_BACK},  NamedId{"enter", VK_RETURN}, NamedId{"escape", VK_ESCAPE},
    NamedId{"space", VK_SPACE},     NamedId{"tab", VK_TAB},      NamedId{"shift", VK_SHIFT},
    NamedId{"control", VK_CONTROL},
};

struct StepSyntax {
    std::string_view word;
    StepKind kind;
};

// A new step needs an entry here and a case in StepParser::Parse; without the case it is reported
// as an unknown step.
constexpr std::array kSteps = {
    StepSyntax{"size", StepKind::Size},
    StepSyntax{"move", StepKind::Move},
    StepSyntax{"press", StepKind::Press},
    StepSyntax{"release", StepKind::Release},
    StepSyntax{"click", StepKind::Click},
    StepSyntax{"context", StepKind::Context},
    StepSyntax{"drag", StepKind::Drag},
    StepSyntax{"wheel", StepKind::Wheel},
    StepSyntax{"modifiers", StepKind::Modifiers},
    StepSyntax{"key", StepKind::Key},
    StepSyntax{"command", StepKind::Command},
    StepSyntax{"set", StepKind::Set},
    StepSyntax{"wait", StepKind::Wait},
    StepSyntax{"shot", StepKind::Shot},
    StepSyntax{"screen", StepKind::Screen},
    StepSyntax{"camera", StepKind::CameraOut},
    StepSyntax{"open", StepKind::Open},
    StepSyntax{"save-session", StepKind::SaveSession},
    StepSyntax{"restore-session", StepKind::RestoreSession},
    StepSyntax{"type", StepKind::Type},
    StepSyntax{"control", StepKind::ControlClick},
    StepSyntax{"desktop", StepKind::Desktop},
};

// The words are views into the line, so its text must outlive them. Carriage return counts as a
// blank, so files with CRLF line ends parse too: "move  10 20\r" gives "move", "10" and "20".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
            ++pos;
        std::size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        // Trailing blanks leave end equal to pos; no empty word is added for them.
        if (end > pos)
            words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The whole word must be a number that fits an INT: "-5" is taken, while "12x", "+5", an empty
// word and 99999999999 are refused.
std::optional<INT> Number(std::string_view word) {
    INT value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Fills the step's arguments from the words after the step's name; an error message
// when they do not fit.
class StepParser {
public:
    // Keeps references only, so the step and the words must outlive the parser. The step's kind
    // must be set before Parse, and Parse should run once, since it appends to the step's numbers.
    StepParser(ScriptStep& step, std::span<const std::string_view> args)
        : m_step(step), m_args(args) {}

    // Each case first tests the shape of the arguments, then their ranges; the range checks index
    // into numbers and need the count to be right. The && chains read words from left to right, so
    // their order is the order of the syntax. On failure the step may be half filled, and
    // ParseScript drops it.
    std::string Parse() {
        switch (m_step.kind) {
        case StepKind::Size:
            return NumbersBetween(2, 2) ? CheckSize() : Usage("size W H");
        case StepKind::Move:
            return Point() && AtEnd() ? CheckPoints(2) : Usage("move X Y");
        case StepKind::Press:
        case StepKind::Release:
            // Without a point there are no numbers, and CheckPoints then passes with nothing to
            // check.
            return ButtonWord() && (AtEnd() || (Point() && AtEnd()))
                       ? CheckPoints(2)
                       : Usage("press|release BUTTON [X Y]");
        case StepKind::Click:
            return ButtonWord() && Point() && AtEnd() ? CheckPoints(2) : Usage("click BUTTON X Y");
        case StepKind::Drag:
            // The step count is optional; CheckDrag adds it when it is left out.
            return ButtonWord() && Point() && Point() && (AtEnd() || (Count() && AtEnd()))
                       ? CheckDrag()
                       : Usage("drag BUTTON X1 Y1 X2 Y2 [STEPS]");
        case StepKind::Wheel:
            return Point() && Count() && AtEnd() ? CheckWheel() : Usage("wheel X Y NOTCHES");
        case StepKind::Modifiers:
            return ParseModifiers();
        case StepKind::Key:
            return ParseKey();
        case StepKind::Command:
            return ParseCommand();
        case StepKind::Context:
            return ParseContext();
        case StepKind::Set:
            return Exactly(2) ? ParseSet() : Usage("set SETTING VALUE");
        case StepKind::Wait:
            return NumbersBetween(0, 1) ? CheckWait() : Usage("wait [FRAMES]");
        case StepKind::Type:
            return ParseType();
        case StepKind::ControlClick:
            // Unlike a command's id, a control's id may be 0.
            return NumbersBetween(1, 1) && m_step.numbers[0] >= 0 && m_step.numbers[0] <= 0xFFFF
                       ? ""
                       : Usage("control ID (0 to 65535)");
        case StepKind::Shot:
        case StepKind::Screen:
        case StepKind::Desktop:
        case StepKind::CameraOut:
            return Exactly(1) && IsPlainName(m_args[0])
                       ? Named()
                       : Usage("shot|screen|desktop|camera NAME (letters, digits, - _ .)");
        case StepKind::Open:
            return ParseOpen();
        case StepKind::SaveSession:
        case StepKind::RestoreSession:
            // Session files live in the output folder: a plain name cannot leave it.
            return Exactly(1) && IsPlainName(m_args[0])
                       ? PathArg()
                       : Usage("save-session|restore-session NAME (letters, digits, - _ .)");
        }
        // Reached only when the kind has no case above.
        return "unknown step";
    }

private:
    static std::string Usage(std::string_view usage) { return "expected " + std::string(usage); }
    bool Exactly(std::size_t n) const { return m_args.size() == n; }

    bool NumbersFrom(std::size_t first) {
        for (std::size_t i = first; i < m_args.size(); ++i) {
            std::optional<INT> n = Number(m_args[i]);
            if (!n)
                return false;
            m_step.numbers.push_back(*n);
        }
        return true;
    }
    // The count is tested before anything is read, so after success numbers holds between min and
    // max entries.
    bool NumbersBetween(std::size_t min, std::size_t max) {
        return m_args.size() >= min && m_args.size() <= max && NumbersFrom(0);
    }
    // The steps with points read their words in order from m_iNext.
    bool AtEnd() const { return m_iNext == m_args.size(); }
    // Uses up the word even when it names no button; that does no harm, as the failure ends the
    // step.
    bool ButtonWord() {
        if (AtEnd())
            return false;
        std::string_view b = m_args[m_iNext++];
        if (b == "left")
            m_step.button = Button::Left;
        else if (b == "middle")
            m_step.button = Button::Middle;
        else if (b == "right")
            m_step.button = Button::Right;
        else
            return false;
        return true;
    }
    // Reads one number and moves on; at the end of the words it fails without reading.
    bool Count() {
        std::optional<INT> n = AtEnd() ? std::nullopt : Number(m_args[m_iNext++]);
        if (n)
            m_step.numbers.push_back(*n);
        return n.has_value();
    }
    // "X Y", or "model" for the point the runner finds on the model; either stands in
    // numbers as two coordinates.
    bool Point() {
        if (!AtEnd() && m_args[m_iNext] == kModelPoint) {
            // Bit n marks the step's n-th point, counted from 0. In "drag left 10 20 model" two
            // numbers are already stored, so 2 / 2 = 1 and bit 1 is set. The two zeros hold the
            // place, which keeps later numbers, such as the drag's step count, at their fixed
            // positions.
            m_step.uModelPoints |= 1u << (m_step.numbers.size() / 2);
            m_step.numbers.insert(m_step.numbers.end(), {0, 0});
            ++m_iNext;
            return true;
        }
        return Count() && Count();
    }
    std::string CheckSize() const {
        bool bOk = m_step.numbers[0] >= 16 && m_step.numbers[1] >= 16 &&
                   m_step.numbers[0] <= 8192 && m_step.numbers[1] <= 8192;
        return bOk ? "" : "size must be 16 to 8192 pixels each way";
    }
    // The first count numbers are pixel coordinates.
    std::string CheckPoints(std::size_t count) const {
        // A press or release without a point has fewer numbers than count, so the range must stop
        // at the real size.
        std::size_t n = std::min(count, m_step.numbers.size());
        bool bOk = std::all_of(m_step.numbers.begin(), m_step.numbers.begin() + n,
                               [](INT v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; });
        return bOk ? "" : "coordinates are -32767 to 32767";
    }
    std::string CheckWheel() const {
        // The notches follow X and Y, and "model" also fills two places, so they are at index 2
        // either way.
        INT notches = m_step.numbers[2];
        if (notches < -kMaxNotches || notches > kMaxNotches)
            return "a wheel turns -100 to 100 notches at once";
        return CheckPoints(2);
    }
    // Works on five numbers: two points and the step count. "drag left 0 0 50 0" becomes 0, 0, 50,
    // 0, 10 through the default of ten steps. The points are checked first, so their message wins
    // when both are wrong.
    std::string CheckDrag() {
        if (std::string strProblem = CheckPoints(4); !strProblem.empty())
            return strProblem;
        if (m_step.numbers.size() == 4)
            m_step.numbers.push_back(10);
        INT steps = m_step.numbers[4];
        return steps >= 1 && steps <= 10000 ? "" : "a drag takes 1 to 10000 steps";
    }
    // A bare "wait" means one frame; an explicit 0 is allowed.
    std::string CheckWait() {
        if (m_step.numbers.empty())
            m_step.numbers.push_back(1);
        INT frames = m_step.numbers[0];
        return frames >= 0 && frames <= 100000 ? "" : "wait takes 0 to 100000 frames";
    }
    // Bits are only added. "none" adds nothing and does not clear the others, so "shift none"
    // still means shift.
    std::string ParseModifiers() {
        if (m_args.empty())
            return Usage("modifiers none|shift|control|shift control");
        for (std::string_view word : m_args) {
            if (word == "shift")
                m_step.iModifiers |= NAVKEY_SHIFT;
            else if (word == "control")
                m_step.iModifiers |= NAVKEY_CONTROL;
            else if (word != "none")
                return "unknown modifier '" + std::string(word) + "'";
        }
        return "";
    }
    std::string ParseKey() {
        if (!Exactly(1))
            return Usage("key [shift+][ctrl+]NAME");
        std::string_view word = m_args[0];
        // Strips prefixes until a round finds none, so they may come in either order. For
        // "ctrl+shift+a" the first round takes "ctrl+", the second "shift+", the third nothing,
        // and "a" is left.
        for (bool bMore = true; bMore;) {
            bMore = false;
            for (auto [prefix, iBit] : {std::pair{std::string_view("shift+"), NAVKEY_SHIFT},
                                        std::pair{std::string_view("ctrl+"), NAVKEY_CONTROL}}) {
                // The size test keeps a prefix with nothing after it whole, so "shift+" ends as an
                // unknown key rather than an empty name.
                if (word.starts_with(prefix) && word.size() > prefix.size()) {
                    m_step.iModifiers |= iBit;
                    word.remove_prefix(prefix.size());
                    bMore = true;
                }
            }
        }
        m_step.uVirtualKey = KeyFromName(word);
        return m_step.uVirtualKey ? "" : "unknown key '" + std::string(m_args[0]) + "'";
    }
    std::string ParseCommand() {
        return Exactly(1) ? CommandArg(m_args[0]) : Usage("command ID|NAME");
    }
    // A number is taken as an id and anything else as a name. A number out of range gets its own
    // message instead of being looked up as a name. Shared by the command and context steps.
    std::string CommandArg(std::string_view word) {
        std::optional<INT> id = Number(word);
        if (id && (*id <= 0 || *id > 0xFFFF))
            return "a command id is 1 to 65535";
        m_step.uCommand = id ? static_cast<UINT>(*id) : CommandFromName(word);
        return m_step.uCommand ? "" : "unknown command '" + std::string(word) + "'";
    }
    std::string ParseContext() {
        // After the point m_iNext is 2, or 1 for "model", and at most one word, the command, may
        // follow. "context model pan" passes with two words in all.
        if (!Point() || m_args.size() > m_iNext + 1)
            return Usage("context X Y [COMMAND]");
        std::string strProblem = CheckPoints(2);
        // Bad coordinates are reported before the command is looked at.
        return strProblem.empty() && !AtEnd() ? CommandArg(m_args[m_iNext]) : strProblem;
    }
    std::string ParseSet() {
        // Parsed here only to reject bad input early; the step keeps the two words as text, not
        // the parsed number.
        if (!ParseSetting(m_args[0], m_args[1]))
            return "unknown setting or value '" + std::string(m_args[0]) + " " +
                   std::string(m_args[1]) + "'";
        return Named();
    }
    // The words after "type", joined by single blanks.
    std::string ParseType() {
        if (m_args.empty())
            return Usage("type TEXT");
        // The original spacing is lost: "type a   b" types "a b". A '#' cannot be typed, since
        // ParseScript has already cut the line there.
        for (std::string_view word : m_args)
            m_step.strValue += (m_step.strValue.empty() ? "" : " ") + std::string(word);
        return "";
    }
    // A path with blanks arrives as several words and is refused unless the second is "keep". The
    // path itself is not limited to a plain name.
    std::string ParseOpen() {
        if (m_args.empty() || m_args.size() > 2 || (m_args.size() == 2 && m_args[1] != "keep"))
            return Usage("open FILE [keep]");
        m_step.bKeepCamera = m_args.size() == 2;
        return PathArg();
    }
    // Only "set" has a second word here; the steps that name an output have one and leave strValue
    // alone.
    std::string Named() {
        m_step.strName = std::string(m_args[0]);
        if (m_args.size() > 1)
            m_step.strValue = std::string(m_args[1]);
        return "";
    }
    std::string PathArg() {
        m_step.strValue = std::string(m_args[0]);
        return "";
    }

    ScriptStep& m_step;
    std::span<const std::string_view> m_args;
    // Index of the next unread word, moved on by ButtonWord, Count and Point. Steps that go by the
    // number of words do not use it.
    std::size_t m_iNext = 0;
};

// bFlag marks settings that take only "0" or "1".
struct NamedSetting {
    std::string_view name;
    Setting setting;
    bool bFlag;
};

constexpr std::array kSettings = {
    NamedSetting{"transitions", Setting::Transitions, true},
    NamedSetting{"transition-time", Setting::TransitionTime, false},
    NamedSetting{"accel", Setting::Accel, true},
    NamedSetting{"accel-multiplier", Setting::AccelMultiplier, false},
    NamedSetting{"crosshairs", Setting::Crosshairs, true},
    NamedSetting{"crosshair-color", Setting::CrosshairColor, false},
    NamedSetting{"crosshair-width", Setting::CrosshairWidth, false},
    NamedSetting{"center-point", Setting::CenterPoint, true},
    NamedSetting{"seek-percentage-on", Setting::SeekPercentageOn, true},
    NamedSetting{"seek-percentage", Setting::SeekPercentage, false},
    NamedSetting{"align-to-face", Setting::AlignToFace, true},
    NamedSetting{"up-lock", Setting::UpLock, true},
    NamedSetting{"up-axis", Setting::UpAxis, false},
};

// A value the settings' single-precision floats can hold.
std::optional<double> Decimal(std::string_view word) {
    // from_chars also reads "inf" and "nan", hence the isfinite test. 1e39 fits a double but
    // exceeds the largest float, about 3.4e38, and is refused.
    double value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value) ||
        std::abs(value) > std::numeric_limits<FLOAT>::max())
        return std::nullopt;
    return value;
}

// The value is the position in kAxes, so "-Y" and "3" both give 3. Reordering the names would
// change what the numbers mean.
std::optional<double> AxisValue(std::string_view word) {
    constexpr std::array kAxes = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
    for (std::size_t i = 0; i < kAxes.size(); ++i)
        if (word == kAxes[i])
            return static_cast<double>(i);
    std::optional<INT> n = Number(word);
    return n && *n >= 0 && *n <= 5 ? std::optional<double>(*n) : std::nullopt;
}

// The "0x" is required but removed first, because from_chars does not accept it in base 16. At
// most 24 bits pass: "0xFF8000" gives 16744448, "0x1000000" is refused, and so is "0x" alone.
std::optional<double> ColorValue(std::string_view word) {
    if (!word.starts_with("0x"))
        return std::nullopt;
    UINT value = 0;
    word.remove_prefix(2);
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (ec != std::errc() || ptr != word.data() + word.size() || word.empty() || value > 0xFFFFFF)
        return std::nullopt;
    return static_cast<double>(value);
}

} // namespace

// Finds the setting by name, then reads the value in the form that setting takes. Every form ends
// as a double, which holds the whole numbers used here exactly. An unknown name and a bad value
// both give nothing, so the caller cannot tell them apart.
std::optional<SettingValue> ParseSetting(std::string_view name, std::string_view value) {
    auto named = std::find_if(kSettings.begin(), kSettings.end(),
                              [&](const NamedSetting& s) { return s.name == name; });
    if (named == kSettings.end())
        return std::nullopt;
    std::optional<double> number;
    if (named->setting == Setting::UpAxis)
        number = AxisValue(value);
    else if (named->setting == Setting::CrosshairColor)
        number = ColorValue(value);
    else if (named->bFlag)
        number = value == "0" ? 0.0 : value == "1" ? std::optional<double>(1.0) : std::nullopt;
    else if (named->setting == Setting::CrosshairWidth)
        number = Number(value);
    else
        number = Decimal(value);
    if (!number)
        return std::nullopt;
    return SettingValue{named->setting, *number};
}

// Returns 0 for an unknown name, which CommandArg reports as an error.
UINT CommandFromName(std::string_view name) {
    for (const NamedId& c : kCommands)
        if (c.name == name)
            return c.uId;
    return 0;
}

// Returns 0 for an unknown name. Letters and digits have their capital ASCII codes as virtual
// keys, so "a" and "A" both give 65.
UINT KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<UINT>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<UINT>(c);
        return 0;
    }
    for (const NamedId& k : kKeys)
        if (k.name == name)
            return k.uId;
    // "f5" gives VK_F1 + 4 and "f13" gives 0. A lone "f" never gets here; it was taken as a letter
    // above.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        std::optional<INT> n = Number(name.substr(1));
        if (n && *n >= 1 && *n <= 12)
            return VK_F1 + static_cast<UINT>(*n - 1);
    }
    return 0;
}

// Without slashes, backslashes or colons, and with no dot in front, a name cannot be "." or ".."
// or lead into another folder. The ranges are spelled out so that the locale has no say.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.')
        return false;
    for (char c : name) {
        bool bOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_' || c == '.';
        if (!bOk)
            return false;
    }
    return true;
}

// strError is written only on failure. A text without any steps gives an empty script, not an
// error.
std::optional<Script> ParseScript(std::string_view text, std::string& strError) {
    Script script;
    INT iLine = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read: find gives npos, substr takes the rest, and
        // the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++iLine;
        // Cuts at the first '#' anywhere, even inside a word; without one, npos keeps the whole
        // line.
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        ScriptStep step;
        step.iLine = iLine;
        auto syntax = std::find_if(kSteps.begin(), kSteps.end(),
                                   [&](const StepSyntax& s) { return s.word == words[0]; });
        // Stands as the result unless the word is found in kSteps; Parse then replaces it, with an
        // empty string when all is well.
        std::string strProblem = "unknown step '" + std::string(words[0]) + "'";
        if (syntax != kSteps.end()) {
            step.kind = syntax->kind;
            // The line has at least one word here, so dropping the first is valid and may leave no
            // arguments.
            strProblem = StepParser(step, std::span(words).subspan(1)).Parse();
        }
        if (!strProblem.empty()) {
            strError = "line " + std::to_string(iLine) + ": " + strProblem;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

} // namespace gyro::app
