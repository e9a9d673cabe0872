/*
 * Hooks the component's resource module and class object into the framework's start-up and exit,
 * around one application object built at first use.
 */
#include "GyrospectApp.h"

#include "ClassTable.h"
#include "ResourceModule.h"

BOOL CGyrospectApp::InitInstance() {
    gyrospect::SelectResourceModule();
    return CWinApp::InitInstance();
}

int CGyrospectApp::ExitInstance() {
    gyrospect::ReleaseClassObjects();
    gyrospect::ReleaseResourceModule();
    return CWinApp::ExitInstance();
}

CGyrospectApp& GyrospectApp() {
    static CGyrospectApp app;
    return app;
}
