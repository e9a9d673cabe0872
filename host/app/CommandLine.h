// gyroview's command line.
#pragma once

#include "platform/com/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace gyro::app {

struct CommandLine {
    bool bHeadless = false;
    std::string strScript; // implies headless
    std::string strOutDir = "gyroview-out";
    SIZE viewSize{1280, 720};
    std::string strModel;
    bool bHelp = false;
};

// Null with the reason in strError for an unknown option or a missing value.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& strError);

inline constexpr const char* kUsage =
    "usage: gyroview [--headless] [--script FILE] [--out DIR] [--size WIDTHxHEIGHT] [MODEL]\n"
    "  Opens MODEL (OBJ, STL, PLY, glTF, 3MF, OFF, ...) or the built-in scene.\n"
    "  --headless       no window: draw offscreen\n"
    "  --script FILE    run the input script FILE headless (see examples/README.md)\n"
    "  --out DIR        where headless runs write frames and the camera (gyroview-out)\n"
    "  --size WxH       the 3D view's size in pixels (1280x720)\n";

} // namespace gyro::app
