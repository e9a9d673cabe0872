// The headless script language: what a script says, and the errors it reports.
#include "host/app/Script.h"
#include "host/app/AppCommands.h"
#include "host/app/CommandLine.h"
#include "include/gyrospect/Ids.h"
#include "include/gyrospect/Message.h"
#include "platform/win/WinDefs.h"

#include <gtest/gtest.h>

namespace gyro::app {
namespace {

// Parses one script that uses most kinds of step and checks the steps by index, so a line put in
// or taken out shifts the checks after it. The script also mixes in what the parser has to skip or
// strip: comments, an empty line and a carriage return.
TEST(ScriptTest, StepsCarryTheirArguments) {
    std::string strError;
    std::optional<Script> script = ParseScript("# a tour\n"
                                               "size 640 480\n"
                                               "\n"
                                               "drag middle 10 20 30 40   # trailing comment\n"
                                               "drag left 1 2 3 4 7\n"
                                               "press right\r\n"
                                               "modifiers shift control\n"
                                               "key shift+backspace\n"
                                               "command 32793\n"
                                               "command zoom-area\n"
                                               "context 5 6 seek-here\n"
                                               "set up-axis -Z\n"
                                               "set crosshair-color 0x00FF00\n"
                                               "wait\n"
                                               "shot first.frame\n"
                                               "open models/part.stl keep\n",
                                               strError);
    ASSERT_TRUE(script) << strError;
    const auto& s = script->steps;
    // Sixteen lines, less the comment and the empty one, leave fourteen steps.
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[0].kind, StepKind::Size);
    EXPECT_EQ(s[0].numbers, (std::vector<INT>{640, 480}));
    // Line numbers start at 1 and count the comment and the empty line too, so that an error
    // points at the line an editor shows.
    EXPECT_EQ(s[1].iLine, 4);
    EXPECT_EQ(s[1].button, Button::Middle);
    // Four numbers were given; the fifth, 10, is filled in by default. The next drag gives its
    // own, 7.
    EXPECT_EQ(s[1].numbers, (std::vector<INT>{10, 20, 30, 40, 10}));
    EXPECT_EQ(s[2].numbers.back(), 7);
    // The line ends in \r\n; a carriage return left on the word would keep "right" from being
    // recognized.
    EXPECT_EQ(s[3].button, Button::Right);
    EXPECT_TRUE(s[3].numbers.empty());
    EXPECT_EQ(s[4].iModifiers, NAVKEY_SHIFT | NAVKEY_CONTROL);
    EXPECT_EQ(s[5].uVirtualKey, VK_BACK);
    EXPECT_EQ(s[5].iModifiers, NAVKEY_SHIFT);
    // A command may be given by number or by word: 32793 is ID_ROTATE, and zoom-area gives
    // ID_ZOOM_AREA.
    EXPECT_EQ(s[6].uCommand, ID_ROTATE);
    EXPECT_EQ(s[7].uCommand, ID_ZOOM_AREA);
    EXPECT_EQ(s[8].uCommand, ID_SEEK_CONTEXT);
    EXPECT_EQ(s[8].numbers, (std::vector<INT>{5, 6}));
    // The step keeps the setting as two texts, which ParseSetting turns into a number: -Z becomes
    // 5, and the hexadecimal colour its value.
    EXPECT_EQ(s[9].strName, "up-axis");
    EXPECT_EQ(ParseSetting(s[9].strName, s[9].strValue)->dValue, 5);
    EXPECT_EQ(ParseSetting(s[10].strName, s[10].strValue)->dValue, 0x00FF00);
    // A wait without a number counts as 1.
    EXPECT_EQ(s[11].numbers, (std::vector<INT>{1}));
    EXPECT_EQ(s[12].strName, "first.frame");
    EXPECT_EQ(s[13].strValue, "models/part.stl");
    EXPECT_TRUE(s[13].bKeepCamera);
}

// The steps that answer a dialog: keys with Control, text, a control's click, the
// whole screen.
TEST(ScriptTest, DialogStepsCarryTheirArguments) {
    std::string strError;
    std::optional<Script> script = ParseScript("key ctrl+o\n"
                                               "key shift+ctrl+s\n"
                                               "type  /models/a  part.stl\n"
                                               "control 2\n"
                                               "desktop asking\n",
                                               strError);
    ASSERT_TRUE(script) << strError;
    const auto& s = script->steps;
    ASSERT_EQ(s.size(), 5u);
    // The virtual key of a letter is the code of its capital, so the small o in the script becomes
    // 'O'.
    EXPECT_EQ(s[0].uVirtualKey, static_cast<UINT>('O'));
    EXPECT_EQ(s[0].iModifiers, NAVKEY_CONTROL);
    EXPECT_EQ(s[1].iModifiers, NAVKEY_SHIFT | NAVKEY_CONTROL);
    EXPECT_EQ(s[2].kind, StepKind::Type);
    EXPECT_EQ(s[2].strValue, "/models/a part.stl") << "words joined by one blank";
    EXPECT_EQ(s[3].kind, StepKind::ControlClick);
    EXPECT_EQ(s[3].numbers, (std::vector<INT>{2}));
    EXPECT_EQ(s[4].kind, StepKind::Desktop);
    EXPECT_EQ(s[4].strName, "asking");
}

// Where a step takes a point, the word model may replace its two numbers. The step then holds 0 0
// in their place, so the numbers after it keep their positions, and uModelPoints tells such a
// point from a real 0 0.
TEST(ScriptTest, TheWordModelStandsForAPoint) {
    struct Case {
        const char* line;
        // One bit for each point, the first in bit 0: a drag with model only as its end has 2, and
        // with model at both ends 1 + 2 = 3.
        UINT uModelPoints;
        std::vector<INT> numbers;
    };
    const Case cases[] = {
        {"move model", 1, {0, 0}},
        {"press left model", 1, {0, 0}},
        {"click right model", 1, {0, 0}},
        {"drag left model 10 20", 1, {0, 0, 10, 20, 10}},
        {"drag middle 10 20 model 4", 2, {10, 20, 0, 0, 4}},
        {"drag left model model", 3, {0, 0, 0, 0, 10}},
        {"wheel model -3", 1, {0, 0, -3}},
        {"context model seek-here", 1, {0, 0}},
        {"context 5 6", 0, {5, 6}},
    };
    for (const Case& c : cases) {
        std::string strError;
        std::optional<Script> script = ParseScript(c.line, strError);
        ASSERT_TRUE(script) << c.line << ": " << strError;
        EXPECT_EQ(script->steps[0].uModelPoints, c.uModelPoints) << c.line;
        EXPECT_EQ(script->steps[0].numbers, c.numbers) << c.line;
    }
    std::string strError;
    // The table does not check the command: the word after model still has to be read as one.
    EXPECT_EQ(ParseScript("context model seek-here", strError)->steps[0].uCommand, ID_SEEK_CONTEXT);
}

// Each line is wrong in one way and is parsed in a script of its own, so one refusal cannot hide
// another. Several are near misses of valid lines: -Z is 5, so up-axis 6 is one too far, and
// "press left models" differs from a valid line by one letter.
TEST(ScriptTest, MistakesNameTheirLine) {
    // Some limits come from the type that carries the number. 40000 is more than the 32767 a
    // signed 16-bit coordinate holds, and 70000 more than the 65535 of an unsigned 16-bit id.
    // 1e300 and -1e39 are beyond a float, whose largest value is about 3.4e38, while 1e20 fits a
    // float but not an int.
    const char* bad[] = {
        "jump 1 2",
        "move 1",
        "move 1 2 3",
        "move x 2",
        "press left 5",
        "press thumb",
        "drag left 1 2 3",
        "drag left 1 2 3 4 0",
        "size 8 8",
        "wait -1",
        "key hyper",
        "modifiers alt",
        "command 0",
        "command 70000",
        "command launch",
        "set crosshairs 2",
        "set up-axis 6",
        "set crosshair-color red",
        "set speed 3",
        "shot ../escape",
        "shot a/b",
        "open",
        "open a b",
        "context 1",
        // "model" stands for a point, nothing else.
        "move model 1",
        "move 1 model",
        "click left model 5",
        "drag left model",
        "wheel model",
        "context model model",
        "press left models",
        "size model 10",
        "wait model",
        // Files the script writes or reads stay in the output folder.
        "save-session ../out.gyrosession",
        "save-session /tmp/out.gyrosession",
        "restore-session ../../x",
        "save-session sub/x",
        // Numbers a message, a float or an int cannot carry.
        "move 40000 0",
        "click left 1 -40000",
        "drag left -2000000000 0 2000000000 0",
        "context 99999 1 fit-all",
        "context 1 1 0",
        "wheel 10 10 300",
        "set transition-time 1e300",
        "set seek-percentage -1e39",
        "set crosshair-width 1e20",
        "set crosshair-width 2.5",
        // Dialog steps.
        "type",
        "control",
        "control -1",
        "control 70000",
        "control ok",
        "desktop ../x",
        "key ctrl+",
    };
    for (const char* line : bad) {
        std::string strError;
        std::string text = "wait 2\n" + std::string(line) + "\n";
        EXPECT_FALSE(ParseScript(text, strError)) << line;
        EXPECT_EQ(strError.rfind("line 2: ", 0), 0u) << line << " -> " << strError;
    }
}

// The good line also shows what is implied: --script alone makes the run headless, and the word
// without an option is the model.
TEST(CommandLineTest, OptionsAndTheirMistakes) {
    std::string strError;
    auto line = ParseCommandLine({"--script", "t.tour", "--out", "o", "--size", "320x200", "m.stl"},
                                 strError);
    ASSERT_TRUE(line) << strError;
    EXPECT_TRUE(line->bHeadless);
    EXPECT_EQ(line->strOutDir, "o");
    EXPECT_EQ(line->viewSize, (SIZE{320, 200}));
    EXPECT_EQ(line->strModel, "m.stl");
    // In order: a size without a height, a size that is well formed but refused, an option without
    // its value, an unknown option and a second model. Only the refusal is checked, not the
    // message.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--size", "320"}, {"--size", "10x10"}, {"--out"}, {"--fast"}, {"a.stl", "b.stl"}})
        EXPECT_FALSE(ParseCommandLine(bad, strError)) << bad[0];
}

} // namespace
} // namespace gyro::app
