#include "ui/PreferencesSheet.h"

// The sheet is not built yet: the command closes it at once.
void RunPreferencesSheet(IGyrospect* pSettings) {}
