// Process-wide state of the component module: its own handle, the module its
// resources come from, and the count of reasons to stay loaded.
#pragma once

#include "platform/com/Types.h"

// The handle of the component file. Setting it also moves the resource module handle
// along while no separate resource module has been chosen.
HINSTANCE ComponentModuleHandle();
void SetComponentModuleHandle(HINSTANCE hModule);

// The module strings, cursors and the handle given to the host come from; equal to
// the component module handle unless a localised module was selected.
HINSTANCE ResourceModuleHandle();
void SetResourceModuleHandle(HINSTANCE hModule);

// Each live navigation object, and each lock the server takes, holds one count.
void ModuleLock();
void ModuleUnlock();
LONG ModuleLockCount();
