// The input record the host passes with every event, and the message and flag values
// the navigation mode reads from it.
#pragma once

#include "platform/win/Message.h"

// The host's modifier flags (the iKeys argument of the input events and the result of
// INavManager::GetModifierKeys).
inline constexpr INT NAVKEY_SHIFT = 0x1;
inline constexpr INT NAVKEY_CONTROL = 0x2;
