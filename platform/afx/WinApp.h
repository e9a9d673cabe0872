// The application object of a module that uses the framework: start-up and exit of
// the module run through its InitInstance and ExitInstance.
#pragma once

#include "platform/com/Types.h"

class CWinApp {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr) : m_pszAppName(lpszAppName) {}
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The framework's own start-up and exit have nothing to do beyond the module
    // state the caller selected; derived applications extend them.
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
};
