// The viewer's modal pop-ups. The path dialog is a small window of its own: a prompt,
// one line of text to edit and OK / Cancel, drawn with the 2D graphics; Enter or OK
// accepts, Escape or Cancel (or closing) declines. A refusal is a message box with the
// error icon; the progress of long work is a dialog with its prompt, a progress bar and
// Cancel.
#pragma once

#include "platform/win/Win.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace gyro::app {

// The text accepted, or nothing when declined. Runs a modal loop over hOwner.
std::optional<std::string> AskForPath(HWND hOwner, const std::string& strPrompt,
                                      const std::string& strInitial);
// A refusal, in a message box with the error icon and OK, centred over hOwner.
void ShowMessage(HWND hOwner, const std::string& strMessage);
// Shows the fraction done of work that runs elsewhere in a modal dialog (a dialog of the
// dialog manager, class WC_DIALOG), polled every 50 ms until fnDone reports it finished;
// Cancel, Escape or closing asks the work to stop through bCancel and waits for it to.
void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone);

// The class of the path dialog's window, for tests that look for it.
inline constexpr const char* kPathDialogClass = "GyroviewPathDialog";

} // namespace gyro::app
