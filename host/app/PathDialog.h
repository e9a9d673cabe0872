// A small modal dialog of the viewer's own: a prompt, one line of text to edit and
// OK / Cancel, drawn with the 2D graphics. Enter or OK accepts, Escape or Cancel (or
// closing) declines. Without an edit line it is a message with OK, or a progress bar
// with Cancel.
#pragma once

#include "platform/win/Win.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace gyro::app {

void ShowMessage(HWND hOwner, const std::string& strMessage);
// Shows the fraction done of work that runs elsewhere, until fnDone reports it finished;
// Cancel or Escape asks the work to stop through bCancel and waits for it to.
void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone);

// The class of the dialog's window, for tests that look for it.
inline constexpr const char* kPathDialogClass = "GyroviewPathDialog";

} // namespace gyro::app
