/*
 * Runs Xvfb as a child process and points this process at it through DISPLAY. Start finds the
 * program, spawns it with the write end of a pipe and waits on the read end for the display
 * number; the destructor stops the child and removes DISPLAY. The environment belongs to the whole
 * process, so a client must connect after Start has returned true.
 */
#include "XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gyro::test {

namespace {

// Reads the display number Xvfb writes once it accepts connections.
bool ReadDisplayNumber(int fdRead, std::string& strNumber) {
    for (;;) {
        pollfd pfd{fdRead, POLLIN, 0};
        // The 20 second limit applies to each byte, not to the whole number.
        if (poll(&pfd, 1, 20000) <= 0) {
            return false;
        }
        char ch = 0;
        if (read(fdRead, &ch, 1) != 1) {
            return !strNumber.empty();
        }
        if (ch == '\n') {
            return !strNumber.empty();
        }
        strNumber.push_back(ch);
    }
}

} // namespace

std::string XvfbServer::FindProgram() {
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath != nullptr ? pszPath : "/usr/bin:/bin";
    // For "/a:/b" the passes cover positions 0 to 2 and 3 to 5; then iPos is 6, past the size of
    // 5, and the loop ends.
    for (std::size_t iPos = 0; iPos <= strPath.size();) {
        std::size_t iEnd = strPath.find(':', iPos);
        iEnd = iEnd == std::string::npos ? strPath.size() : iEnd;
        std::filesystem::path program =
            std::filesystem::path(strPath.substr(iPos, iEnd - iPos)) / "Xvfb";
        if (access(program.c_str(), X_OK) == 0) {
            return program.string();
        }
        iPos = iEnd + 1;
    }
    return {};
}

bool XvfbServer::Start(std::string& strWhy) {
    std::string strProgram = FindProgram();
    int rgPipe[2];
    if (strProgram.empty() || pipe(rgPipe) != 0) {
        strWhy = "Xvfb: not installed or no pipe";
        return false;
    }
    std::string strFd = std::to_string(rgPipe[1]);
    // -terminate ends the server with its last client, so a test that dies leaves none.
    std::string strScreen = std::to_string(m_iWidth) + "x" + std::to_string(m_iHeight) + "x24";
    std::vector<std::string> rgArgs = {strProgram, "-displayfd", strFd, "-screen",   "0",
                                       strScreen,  "-nolisten",  "tcp", "-terminate"};
    std::vector<char*> rgArgv;
    for (std::string& strArg : rgArgs) {
        rgArgv.push_back(strArg.data());
    }
    rgArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps the write end, whose number it gets with -displayfd, and drops the read end.
    posix_spawn_file_actions_addclose(&actions, rgPipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int iSpawn = posix_spawn(&m_pid, strProgram.c_str(), &actions, nullptr, rgArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept its own copy open, a server that exits early would show up as a timeout
    // instead of end of file.
    close(rgPipe[1]);
    std::string strNumber;
    bool bUp = iSpawn == 0 && ReadDisplayNumber(rgPipe[0], strNumber);
    close(rgPipe[0]);
    if (!bUp) {
        strWhy = "Xvfb did not start";
        return false;
    }
    setenv("DISPLAY", (":" + strNumber).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    return true;
}

XvfbServer::~XvfbServer() {
    // The initial -1 must not reach kill, where it means every process the caller may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int iStatus = 0;
        // Reaps the child, which would otherwise stay behind as a zombie until this process ends.
        waitpid(m_pid, &iStatus, 0);
        unsetenv("DISPLAY");
    }
}

} // namespace gyro::test
