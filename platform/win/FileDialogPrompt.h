// The file dialog's own small boxes: a message with OK, or a question with Yes and No,
// built from a template with the dialog manager.
#pragma once

#include "WinDefs.h"

#include <string>

namespace gyro::win {

// Modal over hOwner; IDOK for a message; IDYES or IDNO for a question (Escape and
// closing are No). The text wraps at the box's width; '\n' starts a line.
INT FileDialogPrompt(HWND hOwner, const std::string& strTitle, const std::string& strText,
                     bool bYesNo);

} // namespace gyro::win
