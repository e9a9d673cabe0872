// The viewer's modal pop-ups: a refusal is a message box with the error icon; the
// progress of long work is a dialog with its prompt, a progress bar and Cancel. Files
// are chosen through the platform's file dialog (FileChoice.h).
#pragma once

#include "platform/win/Win.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace gyro::app {

// A refusal, in a message box with the error icon and OK, centred over hOwner.
void ShowMessage(HWND hOwner, const std::string& strMessage);
// Shows the fraction done of work that runs elsewhere in a modal dialog (a dialog of the
// dialog manager, class WC_DIALOG), polled every 50 ms until fnDone reports it finished;
// Cancel, Escape or closing asks the work to stop through bCancel and waits for it to.
void ShowProgress(HWND hOwner, const std::string& strPrompt, const std::atomic<double>& fraction,
                  std::atomic<bool>& bCancel, const std::function<bool()>& fnDone);

} // namespace gyro::app
