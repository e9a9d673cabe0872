/*
 * Turns the arguments into a CommandLine in one pass from left to right. The first argument it
 * cannot accept ends the pass with a null result and a message in strError. The list must not hold
 * the program's name, since element 0 is already read as an option or the model. A repeated option
 * overrides the earlier one, while a second model is an error.
 */
#include "CommandLine.h"

#include <charconv>

namespace gyro::app {

namespace {

// Each number must fill its whole side of the first x: "640x480" passes, "640x" and "640x480x2"
// fail. The limits 16 and 8192 are themselves allowed.
std::optional<SIZE> ParseSize(const std::string& str) {
    std::size_t x = str.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    INT cx = 0, cy = 0;
    auto [p1, e1] = std::from_chars(str.data(), str.data() + x, cx);
    auto [p2, e2] = std::from_chars(str.data() + x + 1, str.data() + str.size(), cy);
    if (e1 != std::errc() || e2 != std::errc() || p1 != str.data() + x ||
        p2 != str.data() + str.size() || cx < 16 || cy < 16 || cx > 8192 || cy > 8192)
        return std::nullopt;
    return SIZE{cx, cy};
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& strError) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool bHasValue = i + 1 < args.size();
        if (arg == "--headless") {
            line.bHeadless = true;
        } else if (arg == "--help" || arg == "-h") {
            line.bHelp = true;
        } else if ((arg == "--script" || arg == "--out" || arg == "--size") && !bHasValue) {
            strError = arg + " needs a value";
            return std::nullopt;
        } else if (arg == "--script") {
            line.strScript = args[++i];
            line.bHeadless = true;
        } else if (arg == "--out") {
            line.strOutDir = args[++i];
        } else if (arg == "--size") {
            std::optional<SIZE> size = ParseSize(args[++i]);
            if (!size) {
                strError = "--size takes WIDTHxHEIGHT, 16 to 8192 each";
                return std::nullopt;
            }
            line.viewSize = *size;
        } else if (arg.starts_with("-") && arg != "-") {
            strError = "unknown option " + arg;
            return std::nullopt;
        } else if (line.strModel.empty()) {
            line.strModel = arg;
        } else {
            strError = "only one model can be opened";
            return std::nullopt;
        }
    }
    return line;
}

} // namespace gyro::app
