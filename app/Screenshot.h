#pragma once
// tarvo --screenshot: the window rendered into a PNG file, for documentation
// and for checking the form's look without a display.
#include "app/TarvoApp.h"

namespace tarvo::app {

class CompareWindow;

// Shows record cmd.record (when given) in test mode cmd.mode (when given),
// with the standard view and its curves (cmd.standard, cmd.curves) or the
// register window on a lift (cmd.registerLift), and renders the main window,
// or the register window, into cmd.screenshot. False with a message on
// standard error when something asked for cannot be shown or the file cannot
// be written.
bool TakeScreenshot(CTarvoApp& app, const CommandLine& cmd);

// Draws the comparison window into a PNG file (tarvo --compare ... --screenshot).
bool TakeCompareScreenshot(CompareWindow& window, const QString& path);

}  // namespace tarvo::app
