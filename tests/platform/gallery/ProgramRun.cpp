/*
 * Runs a child process, collects its stderr through a pipe and then fetches its exit code. The
 * arguments and environment are built as owned strings, and Pointers makes the null-terminated
 * arrays that posix_spawn expects. The pipe is read to its end before waiting, because a child
 * blocked on a full pipe would never exit. The exit code stays -1 when the pipe or the spawn
 * fails, or when a signal ends the child.
 */
#include "ProgramRun.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gyro::test {

namespace {

std::vector<std::string>
ChangedEnvironment(const std::vector<std::pair<std::string, std::string>>& rgChanges) {
    std::vector<std::string> rgEnvironment;
    for (char** pp = environ; *pp != nullptr; ++pp) {
        std::string strEntry = *pp;
        bool bChanged = false;
        for (const auto& [strName, strValue] : rgChanges) {
            // The equals sign is part of the match, so a change to DISPLAY leaves a longer name
            // such as DISPLAY_NUMBER alone.
            bChanged = bChanged || strEntry.rfind(strName + "=", 0) == 0;
        }
        if (!bChanged) {
            rgEnvironment.push_back(strEntry);
        }
    }
    for (const auto& [strName, strValue] : rgChanges) {
        if (!strValue.empty()) {
            rgEnvironment.push_back(strName + "=" + strValue);
        }
    }
    return rgEnvironment;
}

// The pointers lead into rgStrings, which must outlive them and not be changed while they are in
// use.
std::vector<char*> Pointers(std::vector<std::string>& rgStrings) {
    std::vector<char*> rgPointers;
    for (std::string& str : rgStrings) {
        rgPointers.push_back(str.data());
    }
    rgPointers.push_back(nullptr);
    return rgPointers;
}

} // namespace

ProgramResult RunProgram(const std::string& strProgram, const std::vector<std::string>& rgArgs,
                         const std::vector<std::pair<std::string, std::string>>& rgEnvironment) {
    std::vector<std::string> rgArgv{strProgram};
    rgArgv.insert(rgArgv.end(), rgArgs.begin(), rgArgs.end());
    std::vector<std::string> rgEnv = ChangedEnvironment(rgEnvironment);
    std::vector<char*> rgArgvPointers = Pointers(rgArgv);
    std::vector<char*> rgEnvPointers = Pointers(rgEnv);
    ProgramResult result;
    int rgPipe[2];
    if (pipe(rgPipe) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is stderr. The child's stdout isn't redirected and goes where the parent's
    // goes.
    posix_spawn_file_actions_adddup2(&actions, rgPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, rgPipe[0]);
    pid_t pid = -1;
    int iSpawn = posix_spawn(&pid, strProgram.c_str(), &actions, nullptr, rgArgvPointers.data(),
                             rgEnvPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed, or the read loop would never see the
    // end of the file.
    close(rgPipe[1]);
    char rgBuffer[512];
    for (ssize_t cb; (cb = read(rgPipe[0], rgBuffer, sizeof rgBuffer)) > 0;) {
        result.strStderr.append(rgBuffer, static_cast<std::size_t>(cb));
    }
    close(rgPipe[0]);
    int iStatus = 0;
    // The spawn result is tested first because pid would still be -1 after a failure, and waitpid
    // takes -1 to mean any child.
    if (iSpawn == 0 && waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus)) {
        result.iExitCode = WEXITSTATUS(iStatus);
    }
    return result;
}

} // namespace gyro::test
