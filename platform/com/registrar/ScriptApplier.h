// Applies a parsed script to the registry: registration creates keys and sets values,
// unregistration removes them again in reverse order. The caller wraps each run in a
// registry transaction, so a failure part-way leaves nothing behind.
#pragma once

#include "ScriptTree.h"

namespace gyro::registrar {

LONG RegisterScript(const Script& script);
LONG UnregisterScript(const Script& script);

} // namespace gyro::registrar
