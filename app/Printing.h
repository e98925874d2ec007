#pragma once
// Report printing for the window: the print commands of the File menu and
// printing straight into a PDF file (also used by tarvo-cli).
#include <QString>

#include "view/TarvoView.h"

class QPrinter;
class QWidget;

namespace tarvo {
struct CPrintInfo;
}

namespace tarvo::app {

// 57607: the print dialog (which also offers printing into a PDF file), then the job.
void PrintWithDialog(QWidget* parent, CTarvoView& view);
// 57608: the job on the chosen printer, without a dialog.
void PrintDirect(QWidget* parent, CTarvoView& view);
// 57609: the job in a preview window.
void PrintPreview(QWidget* parent, CTarvoView& view);
// 57606: chooses the printer later jobs go to.
void PrintSetup(QWidget* parent);
// A printing failure, in the program's message box.
void ReportPrintError(QWidget* parent, const QString& message);
// The whole job into a PDF file; false with a message for the user when the
// file cannot be written.
bool PrintToPdf(CTarvoView& view, const QString& path, QString* error);

// The prepared job onto a printer that has not begun painting. False with a
// message when the printer cannot be opened.
bool PrintOnPrinter(QPrinter& printer, CTarvoView& view, CPrintInfo& info, QString* error);

}  // namespace tarvo::app
