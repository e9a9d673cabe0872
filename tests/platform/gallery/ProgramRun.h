// Runs a program of the build with arguments and changes to the environment, and
// collects its exit code and what it wrote on stderr.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gyro::test {

struct ProgramResult {
    int iExitCode = -1;
    std::string strStderr;
};

// Each change sets a variable, or removes it when the value is empty.
ProgramResult
RunProgram(const std::string& strProgram, const std::vector<std::string>& rgArgs,
           const std::vector<std::pair<std::string, std::string>>& rgEnvironment = {});

} // namespace gyro::test
