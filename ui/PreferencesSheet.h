// Where the preferences command shows its sheet.
#pragma once

#include "gyrospect/IGyrospect.h"

// Runs the preferences sheet modally on the object's settings interface and returns
// when it has closed.
void RunPreferencesSheet(IGyrospect* pSettings);
