// The component's application object: module start-up and exit.
#pragma once

#include "platform/afx/WinApp.h"

class CGyrospectApp final : public CWinApp {
public:
    CGyrospectApp() : CWinApp("Gyrospect") {}

    // Selects the resource module, then the framework's start-up.
    BOOL InitInstance() override;
    // Drops the class object, then the resource module, then the framework's exit.
    int ExitInstance() override;
};

CGyrospectApp& GyrospectApp();
