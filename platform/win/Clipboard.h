// The clipboard's text, kept for the process (internal): what the edit controls cut,
// copy and paste. A backend with a system clipboard may take it over later.
#pragma once

#include <string>

namespace gyro::win {

void SetClipboardText(std::string strText);
const std::string& ClipboardText();

} // namespace gyro::win
