// The framework's module state: which module a piece of framework code is running
// for, and the module its strings and dialog templates come from. Each module that
// uses the framework owns one state object; code entered from outside selects its
// module's state for the duration of the call (AFX_MANAGE_STATE).
#pragma once

#include "platform/com/HResult.h"
#include "platform/com/Types.h"

#include <atomic>

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    // Framework objects of the module that keep it loaded.
    std::atomic<LONG> m_nObjectCount{0};
};

// The state selected on this thread: the innermost AFX_MANAGE_STATE, or the
// process's own state when none is active.
AFX_MODULE_STATE* AfxGetModuleState();

// The process's own state (the program's module).
AFX_MODULE_STATE* AfxGetAppModuleState();

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetInstanceHandle();

// Selects a module state on this thread until the end of the scope.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 gyroManagedState_(p)

// Module loading through the framework (the framework's own bookkeeping is empty).
HINSTANCE AfxLoadLibrary(LPCSTR lpszModuleName);
BOOL AfxFreeLibrary(HINSTANCE hInstLibrary);

// S_OK when no framework object of the selected module is alive.
HRESULT AfxDllCanUnloadNow();

// Atomically stores a new value and returns the old one.
LONG InterlockedExchange(LONG* target, LONG value);
