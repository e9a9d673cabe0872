/*
 * Keeps the process's one backend pointer; replacing it returns the old one, undeleted.
 */
#include "Backend.h"

namespace {
gyro::IBackend* g_pBackend = nullptr;
}

gyro::IBackend* SetWindowBackend(gyro::IBackend* pBackend) {
    gyro::IBackend* pOld = g_pBackend;
    g_pBackend = pBackend;
    return pOld;
}

gyro::IBackend* GetWindowBackend() {
    return g_pBackend;
}
