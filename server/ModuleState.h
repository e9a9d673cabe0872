// The component's framework module state: entry points select it so framework code
// finds the component's own resources.
#pragma once

#include "platform/afx/ModuleState.h"

AFX_MODULE_STATE* GyrospectModuleState();
