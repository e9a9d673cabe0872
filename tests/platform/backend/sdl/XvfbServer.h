// A private X server for one test program: Xvfb on a free display number, with DISPLAY
// pointing at it while it runs.
#pragma once

#include <string>
#include <sys/types.h>

namespace gyro::test {

class XvfbServer {
public:
    // A server whose screen is iWidth × iHeight pixels.
    explicit XvfbServer(int iWidth = 1280, int iHeight = 1024)
        : m_iWidth(iWidth), m_iHeight(iHeight) {}
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // The path of the Xvfb program, empty when it is not installed.
    static std::string FindProgram();
    // False with the reason when the server does not come up.
    bool Start(std::string& strWhy);

private:
    pid_t m_pid = -1;
    int m_iWidth;
    int m_iHeight;
};

} // namespace gyro::test

// Skips the test when Xvfb is not installed and fails it when Xvfb does not start.
#define GYRO_START_XVFB(server)                                                                    \
    do {                                                                                           \
        if (gyro::test::XvfbServer::FindProgram().empty()) {                                       \
            GTEST_SKIP() << "Xvfb is not installed (package xvfb); this test needs a display";     \
        }                                                                                          \
        std::string strXvfbError;                                                                  \
        ASSERT_TRUE((server).Start(strXvfbError)) << strXvfbError;                                 \
    } while (false)
