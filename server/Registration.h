// Registration and unregistration of the component's class, category and type library.
#pragma once

#include "platform/com/HResult.h"

namespace gyrospect {

HRESULT RegisterComponent();
HRESULT UnregisterComponent();

} // namespace gyrospect
