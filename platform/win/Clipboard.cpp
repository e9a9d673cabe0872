/*
 * Keeps one string for the process, empty at first; each set replaces it whole.
 */
#include "Clipboard.h"

namespace gyro::win {

namespace {

std::string& Stored() {
    static std::string text;
    return text;
}

} // namespace

void SetClipboardText(std::string strText) {
    Stored() = std::move(strText);
}

const std::string& ClipboardText() {
    return Stored();
}

} // namespace gyro::win
