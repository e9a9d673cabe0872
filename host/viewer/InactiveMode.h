// What the viewer itself does with the navigation mode's commands while the mode is
// not the active one: the manager answers for it then.
#pragma once

#include "platform/com/Types.h"

namespace gyro::host {

enum class InactiveAction : BYTE {
    None,         // nothing to do
    FitAll,       // the viewer fits the scene itself
    ActivateMode, // the viewer makes the mode active and then gives it the command
};

// The UI flags of a command while its mode is inactive: Fit All, the mode choices and
// the preferences stay enabled (choosing one switches the mode on), the view history
// and the context seek are disabled, checks are never set. Other ids pass unchanged.
INT InactiveUIFlags(UINT uCommand, INT iFlags);
InactiveAction InactiveCommandAction(UINT uCommand);

} // namespace gyro::host
