/*
 * Sorts command ids into groups, without any state; the flags and the action share IsModeChoice,
 * so a mode choice shown as enabled also has an action.
 */
#include "InactiveMode.h"

#include "include/gyrospect/Ids.h"

namespace gyro::host {

namespace {

bool IsModeChoice(UINT uCommand) {
    switch (uCommand) {
    case ID_ROTATE:
    case ID_PAN:
    case ID_ZOOM:
    case ID_SEEK:
    case ID_ZOOM_AREA:
    case ID_PREFERENCES:
    case ID_EXAMINE_MODE:
        return true;
    default:
        return false;
    }
}

} // namespace

INT InactiveUIFlags(UINT uCommand, INT iFlags) {
    // Only the enabled and checked bits change; the others in iFlags are kept.
    if (uCommand == ID_FIT_ALL || IsModeChoice(uCommand))
        return (iFlags | UIF_ENABLED) & ~UIF_CHECKED;
    if (uCommand == ID_VIEW_PREVIOUS || uCommand == ID_VIEW_NEXT || uCommand == ID_SEEK_CONTEXT)
        return iFlags & ~(UIF_ENABLED | UIF_CHECKED);
    return iFlags;
}

InactiveAction InactiveCommandAction(UINT uCommand) {
    if (uCommand == ID_FIT_ALL)
        return InactiveAction::FitAll;
    return IsModeChoice(uCommand) ? InactiveAction::ActivateMode : InactiveAction::None;
}

} // namespace gyro::host
