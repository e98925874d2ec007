#pragma once
// tarvo --screenshot: the window rendered into a PNG file, for documentation
// and for checking the form's look without a display.
#include "app/TarvoApp.h"

namespace tarvo::app {

// Shows record cmd.record (when given) in test mode cmd.mode (when given),
// renders the whole main window into cmd.screenshot. False with a message on
// standard error when the file cannot be written.
bool TakeScreenshot(CTarvoApp& app, const CommandLine& cmd);

}  // namespace tarvo::app
